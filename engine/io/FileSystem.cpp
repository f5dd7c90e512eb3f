// POSIX file operations with fsync.
#include "engine/io/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

// Reads and writes whole files through POSIX calls and reports failure by return value. Writing,
// syncing, renaming and syncing the folder are separate steps, so a durable replacement needs them
// in that order, with the data written under a temporary name first. The object holds no state, so
// one shared instance serves all callers.
bool PosixFileSystem::exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool PosixFileSystem::occupied(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // occupying the name.
    return fs::exists(fs::symlink_status(path, ec));
}

std::optional<std::string> PosixFileSystem::read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool PosixFileSystem::writeFile(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked; the loop goes on from the first byte not yet
        // written.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // close can be the first call to report a failed write, so its result decides success.
    return ::close(fd) == 0;
}

bool PosixFileSystem::syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::syncDir(const std::string& dir) {
    // An empty folder name means the current folder, as for a path without a slash.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems (the browser's among them) cannot sync a folder; the rename stands.
    ::fsync(fd);
    ::close(fd);
    return true;
}

bool PosixFileSystem::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::makeDirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return fs::is_directory(dir, ec);
}

PosixFileSystem& PosixFileSystem::instance() {
    static PosixFileSystem fsys;
    return fsys;
}

} // namespace engine
