/*
 * Holds a non-blocking exclusive flock for as long as the returned object lives; the open
 * descriptor carries the lock, and the destructor gives up both.
 */
#include "Desktop/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace desktop {

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& dataDir, std::string* error) {
    std::string path = dataDir;
    if (path.empty() || path.back() != '/') path += '/';
    path += "qorvane.lock";
    // O_CLOEXEC keeps the descriptor out of programs the game starts; an inherited copy could hold
    // the lock after the game has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first because close may change errno, and the message depends on it.
        const int why = errno;
        ::close(fd);
        if (error) {
            if (why == EWOULDBLOCK)
                *error = "another copy of Qorvane is already running with the data folder " + dataDir;
            else
                *error = "cannot lock " + path + ": " + std::strerror(why);
        }
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd, std::move(path)));
}

InstanceLock::~InstanceLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

} // namespace desktop
