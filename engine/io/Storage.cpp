// The data folder and crash-safe replacement of its files.
#include "engine/io/Storage.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <cstdlib>

namespace engine {
namespace {

// Keeps named files in one data folder and can replace a file so that a crash does not leave it
// half written. A name becomes a full path through dataDir, which picks the default folder if none
// was set and creates it when first needed. The work then goes to the current FileSystem, the
// POSIX one unless another was set. Setting a folder or a file system clears dirReady, so the next
// path lookup creates the folder again.
struct StorageState {
    std::string dir;
    bool dirReady = false;
    // Not owned: whoever sets it must keep it alive until it is replaced. Null selects the POSIX
    // instance.
    FileSystem* fileSystem = nullptr;
    std::function<void()> afterWrite;
};

StorageState& state() {
    static StorageState s;
    return s;
}

void ensureDir() {
    StorageState& s = state();
    if (s.dir.empty())
        s.dir = Storage::defaultDataDir();
    if (!s.dirReady) {
        // A failed creation leaves the flag false, so each later call tries again and logs again.
        s.dirReady = Storage::fileSystem().makeDirs(s.dir);
        if (!s.dirReady)
            Log::error(logLine("cannot create the data folder: ", s.dir));
    }
}

} // namespace

void Storage::setDataDir(const std::string& dir) {
    state().dir = dir;
    state().dirReady = false;
}

const std::string& Storage::dataDir() {
    ensureDir();
    return state().dir;
}

std::string Storage::defaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/persistent";
#else
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME as "/data" the folder
    // is "/data/fresco".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/fresco";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fresco";
    return "fresco-data";
#endif
}

std::string Storage::path(const std::string& name) {
    return dataDir() + "/" + name;
}

bool Storage::exists(const std::string& name) {
    return fileSystem().exists(path(name));
}

std::optional<std::string> Storage::read(const std::string& name) {
    return fileSystem().read(path(name));
}

bool Storage::write(const std::string& name, const std::string& content) {
    return fileSystem().writeFile(path(name), content);
}

bool Storage::writeAtomic(const std::string& name, const std::string& content,
                          const std::string& backupName) {
    FileSystem& fsys = fileSystem();
    const std::string dir = dataDir();
    const std::string target = path(name);

    // The order matters. The temporary file is synced before the rename, so the final name never
    // points at data that has not reached the disk; the folder sync afterwards makes the rename
    // itself last.
    auto replace = [&](const std::string& file, const std::string& data) {
        const std::string temp = file + ".tmp";
        if (!fsys.writeFile(temp, data) || !fsys.syncFile(temp) || !fsys.rename(temp, file)) {
            fsys.remove(temp);
            return false;
        }
        return fsys.syncDir(dir);
    };

    // The backup is finished before the target is touched, and a failed backup stops the write, so
    // the only good copy is never put at risk. On the first save there is no target yet and this
    // step is skipped.
    if (!backupName.empty() && fsys.exists(target)) {
        auto previous = fsys.read(target);
        if (!previous || !replace(path(backupName), *previous)) {
            Log::error(logLine("could not keep the backup ", backupName, " of ", name));
            return false;
        }
    }
    if (!replace(target, content)) {
        Log::error(logLine("could not write ", target));
        return false;
    }
    // Runs once per call, after both the backup and the new content are in place.
    if (state().afterWrite)
        state().afterWrite();
    return true;
}

bool Storage::remove(const std::string& name) {
    return fileSystem().remove(path(name));
}

void Storage::setFileSystem(FileSystem* fileSystem) {
    state().fileSystem = fileSystem;
    state().dirReady = false;
}

FileSystem& Storage::fileSystem() {
    return state().fileSystem ? *state().fileSystem : PosixFileSystem::instance();
}

void Storage::setAfterWrite(std::function<void()> hook) {
    state().afterWrite = std::move(hook);
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{
    "engine::Storage", engine::StaticState::Stage::Platform,
    [] { engine::Storage::setFileSystem(nullptr); }};
} // namespace
