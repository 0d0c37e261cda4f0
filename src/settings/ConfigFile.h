#pragma once
// config.bin: the first-run flag followed by the settings record, byte for
// byte, 1,986 bytes with no header. The program never creates it (the folder
// is seeded with one); a save replaces it atomically, so a failed save leaves
// the old file as it was.
//
// A config.bin that cannot be used (another size, not a regular file, not
// readable) never turns into an all-zero record, which a later save and
// download would send to the mouse as "every button Left Click, every DPI
// stage off": the record starts from the factory settings, as on a first
// start, the file is moved aside to config.bin.damaged (kept for the user)
// with a factory config.bin put in its place, and the user is told once.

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

inline constexpr const char* kDamagedSuffix = ".damaged";

enum class ConfigLoad {
    Loaded,      // flag and record replaced from the file
    Missing,     // no file: "Config file is not exist." was shown; factory record, nothing created
    Damaged,     // unusable file moved aside and replaced by a factory one; factory record; the user was told
    Unreadable,  // unusable file that could not be moved aside; factory record; the user was told
};

// Reads config.bin into state.firstRunFlag and state.record. Takes no snapshot.
// Whenever the file cannot be used, the record is the factory record and the
// flag 0.
ConfigLoad loadConfigFile(const std::filesystem::path& path, SettingsState& state, MessageSink& messages,
                          DebugLog& log = nullDebugLog());

// Rewrites an existing config.bin from the record, with the flag byte 1.
// Returns false, after telling the user, when the file is missing or could
// not be replaced: "Error Code is: N \n" followed by the file and the
// system's reason in words.
bool saveConfigFile(const std::filesystem::path& path, const SettingsRecord& record, MessageSink& messages,
                    DebugLog& log = nullDebugLog());

// The 1,986 bytes of a config.bin.
Bytes configFileBytes(const SettingsRecord& record, std::uint8_t firstRunFlag);

}  // namespace qx17
