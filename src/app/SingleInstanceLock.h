#pragma once
// Keeps a second copy of the program from starting. The first copy holds an
// exclusive lock on a file in the user's runtime folder; the kernel drops the
// lock with the process, so a crashed copy never blocks the next start.

#include <filesystem>

namespace qx17 {

class SingleInstanceLock {
public:
    // $XDG_RUNTIME_DIR/KR64_QX17Mutex. Without a runtime folder of this
    // user: KR64_QX17Mutex in a folder of this user only, tempRoot/vortane-UID
    // (created 0700), or ~/.cache/vortane when another user took that name
    // first. Empty when there is no such folder at all.
    static std::filesystem::path defaultPath(const std::filesystem::path& tempRoot = "/tmp");

    explicit SingleInstanceLock(const std::filesystem::path& path = defaultPath());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another copy holds the lock. A lock file that cannot be
    // created at all, or that belongs to another user, does not keep the
    // program from running.
    bool acquired() const { return m_acquired; }

private:
    int m_fd = -1;
    bool m_acquired = false;
};

}  // namespace qx17
