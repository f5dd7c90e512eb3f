// The persistent data folder: where the save file, the device identifier and the service
// stand-ins' files live. Writes that must survive a crash go through writeAtomic.
#pragma once

#include "engine/io/FileSystem.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Storage {
  public:
    // `--data-dir` sets this; otherwise the platform's default folder.
    static void setDataDir(const std::string& dir);
    static const std::string& dataDir();
    static std::string defaultDataDir();
    static std::string path(const std::string& name);

    static bool exists(const std::string& name);
    static std::optional<std::string> read(const std::string& name);
    // Plain write for files whose loss costs nothing (logs, caches).
    static bool write(const std::string& name, const std::string& content);
    // Writes a temporary file in the same folder, syncs it, renames it over `name` and syncs
    // the folder. When `backupName` is given the previous content of `name` is first kept
    // there, the same way. Answers false (and leaves the old file) when any step fails.
    static bool writeAtomic(const std::string& name, const std::string& content,
                            const std::string& backupName = "");
    static bool remove(const std::string& name);

    // Tests swap the disk; nullptr restores the real one.
    static void setFileSystem(FileSystem* fileSystem);
    static FileSystem& fileSystem();
    // Called after every successful atomic write (the web build syncs its store here).
    static void setAfterWrite(std::function<void()> hook);
};

} // namespace engine
