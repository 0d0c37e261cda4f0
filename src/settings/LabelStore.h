#pragma once
// The button labels and skin values of str.ini. Each interface language keeps
// its 24 labels in its own section ("Setting-EN" ...); section "Skins" holds
// the language ("Lan"), the skin folder name ("Path") and the text colour
// ("RColor", "GColor", "BColor", decimal).

#include "common/Result.h"
#include "settings/IniFile.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qx17 {

constexpr std::size_t kLabelCount = 24;  // 12 slots of two key configurations
using Labels = std::array<std::string, kLabelCount>;

// Key names in load and save order: key configuration 1 slots 0..11 are
// "Item1".."Item12"; key configuration 2 runs in steps of ten, "Item13",
// "Item23" .. "Item123".
inline constexpr std::array<std::string_view, kLabelCount> kLabelKeys{
    "Item1",  "Item2",  "Item3",  "Item4",  "Item5",  "Item6",   "Item7",   "Item8",
    "Item9",  "Item10", "Item11", "Item12", "Item13", "Item23",  "Item33",  "Item43",
    "Item53", "Item63", "Item73", "Item83", "Item93", "Item103", "Item113", "Item123",
};

// Position in Labels of a button slot (keyConfig 1 or 2, slot 0..11).
constexpr std::size_t labelIndex(int keyConfig, int slot) {
    return (keyConfig == 2 ? std::size_t{12} : std::size_t{0}) + static_cast<std::size_t>(slot);
}

inline constexpr std::string_view kSkinsSection = "Skins";

// The "Skins" values as stored (texts; missing keys are empty).
struct SkinValues {
    std::string path;
    std::string red;
    std::string green;
    std::string blue;
};

// The legacy code page Windows uses for the files of this interface language
// ("CHS", "CHT", "RUS" exactly; anything else is Windows-1252).
IniEncoding legacyEncodingForLanguage(std::string_view languageCode);

// How str.ini is read when it is in a legacy code page: the one of the
// language it holds itself ("Skins"/"Lan"), else `fallback`. Every reader of
// str.ini loads it with this, so that all of them decode it alike.
IniCodePage labelFileCodePage(IniEncoding fallback = IniEncoding::Windows1252);

// In-memory forms, for callers that already hold the document.
std::string readLanguageCode(const IniFile& ini);
Labels readLabels(const IniFile& ini, std::string_view languageSection);
SkinValues readSkinValues(const IniFile& ini);
void writeLabels(IniFile& ini, std::string_view languageSection, const Labels& labels);
void writeSkinValues(IniFile& ini, const SkinValues& skin);

// What the user is told when str.ini could not be read: the reason, and that
// the defaults stand in for it.
std::string labelFileProblemText(const Error& problem);

// str.ini on disk. Every save re-reads the file first, so edits made to other
// sections in the meantime are kept.
class LabelStore {
public:
    explicit LabelStore(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path& file() const { return m_file; }

    // "Skins"/"Lan"; empty when the key or the file is missing or unreadable.
    std::string languageCode() const;
    // The "Skins" values alone; empty when the file is missing or unreadable.
    SkinValues skinValues() const;
    // The 24 labels of the section, then the skin values. A file that cannot
    // be read (not a regular file, too large, no permission) gives empty
    // labels and skin values, and the reason is returned so the caller can
    // tell the user; a missing file is no problem.
    std::optional<Error> load(std::string_view languageSection, Labels& labels, SkinValues& skin) const;
    Result<void> saveLabels(std::string_view languageSection, const Labels& labels) const;
    Result<void> saveSkinValues(const SkinValues& skin) const;

private:
    IniFile read(std::optional<Error>* problem = nullptr) const;
    std::filesystem::path m_file;
};

}  // namespace qx17
