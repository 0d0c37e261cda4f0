#pragma once
// Keeps a second copy of the program from starting. The first copy holds an
// exclusive lock on a file in the user's runtime folder; the kernel drops the
// lock with the process, so a crashed copy never blocks the next start.

#include <filesystem>

namespace qx17 {

class SingleInstanceLock {
public:
    // $XDG_RUNTIME_DIR/KR64_QX17Mutex, or a per-user file in /tmp when the
    // session has no runtime folder (or names one that does not exist).
    static std::filesystem::path defaultPath();

    explicit SingleInstanceLock(const std::filesystem::path& path = defaultPath());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another copy holds the lock. A lock file that cannot be
    // created at all does not keep the program from running.
    bool acquired() const { return m_acquired; }

private:
    int m_fd = -1;
    bool m_acquired = false;
};

} // namespace qx17
