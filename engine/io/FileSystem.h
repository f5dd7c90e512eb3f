// The few file operations persistence needs, behind an interface so tests can replace the disk
// with one that loses power at any step.
#pragma once

#include <optional>
#include <string>

namespace engine {

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // A regular file is there.
    virtual bool exists(const std::string& path) = 0;
    // Anything is there under that name: a file, a folder, a link (which may block a write).
    virtual bool occupied(const std::string& path) { return exists(path); }
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // Creates or truncates the file and writes all of data; not yet durable.
    virtual bool writeFile(const std::string& path, const std::string& data) = 0;
    // Makes the file's content durable.
    virtual bool syncFile(const std::string& path) = 0;
    // Atomically replaces `to` by `from`.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // Makes the folder's entries (renames) durable.
    virtual bool syncDir(const std::string& dir) = 0;
    virtual bool remove(const std::string& path) = 0;
    virtual bool makeDirs(const std::string& dir) = 0;
};

class PosixFileSystem : public FileSystem {
  public:
    bool exists(const std::string& path) override;
    bool occupied(const std::string& path) override;
    std::optional<std::string> read(const std::string& path) override;
    bool writeFile(const std::string& path, const std::string& data) override;
    bool syncFile(const std::string& path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool syncDir(const std::string& dir) override;
    bool remove(const std::string& path) override;
    bool makeDirs(const std::string& dir) override;

    static PosixFileSystem& instance();
};

} // namespace engine
