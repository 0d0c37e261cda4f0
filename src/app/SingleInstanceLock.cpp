#include "app/SingleInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx17 {

namespace {

constexpr const char* kLockName = "KR64_QX17Mutex";

// A folder only this user may write in: ours, a real folder (no link), and
// closed to group and others. Another user who made it first, or left it
// open, could hold the lock there and keep the program from starting.
bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder.parent_path(), ec);
    ::mkdir(folder.c_str(), 0700);
    return isPrivateFolder(folder);
}

}  // namespace

std::filesystem::path SingleInstanceLock::defaultPath(const std::filesystem::path& tempRoot) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && isPrivateFolder(runtime)) return std::filesystem::path(runtime) / kLockName;
    const std::filesystem::path inTemp = tempRoot / ("vortane-" + std::to_string(::geteuid()));
    if (makePrivateFolder(inTemp)) return inTemp / kLockName;
    // Someone else holds that name: the user's own cache folder instead.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (cache && *cache && std::filesystem::path(cache).is_absolute())
        base = cache;
    else if (home && *home)
        base = std::filesystem::path(home) / ".cache";
    if (!base.empty() && makePrivateFolder(base / "vortane")) return base / "vortane" / kLockName;
    return {};
}

SingleInstanceLock::SingleInstanceLock(const std::filesystem::path& path) {
    if (path.empty()) {
        m_acquired = true;
        return;
    }
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st {};
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        // Not a lock file of ours: it proves nothing about another copy.
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) {
        m_acquired = true;
        return;
    }
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    m_acquired = result == 0 || errno != EWOULDBLOCK;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace qx17
