/*
 * Reads and writes the button labels, language code and skin values of str.ini through IniFile.
 * The free functions work on a document already in memory. LabelStore's methods load the file with
 * labelFileCodePage, so the decoding follows the language the file names, then pass the document
 * to those functions. Reads turn a file that fails to load into an empty document and can report
 * why. Saves reload the file and stop on a load error, so a file that could not be read is never
 * written over.
 */
#include "settings/LabelStore.h"

#include <filesystem>
#include <system_error>

namespace qx17 {

std::string readLanguageCode(const IniFile& ini) { return ini.read(kSkinsSection, "Lan"); }

// The comparison is exact and case-sensitive, so "chs" or "CHS " falls to Windows-1252 like any
// other code.
IniEncoding legacyEncodingForLanguage(std::string_view languageCode) {
    if (languageCode == "CHS") return IniEncoding::Gbk;
    if (languageCode == "CHT") return IniEncoding::Big5;
    if (languageCode == "RUS") return IniEncoding::Windows1251;
    return IniEncoding::Windows1252;
}

namespace {
// Handed to IniCodePage as the hook that picks a code page from the document's own "Lan" key. Only
// an absent key yields nullopt and leaves the choice to the fallback; a present but empty "Lan"
// still gives Windows-1252.
std::optional<IniEncoding> codePageOfLanguage(const IniFile& ini) {
    const auto language = ini.value(kSkinsSection, "Lan");
    if (!language) return std::nullopt;
    return legacyEncodingForLanguage(*language);
}
}  // namespace

IniCodePage labelFileCodePage(IniEncoding fallback) { return IniCodePage(fallback, &codePageOfLanguage); }

Labels readLabels(const IniFile& ini, std::string_view languageSection) {
    Labels labels;
    // Label i is stored under kLabelKeys[i]: labels[12] under "Item13", labels[13] under "Item23".
    for (std::size_t i = 0; i < kLabelCount; ++i) labels[i] = ini.read(languageSection, kLabelKeys[i]);
    return labels;
}

SkinValues readSkinValues(const IniFile& ini) {
    return SkinValues{ini.read(kSkinsSection, "Path"), ini.read(kSkinsSection, "RColor"),
                      ini.read(kSkinsSection, "GColor"), ini.read(kSkinsSection, "BColor")};
}

void writeLabels(IniFile& ini, std::string_view languageSection, const Labels& labels) {
    for (std::size_t i = 0; i < kLabelCount; ++i) ini.write(languageSection, kLabelKeys[i], labels[i]);
}

void writeSkinValues(IniFile& ini, const SkinValues& skin) {
    ini.write(kSkinsSection, "RColor", skin.red);
    ini.write(kSkinsSection, "GColor", skin.green);
    ini.write(kSkinsSection, "BColor", skin.blue);
    ini.write(kSkinsSection, "Path", skin.path);
}

std::string labelFileProblemText(const Error& problem) {
    return problem.message + ": the button labels, language and skin are not read from it; the defaults are used.";
}

// On a load failure an empty IniFile comes back, so every read from it gives empty strings;
// `problem` may be null when the caller does not want the reason.
IniFile LabelStore::read(std::optional<Error>* problem) const {
    auto ini = IniFile::load(m_file, labelFileCodePage());
    if (ini) return std::move(*ini);
    if (problem) *problem = ini.error();
    return IniFile();
}

// Each call reloads the file, and a load error is not reported.
std::string LabelStore::languageCode() const { return readLanguageCode(read()); }

SkinValues LabelStore::skinValues() const { return readSkinValues(read()); }

// Labels and skin are assigned even when loading fails (then they are all empty); the returned
// value is only the load error.
std::optional<Error> LabelStore::load(std::string_view languageSection, Labels& labels, SkinValues& skin) const {
    std::optional<Error> problem;
    const IniFile ini = read(&problem);
    labels = readLabels(ini, languageSection);
    skin = readSkinValues(ini);
    return problem;
}

Result<void> LabelStore::saveLabels(std::string_view languageSection, const Labels& labels) const {
    auto ini = IniFile::load(m_file, labelFileCodePage());
    if (!ini) return ini.error();  // never overwrite a file we could not read
    // Kept so that the document after writing the labels can be compared with the one read from
    // disk.
    const std::string before = ini->serialize();
    writeLabels(*ini, languageSection, labels);
    // Labels the file holds already (every OK and Apply saves them) leave it
    // alone: rewriting the same bytes costs a flush to disk for nothing.
    std::error_code ec;
    // A file that does not exist as a regular file is saved even when the text is unchanged, so it
    // gets created.
    if (ini->serialize() == before && std::filesystem::is_regular_file(m_file, ec)) return {};
    return ini->save();
}

// Unlike saveLabels there is no comparison here: every call writes the file.
Result<void> LabelStore::saveSkinValues(const SkinValues& skin) const {
    auto ini = IniFile::load(m_file, labelFileCodePage());
    if (!ini) return ini.error();
    writeSkinValues(*ini, skin);
    return ini->save();
}

}  // namespace qx17
