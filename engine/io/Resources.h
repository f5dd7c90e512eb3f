// Content by resource path ("config", "loc/en", "gfx/jpg/monet_water.jpg", "ui/dialog_pref"),
// read from the assets root. A path names a file under the root as it stands, or with ".xml"
// added, so XML content keeps its extension on disk. Tests may register text in memory, which
// wins over the files. A missing resource logs once per lookup and answers none.
//
// Files may also arrive while the game runs (the browser game's later packages): `arrived`
// says so, and everyone who found one missing can see `arrivals()` move and ask again.
#pragma once

#include <cstdint>
#include <functional>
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

    // Files that came after start-up (a package the page loaded): withheld paths among them
    // are given back, and `arrivals()` moves on so caches that remembered a miss ask again.
    static void arrived(const std::vector<std::string>& paths);
    static unsigned arrivals();

    // A withheld path answers as missing until it arrives: how a test (or the desktop's
    // held-package switch) plays a file that has not come yet.
    static void withhold(const std::string& path);
    static bool withheld(const std::string& path);

    // Called with every resource path read from the files (as read: with ".xml" when that is
    // how it resolved), for the run's resource log; none to stop.
    using ReadObserver = std::function<void(const std::string& path)>;
    static void setReadObserver(ReadObserver observer);

    // Largest resource the game will read; anything bigger is refused as damaged content.
    static constexpr size_t MAX_RESOURCE_BYTES = 64u * 1024u * 1024u;

    // Finds the assets folder when none was given: next to the binary, then upwards.
    static std::string locateDefaultRoot(const std::string& argv0);

  private:
    static bool safePath(const std::string& path);
};

} // namespace engine
