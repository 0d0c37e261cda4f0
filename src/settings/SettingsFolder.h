#pragma once
// The settings folder: config.bin, str.ini and record.ini of one folder and
// the rules every writer follows.
//
// - A writer (the window's OK, Apply and macro Confirm, qx17ctl set, import,
//   macro rebuild and apply, the first start's seeding) holds the folder's
//   lock for its whole read-modify-write, so concurrent writers take turns and
//   none loses another's update. The lock is a flock on the folder itself: it
//   needs no file of its own and works in a folder we may not write to.
// - A change of several files lands whole or not at all (replaceFiles).
// - A Stamp of the three files tells a change made by another program from
//   the state the caller last read or wrote itself.

#include "common/FileCommit.h"
#include "common/Result.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace qx17 {

class IniFile;

class SettingsFolder {
public:
    // How long a writer waits for another one before it gives up with a message.
    static constexpr std::chrono::milliseconds kLockWait{30000};

    explicit SettingsFolder(std::filesystem::path dir) : m_dir(std::move(dir)) {}

    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path configFile() const { return m_dir / "config.bin"; }
    std::filesystem::path labelFile() const { return m_dir / "str.ini"; }
    std::filesystem::path macroFile() const { return m_dir / "record.ini"; }

    // The folder's exclusive lock, released when the object goes. Locks of
    // one process do not nest: take it once per read-modify-write.
    class Lock {
    public:
        Lock(Lock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
        Lock& operator=(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

    private:
        friend class SettingsFolder;
        explicit Lock(int fd) : m_fd(fd) {}
        int m_fd = -1;
    };

    // Waits up to `wait` while another writer holds the lock. Fails with a
    // message naming the folder when it cannot be opened or stays busy.
    Result<Lock> lock(std::chrono::milliseconds wait = kLockWait) const;

    // New contents for some of the three files; the others stay as they are.
    struct Change {
        std::optional<std::string> config;  // the whole config.bin
        const IniFile* labels = nullptr;    // str.ini as it is to be
        const IniFile* macros = nullptr;    // record.ini as it is to be
    };

    // Writes the change, all files or none, while the caller holds the lock.
    // An INI document that cannot be saved (see IniFile::canBeSaved) fails the
    // whole change before anything is written.
    Result<void> commit(const Lock& held, const Change& change, FileOps& ops = systemFileOps()) const;

    // What the three files are now: which file (device, inode), size and
    // times of the last change. Two stamps differ when anything replaced or
    // wrote one of them in between.
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::timespec modified{};
        std::timespec changed{};
        bool operator==(const FileStamp& other) const;
    };
    using Stamp = std::array<FileStamp, 3>;  // config.bin, str.ini, record.ini
    Stamp stamp() const;

private:
    std::filesystem::path m_dir;
};

}  // namespace qx17
