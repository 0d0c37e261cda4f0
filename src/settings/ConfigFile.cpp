#include "settings/ConfigFile.h"

#include "settings/FactorySettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qx17 {

namespace {

struct ReadOutcome {
    ConfigLoad load = ConfigLoad::Loaded;  // Loaded, Missing or Damaged (unusable)
    std::string reason;                    // what is wrong with an unusable file
};

// Opens the file and reads it only when it is a regular file of exactly the
// expected size, so a huge or special file is never read into memory.
ReadOutcome readExact(const std::filesystem::path& path, Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return {ConfigLoad::Missing, {}};
        return {ConfigLoad::Damaged, std::string("cannot be read (") + std::strerror(err) + ")"};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {ConfigLoad::Damaged, S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file"};
    }
    if (static_cast<std::size_t>(st.st_size) != kConfigFileSize) {
        ::close(fd);
        return {ConfigLoad::Damaged, "is damaged (" + std::to_string(st.st_size) + " bytes instead of " +
                                         std::to_string(kConfigFileSize) + ")"};
    }
    bytes.assign(kConfigFileSize, 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return {ConfigLoad::Damaged, std::string("cannot be read (") + std::strerror(err) + ")"};
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The file changed size under us: treat it like any other wrong size.
    if (done != bytes.size()) return {ConfigLoad::Damaged, "is damaged (it shrank while it was read)"};
    return {};
}

// Renames the file to the first free name of path.damaged, path.damaged-2 ...
// without ever replacing an older one. Returns the new name, or the reason.
Result<std::filesystem::path> moveAside(const std::filesystem::path& path) {
    for (int n = 1; n <= 100; ++n) {
        std::filesystem::path aside = path;
        aside += kDamagedSuffix;
        if (n > 1) aside += "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        const int err = errno;
        if (err == EEXIST) continue;
        if (err != EINVAL && err != ENOSYS) return Error{ErrorCode::Io, std::strerror(err), err};
        // A file system without "no replace": look first, then rename.
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return Error{ErrorCode::Io, std::strerror(errno), errno};
    }
    return Error{ErrorCode::Io, "too many damaged copies are kept already", EEXIST};
}

void tellMissing(MessageSink& messages) { messages.show(Message{kConfigMissingText, {}, MessageKind::Warning}); }

void useFactorySettings(SettingsState& state) {
    state.record = factoryRecord();
    state.firstRunFlag = 0;
}

}  // namespace

Bytes configFileBytes(const SettingsRecord& record, std::uint8_t firstRunFlag) {
    Bytes bytes(kConfigFileSize);
    bytes[0] = firstRunFlag;
    std::memcpy(bytes.data() + 1, record.bytes(), kSettingsRecordSize);
    return bytes;
}

ConfigLoad loadConfigFile(const std::filesystem::path& path, SettingsState& state, MessageSink& messages,
                          DebugLog& log) {
    Bytes bytes;
    const ReadOutcome outcome = readExact(path, bytes);
    if (outcome.load == ConfigLoad::Missing) {
        useFactorySettings(state);
        tellMissing(messages);
        return ConfigLoad::Missing;
    }
    if (outcome.load == ConfigLoad::Damaged) {
        useFactorySettings(state);
        const std::string what = path.string() + " " + outcome.reason;
        log.tracef("%s\n", what.c_str());
        // Kept for the user before anything can replace it; a factory file
        // takes its place so the next save has a file to rewrite.
        auto aside = moveAside(path);
        if (!aside) {
            messages.show(
                {what + " and could not be moved aside (" + aside.error().message + "). The factory settings are used.",
                 {},
                 MessageKind::Warning});
            return ConfigLoad::Unreadable;
        }
        auto seeded = writeFileAtomically(path, configFileBytes(state.record, state.firstRunFlag));
        messages.show({what + ". It was moved to " + aside->string() + " and the factory settings are used" +
                           (seeded ? "." : " (a new config.bin could not be written: " + seeded.error().message + ")."),
                       {},
                       MessageKind::Warning});
        return ConfigLoad::Damaged;
    }
    state.firstRunFlag = bytes[0];
    std::memcpy(state.record.bytes(), bytes.data() + 1, kSettingsRecordSize);
    log.tracef("Prpgram First Run Flag:%d\nRead Size is: %d", state.firstRunFlag,
               static_cast<int>(kSettingsRecordSize));
    return ConfigLoad::Loaded;
}

bool saveConfigFile(const std::filesystem::path& path, const SettingsRecord& record, MessageSink& messages,
                    DebugLog& log) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        tellMissing(messages);
        return false;
    }
    const Result<void> written = writeFileAtomically(path, configFileBytes(record, 1));
    if (!written) {
        const int code = written.error().systemError != 0 ? written.error().systemError : EIO;
        // The established text first, then which file and why, in words.
        std::string reason = written.error().message;
        if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        messages.show(Message{DebugLog::formatText(kSaveFailedFormat, code) + reason + ".", kSaveFailedCaption,
                              MessageKind::Error});
        return false;
    }
    log.tracef("Data num:%d BYTE -%d BYTE\n Struct size:%d BYTE", 1, static_cast<int>(kSettingsRecordSize),
               static_cast<int>(kSettingsRecordSize));
    return true;
}

}  // namespace qx17
