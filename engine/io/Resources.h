// Content by resource path ("config", "loc/en", "gfx/jpg/monet_water.jpg", "ui/dialog_pref"),
// read from the assets root. A path names a file under the root as it stands, or with ".xml"
// added, so XML content keeps its extension on disk. Tests may register text in memory, which
// wins over the files. A missing resource logs once per lookup and answers none.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
  public:
    static void setRoot(const std::string& root);
    static const std::string& root();

    static std::optional<std::string> text(const std::string& path);
    static std::optional<std::vector<uint8_t>> bytes(const std::string& path);
    static bool exists(const std::string& path);
    // The file a path resolves to, or "" when there is none (in-memory entries have none).
    static std::string filePath(const std::string& path);

    static void setMemory(const std::string& path, std::string content);
    static void removeMemory(const std::string& path);
    static void clearMemory();

    // Largest resource the game will read; anything bigger is refused as damaged content.
    static constexpr size_t MAX_RESOURCE_BYTES = 64u * 1024u * 1024u;

    // Finds the assets folder when none was given: next to the binary, then upwards.
    static std::string locateDefaultRoot(const std::string& argv0);

  private:
    static bool safePath(const std::string& path);
};

} // namespace engine
