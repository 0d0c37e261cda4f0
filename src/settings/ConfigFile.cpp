#include "settings/ConfigFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx17 {

namespace {

// Opens the file and reads it only when it has exactly the expected size, so
// a huge or special file is never read into memory.
ConfigLoad readExact(const std::filesystem::path& path, Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ConfigLoad::Missing : ConfigLoad::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ConfigLoad::Unreadable;
    }
    if (static_cast<std::size_t>(st.st_size) != kConfigFileSize) {
        ::close(fd);
        return ConfigLoad::WrongSize;
    }
    bytes.assign(kConfigFileSize, 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The file changed size under us: treat it like any other wrong size.
    return done == bytes.size() ? ConfigLoad::Loaded : ConfigLoad::WrongSize;
}

void tellMissing(MessageSink& messages) {
    messages.show(Message{kConfigMissingText, {}, MessageKind::Warning});
}

} // namespace

Bytes configFileBytes(const SettingsRecord& record, std::uint8_t firstRunFlag) {
    Bytes bytes(kConfigFileSize);
    bytes[0] = firstRunFlag;
    std::memcpy(bytes.data() + 1, record.bytes(), kSettingsRecordSize);
    return bytes;
}

ConfigLoad loadConfigFile(const std::filesystem::path& path, SettingsState& state, MessageSink& messages,
                          DebugLog& log) {
    Bytes bytes;
    const ConfigLoad outcome = readExact(path, bytes);
    switch (outcome) {
    case ConfigLoad::Missing:
        tellMissing(messages);
        return outcome;
    case ConfigLoad::WrongSize:
        log.write("config.bin has the wrong size and was ignored");
        return outcome;
    case ConfigLoad::Unreadable:
        log.write("config.bin could not be read");
        return outcome;
    case ConfigLoad::Loaded:
        break;
    }
    state.firstRunFlag = bytes[0];
    std::memcpy(state.record.bytes(), bytes.data() + 1, kSettingsRecordSize);
    log.tracef("Prpgram First Run Flag:%d\nRead Size is: %d", state.firstRunFlag,
               static_cast<int>(kSettingsRecordSize));
    return outcome;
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
        messages.show(Message{DebugLog::formatText(kSaveFailedFormat, code), kSaveFailedCaption, MessageKind::Error});
        return false;
    }
    log.tracef("Data num:%d BYTE -%d BYTE\n Struct size:%d BYTE", 1, static_cast<int>(kSettingsRecordSize),
               static_cast<int>(kSettingsRecordSize));
    return true;
}

} // namespace qx17
