#pragma once
// A small INI engine with the behaviour of the Windows private-profile
// functions, so files written there read the same here and the other way
// round. Section and key names match without regard to letter case; the first
// of duplicate sections or keys wins; comments, blank lines, spacing and line
// endings are kept when the file is rewritten. Values are UTF-8 in memory; the
// file keeps the encoding it was read in (new files are UTF-8).

#include "common/Result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx17 {

enum class IniEncoding {
    Utf8,         // with or without BOM (kept as found)
    Utf16Le,      // with or without BOM (kept as found)
    Utf16Be,      // with or without BOM (kept as found)
    Gbk,          // legacy ANSI, Simplified Chinese
    Big5,         // legacy ANSI, Traditional Chinese
    Windows1251,  // legacy ANSI, Russian
    Windows1252,  // legacy ANSI, everything else
};

class IniFile;

// Where the code page of a legacy (ANSI) file comes from: such a file carries
// no mark of it. `named`, when set, reads it from the document's own values
// (their section and key names are ASCII, so the raw lines tell) and returns
// nullopt when the file names none; then `fallback` stands. The engine knows
// no such value itself: each kind of file brings its rule.
struct IniCodePage {
    using NamedBy = std::optional<IniEncoding> (*)(const IniFile& document);

    // A plain fallback converts implicitly: most files have no rule of their own.
    IniCodePage(IniEncoding fallbackCodePage = IniEncoding::Windows1252, NamedBy namedBy = nullptr)
        : fallback(fallbackCodePage), named(namedBy) {}

    IniEncoding fallback;
    NamedBy named;
};

class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    // Reads the file. A missing file gives an empty document (not an error),
    // as the profile functions treat it; other read failures are errors.
    // UTF-16 is recognised by its byte-order mark or, without one, by the
    // zero bytes that the ASCII characters of every INI file leave on one
    // side of their 16-bit units. A file that is neither UTF-16 nor valid
    // UTF-8 is legacy ANSI: its code page follows `codePage` (str.ini names
    // it by its language, record.ini is given that of the interface language).
    static Result<IniFile> load(const std::filesystem::path& path, IniCodePage codePage = {});
    // Parses text already in memory (used by tests and fuzzing).
    static IniFile parse(const std::string& fileBytes, IniCodePage codePage = {});
    // The file's text in UTF-8, decoded as load() decodes it, without
    // building the document: for readers that walk a large file once. Lines
    // end in "\n" or "\r\n"; a missing file gives an empty text. `encoding`,
    // when given, receives the encoding the file was found in.
    static Result<std::string> loadText(const std::filesystem::path& path, IniCodePage codePage = {},
                                        IniEncoding* encoding = nullptr);

    // The value, or nullopt when the section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string read(std::string_view section, std::string_view key, std::string_view fallback = {}) const;

    // Updates in place; a new key goes to the end of its section, a new
    // section to the end of the file.
    void write(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    std::vector<std::string> sectionNames() const;  // file order, first of duplicates
    std::vector<std::string> keyNames(std::string_view section) const;

    // The encoding the next save writes. A legacy file that is given a value
    // its code page cannot hold becomes UTF-16LE with BOM, so nothing is lost
    // and Windows still reads it as Unicode.
    IniEncoding encoding() const;
    bool hasUtf8Bom() const;
    // Whether the file starts with a byte-order mark (UTF-8 or UTF-16).
    bool hasByteOrderMark() const;
    // The code page a later reader will take a legacy file to be in when the
    // file names none itself (the fallback given to load() or parse()). When it is
    // changed to one the file is not written in, the file becomes UTF-16LE,
    // so the next reading still gets its text right.
    void setLegacyDefault(IniEncoding legacyDefault);
    const std::filesystem::path& path() const;
    // The file's bytes in its own encoding.
    std::string serialize() const;
    // False when an edit needed the file to become UTF-16LE but lines left
    // as read hold bytes its code page cannot read: converting would lose
    // them, so save() refuses and names those lines.
    bool canBeSaved() const;
    // Atomic rewrite of the path it was loaded from (or of `path`).
    Result<void> save() const;
    Result<void> saveAs(const std::filesystem::path& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// One-call helpers in the manner of GetPrivateProfileString / WritePrivateProfileString.
std::string readProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                              std::string_view fallback = {});
Result<void> writeProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                                std::string_view value);

}  // namespace qx17
