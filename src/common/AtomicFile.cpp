#include "common/AtomicFile.h"

#include "common/FileCommit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace qx17 {

namespace {
std::string describe(const std::filesystem::path& path, const char* what, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}
}  // namespace

Result<Bytes> readWholeFile(const std::filesystem::path& path, std::size_t maxSize) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer. It changes
    // nothing for the regular files that are read below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return Error{err == ENOENT ? ErrorCode::NotFound : ErrorCode::Io, describe(path, "cannot open", err), err};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return Error{ErrorCode::Io, describe(path, "cannot read", err), err};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Error{ErrorCode::BadFormat, path.string() + " is not a regular file", 0};
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        ::close(fd);
        return Error{ErrorCode::BadFormat,
                     path.string() + " is too large (" + std::to_string(st.st_size) + " bytes, at most " +
                         std::to_string(maxSize) + ")",
                     0};
    }
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Error{ErrorCode::Io, describe(path, "cannot read", err), err};
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) {
            ::close(fd);
            return Error{ErrorCode::BadFormat,
                         path.string() + " is too large (more than " + std::to_string(maxSize) + " bytes)", 0};
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

namespace {

// A temporary name of the file whose names start with `stem`: the stem and
// exactly six letters or digits.
constexpr std::string_view kTempTag = ".qx17.tmp-";  // as FileCommit.cpp names them
constexpr std::size_t kRandomLength = 6;

bool isTemporaryOf(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + kRandomLength || name.substr(0, stem.size()) != stem) return false;
    for (const char c : name.substr(stem.size())) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

}  // namespace

Result<std::filesystem::path> followLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current;
            const int err = errno;
            return Error{ErrorCode::Io, describe(path, "cannot look at", err), err};
        }
        if (!S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec) return Error{ErrorCode::Io, describe(path, "cannot follow the link", ec.value()), ec.value()};
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return Error{ErrorCode::Io, describe(path, "cannot follow the link", ELOOP), ELOOP};
}

namespace {

// Removes the entries of `folder` that `ours` accepts by name and that are
// stale: regular files of this user that no save in progress holds locked
// (a save keeps its temporary file locked until it is renamed; the lock goes
// with a killed process), and still the file of that name.
template <typename Ours>
std::size_t removeStale(const std::filesystem::path& folder, Ours ours) {
    std::size_t removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!ours(name)) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat open {};
        struct stat named {};
        const bool stale = ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && open.st_uid == ::geteuid() &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(entry.path().c_str(), &named) == 0 &&
                           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
        if (stale && ::unlink(entry.path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

}  // namespace

std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder) {
    // ".NAME" + tag + six letters or digits, for any NAME.
    return removeStale(folder, [](std::string_view name) {
        const std::size_t tag = name.size() > kRandomLength ? name.rfind(kTempTag) : std::string_view::npos;
        return !name.empty() && name.front() == '.' && tag != std::string_view::npos && tag > 1 &&
               isTemporaryOf(name, name.substr(0, tag + kTempTag.size()));
    });
}

std::size_t removeStaleTemporaryFilesOf(const std::filesystem::path& file) {
    // The temporaries sit beside the real file a link names.
    auto resolved = followLinks(file);
    if (!resolved) return 0;
    const std::filesystem::path& target = *resolved;
    const std::string stem = temporaryNameStem(target.filename().string());
    return removeStale(target.has_parent_path() ? target.parent_path() : ".",
                       [&stem](std::string_view name) { return isTemporaryOf(name, stem); });
}

Result<void> writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::string bytes;
    if (size > 0) bytes.assign(static_cast<const char*>(data), size);
    return replaceFiles({FileReplacement{path, std::move(bytes)}});
}

}  // namespace qx17
