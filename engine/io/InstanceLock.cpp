// flock on a file of the data folder. The lock belongs to the open file, so it is dropped by
// the kernel when the process dies, and a stale lock file from a crash blocks nothing.
#include "engine/io/InstanceLock.h"

#include <utility>

#ifndef __EMSCRIPTEN__
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

InstanceLock InstanceLock::take(const std::string& dir) {
    InstanceLock lock;
#ifdef __EMSCRIPTEN__
    // One page, one game: the browser's store has nobody to share it with.
    (void)dir;
    lock.mStatus = Status::Held;
#else
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + FILE_NAME;
    // Close-on-exec: a program the game starts (the browser for a web page) must not inherit
    // the lock and keep it after the game has ended.
    lock.mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock.mFd < 0) {
        lock.mError = path + ": " + std::strerror(errno);
        return lock;
    }
    int result = 0;
    do {
        result = ::flock(lock.mFd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        lock.mStatus = Status::Held;
        return lock;
    }
    const int error = errno;
    lock.mStatus = error == EWOULDBLOCK ? Status::Busy : Status::Failed;
    lock.mError = path + ": " + std::strerror(error);
    ::close(lock.mFd);
    lock.mFd = -1;
#endif
    return lock;
}

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : mFd(std::exchange(other.mFd, -1)), mStatus(std::exchange(other.mStatus, Status::Failed)),
      mError(std::move(other.mError)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        mFd = std::exchange(other.mFd, -1);
        mStatus = std::exchange(other.mStatus, Status::Failed);
        mError = std::move(other.mError);
    }
    return *this;
}

void InstanceLock::release() {
#ifndef __EMSCRIPTEN__
    // Closing the only descriptor of the open file drops its lock.
    if (mFd >= 0)
        ::close(mFd);
#endif
    mFd = -1;
    if (mStatus == Status::Held)
        mStatus = Status::Failed;
}

} // namespace engine
