#include "common/FileCommit.h"

#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>

namespace qx17 {

namespace fs = std::filesystem;

ssize_t FileOps::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }

FileOps& systemFileOps() {
    static FileOps ops;
    return ops;
}

namespace {

constexpr std::string_view kTempTag = ".qx17.tmp-";
constexpr std::size_t kRandomLength = 6;  // the XXXXXX of mkstemp
constexpr std::size_t kNameMax = 255;     // NAME_MAX of the usual Linux file systems

std::string describe(const fs::path& path, const char* what, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

std::string hex64(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// One target and what the commit holds for it.
struct Pending {
    fs::path named;   // as the caller named it (for messages)
    fs::path target;  // after following links
    bool existed = false;
    struct stat old {};
    int tempFd = -1;
    std::string temp;
    int backupFd = -1;  // holds the old content's lock while kept
    std::string backup;
    bool replaced = false;
};

void closeAndRemove(int& fd, std::string& name) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!name.empty()) ::unlink(name.c_str());
    name.clear();
}

// Creates an empty temporary file of `target` and locks it. The lock is held
// until the rename, so a cleanup never takes a save in progress for stale;
// a cleanup that slipped in between the creation and the lock has removed
// the file, which the link count shows, and a fresh one is made.
Result<std::pair<int, std::string>> createTemporary(const fs::path& target, const fs::path& named) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string pattern = (folder / (temporaryNameStem(target.filename().string()) + "XXXXXX")).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            return Error{ErrorCode::Io, describe(named, "cannot create a temporary file for", err), err};
        }
        struct stat st {};
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return std::make_pair(fd, name);
        ::close(fd);
    }
    return Error{ErrorCode::Io, describe(named, "cannot create a temporary file for", EAGAIN), EAGAIN};
}

Result<void> writeAll(FileOps& ops, int fd, const std::string& bytes, const fs::path& named) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ops.write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            return Error{ErrorCode::Io, describe(named, "cannot write", err), err};
        }
        written += static_cast<std::size_t>(n);
    }
    if (ops.fsync(fd) != 0) {
        const int err = errno;
        return Error{ErrorCode::Io, describe(named, "cannot flush", err), err};
    }
    return {};
}

// Keeps the old content of `p.target` under a temporary name of its own
// until the commit is over: a hard link where the file system has them, a
// flushed copy otherwise.
Result<void> keepOldContent(FileOps& ops, Pending& p) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const fs::path folder = p.target.has_parent_path() ? p.target.parent_path() : fs::path(".");
    const std::string stem = (folder / temporaryNameStem(p.target.filename().string())).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem;
        for (std::size_t i = 0; i < kRandomLength; ++i) name += kLetters[rng() % (sizeof kLetters - 1)];
        if (::link(p.target.c_str(), name.c_str()) == 0) {
            p.backup = name;
            p.backupFd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
            if (p.backupFd >= 0) ::flock(p.backupFd, LOCK_EX);
            return {};
        }
        if (errno == EEXIST) continue;
        break;  // no hard links here: a copy instead
    }
    std::string old;
    {
        const int fd = ::open(p.target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            const int err = errno;
            return Error{ErrorCode::Io, describe(p.named, "cannot keep the old content of", err), err};
        }
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int err = errno;
                ::close(fd);
                return Error{ErrorCode::Io, describe(p.named, "cannot keep the old content of", err), err};
            }
            if (n == 0) break;
            old.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    auto temp = createTemporary(p.target, p.named);
    if (!temp) return temp.error();
    p.backupFd = temp->first;
    p.backup = temp->second;
    ::fchmod(p.backupFd, p.old.st_mode & 0777);
    return writeAll(ops, p.backupFd, old, p.named);
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string temporaryNameStem(std::string_view fileName) {
    const std::size_t room = kNameMax - 1 - kTempTag.size() - kRandomLength;
    if (fileName.size() <= room) return "." + std::string(fileName) + std::string(kTempTag);
    // FNV-1a of the whole name: two long names with the same start differ.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : fileName) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return "." + std::string(fileName.substr(0, room - 17)) + "~" + hex64(hash) + std::string(kTempTag);
}

