// File-backed resources with an in-memory overlay.
#include "engine/io/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Resolves resource paths to content, trying text held in memory first and then files under the
// root. The text and bytes readers share one route: bytes calls text, text calls filePath, and
// filePath applies the path check and the withheld set. All of it works on the single
// ResourceState below. File content is not cached, so a second call reads the disk again. The
// callback registered at the end empties the memory, the withheld set and the observer, and leaves
// the root and the arrival count alone.
struct ResourceState {
    std::string root = "assets";
    std::map<std::string, std::string> memory;
    std::set<std::string> withheld;
    unsigned arrivals = 0;
    Resources::ReadObserver observer;
};

// Built on first use, so code that runs during static initialisation can call in here whatever the
// order of the source files.
ResourceState& state() {
    static ResourceState s;
    return s;
}

std::optional<std::string> readWhole(const std::string& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The size is checked before anything is allocated, so an oversized file costs no memory.
    if (ec || size > Resources::MAX_RESOURCE_BYTES)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives a short count and answers none, not
    // content padded with zero bytes. An empty file passes with 0 == 0 and answers an empty
    // string.
    if (static_cast<size_t>(in.gcount()) != size)
        return std::nullopt;
    return data;
}

} // namespace

void Resources::setRoot(const std::string& root) {
    state().root = root;
}
const std::string& Resources::root() {
    return state().root;
}

bool Resources::safePath(const std::string& path) {
    // Resource paths come from content files; they must stay inside the assets root.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    // Compares whole path parts: "a/../b" is refused even though it would end up inside the root,
    // while "a..b" is an ordinary name and passes.
    for (const auto& part : fs::path(path))
        if (part == "..")
            return false;
    // A zero byte would end the name early in the system's file calls, which would then open
    // another file than the one checked here.
    return path.find('\0') == std::string::npos;
}

std::string Resources::filePath(const std::string& path) {
    // The withheld check sits here so that exists, text and bytes all see the file as missing.
    // Entries in memory are looked up before this and still answer.
    if (!safePath(path) || withheld(path))
        return "";
    std::error_code ec;
    const fs::path base = fs::path(state().root) / path;
    // The exact name wins over the one with ".xml". A folder of that name is no regular file, so
    // "ui" can still resolve to "ui.xml" beside a folder "ui".
    if (fs::is_regular_file(base, ec))
        return base.string();
    fs::path withXml = base;
    // Appends to the name and replaces nothing: "v1.2" becomes "v1.2.xml".
    withXml += ".xml";
    if (fs::is_regular_file(withXml, ec))
        return withXml.string();
    return "";
}

bool Resources::exists(const std::string& path) {
    return state().memory.count(path) > 0 || !filePath(path).empty();
}

std::optional<std::string> Resources::text(const std::string& path) {
    auto it = state().memory.find(path);
    if (it != state().memory.end())
        return it->second;
    const std::string file = filePath(path);
    if (file.empty()) {
        Log::error(logLine("resource not found: ", path));
        return std::nullopt;
    }
    auto data = readWhole(file);
    // The observer hears of successful file reads only, never of memory entries. It gets the
    // requested path when the file name ends with it, else the path with ".xml": "config" read
    // from "assets/config.xml" is reported as "config.xml".
    if (!data)
        Log::error(logLine("resource could not be read: ", path));
    else if (state().observer)
        state().observer(file.size() > path.size() &&
                                 file.compare(file.size() - path.size(), path.size(), path) == 0
                             ? path
                             : path + ".xml");
    return data;
}

std::optional<std::vector<uint8_t>> Resources::bytes(const std::string& path) {
    auto data = text(path);
    if (!data)
        return std::nullopt;
    return std::vector<uint8_t>(data->begin(), data->end());
}

// Paths are erased by exact match, so a file withheld as "ui/x.xml" must be listed with its
// extension. The count moves once per call, even for an empty list.
void Resources::arrived(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        state().withheld.erase(path);
    ++state().arrivals;
}

unsigned Resources::arrivals() {
    return state().arrivals;
}

void Resources::withhold(const std::string& path) {
    state().withheld.insert(path);
}

bool Resources::withheld(const std::string& path) {
    // A path asked for as "ui/x" may be withheld as the file "ui/x.xml".
    const auto& held = state().withheld;
    return !held.empty() && (held.count(path) > 0 || held.count(path + ".xml") > 0);
}

void Resources::setReadObserver(ReadObserver observer) {
    state().observer = std::move(observer);
}

void Resources::setMemory(const std::string& path, std::string content) {
    state().memory[path] = std::move(content);
}
void Resources::removeMemory(const std::string& path) {
    state().memory.erase(path);
}
void Resources::clearMemory() {
    state().memory.clear();
}

std::string Resources::locateDefaultRoot(const std::string& argv0) {
    std::error_code ec;
    fs::path dir = fs::absolute(fs::path(argv0), ec).parent_path();
    // Looks in at most five folders, starting with the binary's own. For "/opt/game/bin/app" these
    // are "/opt/game/bin", "/opt/game", "/opt" and "/", where the parent test below ends the walk,
    // since the top folder is its own parent.
    for (int i = 0; i < 5 && !dir.empty(); ++i) {
        if (fs::is_regular_file(dir / "assets" / "config.xml", ec))
            return (dir / "assets").string();
        if (dir == dir.parent_path())
            break;
        dir = dir.parent_path();
    }
    // With no config.xml found, the answer is relative to the working directory.
    return "assets";
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{"engine::Resources",
                                                     engine::StaticState::Stage::Platform, [] {
                                                         engine::Resources::clearMemory();
                                                         engine::state().withheld.clear();
                                                         engine::state().observer = nullptr;
                                                     }};
} // namespace
