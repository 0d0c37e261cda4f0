/*
 * Serialises writers of the settings folder and writes their changes. lock() opens the folder
 * itself and polls an exclusive flock on it; the returned Lock owns that descriptor, and closing
 * it releases the lock. commit() takes a held Lock, gathers the new config.bin, str.ini and
 * record.ini contents into one list and passes it to replaceFiles. stamp() records stat data of
 * the three files, so a caller can compare two stamps to spot a change made in between.
 */
#include "settings/SettingsFolder.h"

#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace qx17 {

// The lock this object already holds is released before it takes over the other descriptor; the
// source is left empty, so only one object ever closes it.
SettingsFolder::Lock& SettingsFolder::Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

SettingsFolder::Lock::~Lock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the flock
}

Result<SettingsFolder::Lock> SettingsFolder::lock(std::chrono::milliseconds wait) const {
    // Read-only with O_DIRECTORY: the path must be a directory, and no write permission on it is
    // needed to lock it.
    const int fd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return Error{ErrorCode::Io, "cannot lock the settings folder " + m_dir.string() + ": " + std::strerror(err),
                     err};
    }
    // Polled rather than blocking so a writer that hangs cannot hold
    // everyone else for ever; the pauses stay short so writers take turns
    // quickly.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Pauses double after each busy try: 200, 400, 800, 1600, 3200, 6400 µs, then stay at 10000
    // µs.
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock(fd);
        const int err = errno;
        // EWOULDBLOCK means another holder has the lock and EINTR an interrupted call; both are
        // retried, while any other error fails at once.
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            return Error{ErrorCode::Io, "cannot lock the settings folder " + m_dir.string() + ": " + std::strerror(err),
                         err};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            // The seconds are whole: the default 30000 ms reads as 30, and a wait under one second
            // reads as 0.
            return Error{ErrorCode::Io,
                         "the settings folder " + m_dir.string() +
                             " stays busy: another program has been saving settings in it for " +
                             std::to_string(wait.count() / 1000) + " seconds; try again when it is done",
                         EWOULDBLOCK};
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
}

// The Lock is not used in the body; requiring it means a caller can only commit while holding one.
Result<void> SettingsFolder::commit(const Lock&, const Change& change, FileOps& ops) const {
    std::vector<FileReplacement> replacements;
    if (change.config) replacements.push_back({configFile(), *change.config});
    const std::pair<const IniFile*, std::filesystem::path> inis[] = {{change.labels, labelFile()},
                                                                     {change.macros, macroFile()}};
    for (const auto& [ini, path] : inis) {
        if (!ini) continue;
        // saveAs refuses such a document with its reason before it writes anything.
        if (!ini->canBeSaved()) return ini->saveAs(path).error();
        replacements.push_back({path, ini->serialize()});
    }
    // An empty change succeeds without calling replaceFiles.
    if (replacements.empty()) return {};
    return replaceFiles(replacements, ops);
}

// std::timespec has no operator==, so both fields of each time are compared.
bool SettingsFolder::FileStamp::operator==(const FileStamp& other) const {
    const auto same = [](const std::timespec& a, const std::timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
}

// A file that stat cannot reach keeps the default FileStamp (exists false, all zero), so two
// stamps of a missing file compare equal.
SettingsFolder::Stamp SettingsFolder::stamp() const {
    Stamp result{};
    const std::filesystem::path files[] = {configFile(), labelFile(), macroFile()};
    // result and files both hold three entries in the same order: config.bin, str.ini, record.ini.
    for (std::size_t i = 0; i < result.size(); ++i) {
        struct stat st {};
        if (::stat(files[i].c_str(), &st) != 0) continue;
        FileStamp& s = result[i];
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
    }
    return result;
}

}  // namespace qx17
