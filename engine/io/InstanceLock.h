// One running game per data folder. Two instances on one folder would write the same temporary
// files and overwrite each other's saves, so the desktop game holds an exclusive lock on a file
// in the folder for as long as it runs.
#pragma once

#include <string>

namespace engine {

class InstanceLock {
  public:
    enum class Status {
        Held,   // this process holds the lock
        Busy,   // another process holds it
        Failed, // the lock file could not be opened or locked (the reason is in error())
    };
    static constexpr const char* FILE_NAME = "instance.lock";

    // Takes the lock on FILE_NAME in `dir` (an existing folder) without waiting. The lock goes
    // with the object, and with the process however it ends.
    static InstanceLock take(const std::string& dir);

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Status status() const { return mStatus; }
    const std::string& error() const { return mError; }
    void release();

  private:
    int mFd = -1;
    Status mStatus = Status::Failed;
    std::string mError;
};

} // namespace engine
