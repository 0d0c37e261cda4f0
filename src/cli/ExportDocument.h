#pragma once
// The whole configuration of one settings folder as one versioned JSON
// document: every field of the settings record by name, the first-run flag,
// the interface language, the skin and its text colour, the button labels of
// all four languages and the macros of record.ini. `qx17ctl export` writes
// it, `qx17ctl import` reads it back; export -> import -> export gives the
// same document.

#include "common/Result.h"
#include "macros/MacroStore.h"
#include "settings/AppPaths.h"
#include "settings/LabelStore.h"
#include "settings/RecordLayout.h"
#include "settings/SettingsFolder.h"
#include "settings/SettingsRecord.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx17::cli {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kDocumentFormat = "vortane-qx17-configuration";
inline constexpr int kDocumentVersion = 1;

// The languages whose labels the document carries, in this order.
inline constexpr std::array<std::string_view, 4> kDocumentLanguages{"EN", "CHS", "CHT", "RUS"};

struct ExportedMacro {
    std::string name;
    std::int32_t loopCount = 1;
    std::vector<std::string> lines;
};

struct TextColour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// Everything the three files of a settings folder hold.
struct Configuration {
    SettingsRecord record = zeroRecord();
    std::uint8_t firstRunFlag = 0;
    std::string languageCode;              // "Skins"/"Lan" as stored
    std::string skinPath;                  // "Skins"/"Path"
    std::optional<TextColour> textColour;  // none: the skin's own colour
    std::array<Labels, kDocumentLanguages.size()> labels;
    std::vector<ExportedMacro> macros;
    // What reading the files found that the user should hear of (a section
    // without a name left out, lines longer than the program reads); not
    // part of the document.
    std::vector<std::string> readWarnings;
};

// Reads config.bin, str.ini and record.ini. config.bin must be there and
// whole; a missing str.ini or record.ini reads as empty, one that cannot be
// read is an error. Every macro of record.ini is read, also those the
// window's list does not reach.
Result<Configuration> readConfiguration(const AppPaths& paths);

Json toDocument(const Configuration& configuration);

// One field of the record table as the document writes it: a number for a
// scalar, a list (of rows for grouped fields) otherwise.
Json bytesJson(const std::uint8_t* bytes, const RecordField& field);
// Every field of the record by the table's names, as the document's "record".
Json recordJson(const SettingsRecord& record);

// The document as text: indented, but a list of numbers or texts on one line
// (a key configuration array reads as its twelve bytes). Texts that are not
// valid UTF-8 are written with U+FFFD instead of failing.
std::string documentText(const Json& document);

// One problem of a document, named by its JSON pointer ("/record/dpiLevel/2").
struct DocumentError {
    std::string path;
    std::string message;
};

// Checks the whole document and collects every problem; a configuration
// only when there is none.
struct ParsedDocument {
    std::optional<Configuration> configuration;
    std::vector<DocumentError> errors;
};
ParsedDocument fromDocument(const Json& document);

// What writing a configuration had to report besides failure.
struct WriteReport {
    std::vector<std::string> warnings;
};

// Rebuilds the twelve macro images from the macros (as the macro editor's
// "Confirm" does), then replaces record.ini, str.ini and config.bin, all
// three or none, while the caller holds the folder's lock. Sections of
// str.ini that the document does not cover are kept. record.ini keeps its
// encoding (unless the new language would read it wrongly, then it becomes
// UTF-16LE); its macros are replaced by the document's, and those that go
// are named in the report. A record.ini that cannot be read is not
// replaced unseen: nothing is written then.
Result<WriteReport> writeConfiguration(const AppPaths& paths, Configuration& configuration,
                                       const SettingsFolder::Lock& held, FileOps& ops = systemFileOps());

}  // namespace qx17::cli