Result<void> replaceFiles(const std::vector<FileReplacement>& replacements, FileOps& ops) {
    std::vector<Pending> pending(replacements.size());
    const auto giveUp = [&pending](Error error) -> Result<void> {
        for (Pending& p : pending) {
            closeAndRemove(p.tempFd, p.temp);
            closeAndRemove(p.backupFd, p.backup);
        }
        return error;
    };

    // What is there now; nothing is touched before every target is known good.
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        Pending& p = pending[i];
        p.named = replacements[i].file;
        auto resolved = followLinks(p.named);
        if (!resolved) return resolved.error();
        p.target = std::move(*resolved);
        p.existed = ::stat(p.target.c_str(), &p.old) == 0;
        if (p.existed && !S_ISREG(p.old.st_mode)) {
            const bool folder = S_ISDIR(p.old.st_mode);
            return Error{ErrorCode::Io,
                         "cannot replace " + p.named.string() + ": " +
                             (folder ? std::string("it is a folder") : std::string("it is not a regular file")),
                         folder ? EISDIR : EINVAL};
        }
    }
    for (const Pending& p : pending) removeStaleTemporaryFilesOf(p.target);

    // Every new content written and flushed beside its target.
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        Pending& p = pending[i];
        auto temp = createTemporary(p.target, p.named);
        if (!temp) return giveUp(temp.error());
        p.tempFd = temp->first;
        p.temp = temp->second;
        // The replacement keeps the owner and permissions of the file it
        // replaces (the owner only where we may give it away, as root), but
        // is never writable by everyone; a new file gets the usual 0644.
        mode_t mode = 0644;
        if (p.existed) {
            mode = p.old.st_mode & 0777 & ~static_cast<mode_t>(S_IWOTH);
            // Where neither is allowed, someone else's file that we may write becomes ours.
            if ((p.old.st_uid != ::geteuid() || p.old.st_gid != ::getegid()) &&
                ::fchown(p.tempFd, p.old.st_uid, p.old.st_gid) != 0)
                (void)::fchown(p.tempFd, static_cast<uid_t>(-1), p.old.st_gid);
        }
        ::fchmod(p.tempFd, mode);
        if (auto written = writeAll(ops, p.tempFd, replacements[i].bytes, p.named); !written)
            return giveUp(written.error());
    }

    // A way back for a change of several files: the old contents stay until
    // the last rename is done.
    if (pending.size() > 1) {
        for (Pending& p : pending) {
            if (!p.existed) continue;
            if (auto kept = keepOldContent(ops, p); !kept) return giveUp(kept.error());
        }
    }

    for (std::size_t i = 0; i < pending.size(); ++i) {
        Pending& p = pending[i];
        if (ops.rename(p.temp.c_str(), p.target.c_str()) == 0) {
            p.replaced = true;
            p.temp.clear();
            continue;
        }
        const int err = errno;
        std::string message = describe(p.named, "cannot replace", err);
        // Put back what was already replaced.
        for (std::size_t j = 0; j < i; ++j) {
            Pending& done = pending[j];
            const bool restored = done.existed ? ops.rename(done.backup.c_str(), done.target.c_str()) == 0
                                               : ::unlink(done.target.c_str()) == 0;
            if (restored && done.existed) done.backup.clear();
            if (!restored) {
                message += "; " + done.named.string() + " already holds the new content and could not be put back (" +
                           std::strerror(errno) + ")";
                if (done.existed) {
                    message += ", the old content is in " + done.backup;
                    ::close(done.backupFd);
                    done.backupFd = -1;
                    done.backup.clear();
                }
            }
        }
        return giveUp(Error{ErrorCode::Io, message, err});
    }

    std::set<fs::path> folders;
    for (Pending& p : pending) {
        folders.insert(p.target.has_parent_path() ? p.target.parent_path() : fs::path("."));
        if (p.tempFd >= 0) ::close(p.tempFd);  // flushed before the rename, so nothing is lost
        p.tempFd = -1;
        closeAndRemove(p.backupFd, p.backup);
    }
    // The renames themselves reach the disk before the change counts as done.
    for (const fs::path& folder : folders) syncFolder(folder);
    return {};
}

}  // namespace qx17
