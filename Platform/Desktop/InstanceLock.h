// One running copy of the game per data folder. Two copies on one folder would overwrite each
// other's saved game and settings, so the second refuses to start.
//
// The lock is an advisory flock on "qorvane.lock" inside the data folder. The system drops it when
// the process ends however it ends, so a crash leaves no stale lock behind.
#pragma once

#include <memory>
#include <string>

namespace desktop {

class InstanceLock {
public:
    /// Takes the lock of `dataDir` (which must exist). Null, with a one-line reason in `error`, when
    /// another process holds it or the lock file cannot be opened.
    static std::unique_ptr<InstanceLock> acquire(const std::string& dataDir, std::string* error);
    /// Releases the lock.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    const std::string& path() const { return path_; }

private:
    InstanceLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};

} // namespace desktop
