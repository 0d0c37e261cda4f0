#pragma once
// config.bin: the first-run flag followed by the settings record, byte for
// byte, 1,986 bytes with no header. A file of any other size is ignored.
// The program never creates it (the folder is seeded with one); a save
// replaces it atomically, so a failed save leaves the old file as it was.

#include "common/AtomicFile.h"
#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "settings/SettingsRecord.h"

#include <filesystem>

namespace qx17 {

inline constexpr const char* kConfigFileName = "config.bin";
inline constexpr const char* kConfigMissingText = "Config file is not exist.";
inline constexpr const char* kSaveFailedFormat = "Error Code is: %d \n";
inline constexpr const char* kSaveFailedCaption = "NULL ==fp ";

enum class ConfigLoad {
    Loaded,      // flag and record replaced
    Missing,     // no file: the user was told, nothing changed
    WrongSize,   // ignored without a message, nothing changed
    Unreadable,  // there, but could not be read: nothing changed
};

// Reads config.bin into state.firstRunFlag and state.record. Takes no snapshot.
ConfigLoad loadConfigFile(const std::filesystem::path& path, SettingsState& state, MessageSink& messages,
                          DebugLog& log = nullDebugLog());

// Rewrites an existing config.bin from the record, with the flag byte 1.
// Returns false, after telling the user, when the file is missing or could
// not be replaced.
bool saveConfigFile(const std::filesystem::path& path, const SettingsRecord& record, MessageSink& messages,
                    DebugLog& log = nullDebugLog());

// The 1,986 bytes of a config.bin.
Bytes configFileBytes(const SettingsRecord& record, std::uint8_t firstRunFlag);

} // namespace qx17
