#pragma once
// The macros kept by name in record.ini: one section per macro, in the order
// of the sections, with "MacroLoopTimes", "ItemCount" and Item0, Item1, ...
// The file is the state: every change is written at once (atomically), and
// what a read takes from it is kept only as long as the file stays the same
// file with the same size and times (and, for a file in a legacy code page,
// the interface language stays the same), so a page shown again does not
// read a large file again. A read walks the file once; only the listed
// macros' names and loop counts are kept, and the lines of the macro read last.
//
// Like str.ini the file may be in UTF-8, UTF-16 or the legacy code page of
// the interface language (GBK for "CHS", Big5 for "CHT", Windows-1251 for
// "RUS"); a save keeps the encoding it was read in.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "settings/IniFile.h"

namespace qx17 {

// One macro as the file holds it.
struct StoredMacro {
    std::string name;
    std::string loopText;            // "MacroLoopTimes" as written
    std::int32_t itemCount = 0;      // "ItemCount" converted
    std::vector<std::string> lines;  // as readLines gives them
    // Lines longer than MacroStore::kValueLimit, by index: the program reads
    // only their first kValueLimit characters, and so does `lines`.
    std::vector<std::size_t> cutLines;
};

class MacroStore {
public:
    // The section-name list is read into a buffer of this many characters,
    // but only the positions below kListWalkLimit are walked: a macro whose
    // name ends further on is not listed.
    static constexpr std::size_t kSectionListBuffer = 1024;
    static constexpr std::size_t kListWalkLimit = 255;
    // Every value is read into a buffer of 1,024 characters with its terminator.
    static constexpr std::size_t kValueLimit = 1023;
    // Names are taken into a buffer of 32 characters; the window's name box
    // takes no more.
    static constexpr std::size_t kNameLimit = 31;

    // A file in a legacy code page is read in that of the interface language
    // kept in the str.ini beside it.
    explicit MacroStore(std::filesystem::path recordIniPath);
    // ... or in the code page given.
    MacroStore(std::filesystem::path recordIniPath, IniEncoding legacyCodePage);

    const std::filesystem::path& path() const { return m_path; }
    // The code page a legacy file is read in.
    IniEncoding legacyCodePage() const;
    // The file as an INI document, read as every call here reads it.
    Result<IniFile> load() const;
    bool fileExists() const;

    // The macro names in file order (empty when the file is missing). A
    // name is given whole, also when it is longer than 31 characters.
    std::vector<std::string> listMacros() const;

    // The "MacroLoopTimes" text, empty when absent.
    std::string readLoopText(std::string_view name) const;
    // The number in "ItemCount", 0 when absent.
    std::int32_t readItemCount(std::string_view name) const;
    // Item0 .. Item(n-1), a missing key as an empty line. n is "ItemCount",
    // cut to the number of keys the section holds, so a damaged count cannot
    // make up millions of empty lines.
    std::vector<std::string> readLines(std::string_view name) const;

    // Every listed macro with its keys, from one reading of the file;
    // nullopt when the file does not exist. Only the first `withLines`
    // macros carry their lines (the image slots need no more).
    std::optional<std::vector<StoredMacro>> readAllMacros(std::size_t withLines = SIZE_MAX) const;
    // Every section of the file with its keys, in file order, also those the
    // list does not reach (and a section without a name). Empty when the
    // file does not exist; an error when it cannot be read.
    Result<std::vector<StoredMacro>> readEverySection() const;

    // Removes the section and writes it again, which puts it at the end of
    // the file. A loop text or line longer than kValueLimit is refused (it
    // could not be read back whole) and nothing is written.
    Result<void> saveMacro(std::string_view name, std::string_view loopText, const std::vector<std::string>& lines);
    // "MacroLoopTimes" only; creates the section when missing.
    Result<void> writeLoopCount(std::string_view name, std::int32_t value);
    Result<void> deleteMacro(std::string_view name);

    // A section at which the listing stops while more follow: an empty name
    // ("[]") or a name reaching past the walked part of the list. The
    // listing rule stays (the slots depend on it); the user is warned.
    struct ListingStop {
        std::string section;   // the first section not listed
        std::size_t unlisted;  // it and the sections after it
    };
    static std::optional<ListingStop> listingStop(const std::vector<std::string>& sectionNames);

    // What is wrong with the file, for a warning: it cannot be read (not a
    // regular file, too large, no permission), a section stops the list, or
    // a line is longer than the program reads. Empty when all is well or the
    // file does not exist.
    std::vector<std::string> problems() const;

    // The walk over the section-name list, on the same layout the list has
    // in its fixed buffer: each name followed by a zero, then one more zero,
    // positions counted in 16-bit characters. Exposed for tests and for the
    // macro-key dialog.
    static std::vector<std::string> walkSectionList(const std::vector<std::string>& sectionNames);

private:
    struct Snapshot;

    // What the file holds now: taken again when the file changed.
    std::shared_ptr<const Snapshot> snapshot() const;
    void forget() const;

    std::filesystem::path m_path;
    std::optional<IniEncoding> m_legacyCodePage;  // none: follow str.ini
    mutable std::shared_ptr<const Snapshot> m_snapshot;
    // The lines of the macro read last, while the snapshot holds.
    mutable std::optional<std::string> m_linesOf;
    mutable std::vector<std::string> m_lines;
};

}  // namespace qx17
