#include "macros/MacroStore.h"

#include <algorithm>
#include <system_error>

#include "common/NumberConversion.h"
#include "macros/MacroLines.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"
#include "settings/SettingsFolder.h"

namespace qx17 {

namespace {

constexpr std::string_view kLoopKey = "MacroLoopTimes";
constexpr std::string_view kCountKey = "ItemCount";

std::string itemKey(std::size_t index) {
    return "Item" + std::to_string(index);
}

// What a read into the fixed value buffer keeps of a value.
std::string clipped(const std::string& value) {
    return std::string{utf16Prefix(value, MacroStore::kValueLimit)};
}

std::string readLoop(const IniFile& ini, std::string_view name) {
    return clipped(ini.read(name, kLoopKey));
}

std::int32_t readCount(const IniFile& ini, std::string_view name) {
    return leadingNumber(clipped(ini.read(name, kCountKey)));
}

std::vector<std::string> readItems(const IniFile& ini, std::string_view name,
                                   std::vector<std::size_t>* cutLines = nullptr) {
    const std::int32_t count = readCount(ini, name);
    if (count <= 0) return {};
    // Keys beyond the ones present would all read as empty lines.
    const std::size_t n = std::min(static_cast<std::size_t>(count), ini.keyNames(name).size());
    std::vector<std::string> lines;
    lines.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string whole = ini.read(name, itemKey(i));
        lines.push_back(clipped(whole));
        if (cutLines && lines.back().size() != whole.size()) cutLines->push_back(i);
    }
    return lines;
}

// The lock of the folder record.ini lies in: every edit reads and writes
// the file while no other writer of the folder does.
Result<SettingsFolder::Lock> lockFolderOf(const std::filesystem::path& file) {
    return SettingsFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path(".")).lock();
}

StoredMacro readMacro(const IniFile& ini, std::string name) {
    StoredMacro macro;
    macro.loopText = readLoop(ini, name);
    macro.itemCount = readCount(ini, name);
    macro.lines = readItems(ini, name, &macro.cutLines);
    macro.name = std::move(name);
    return macro;
}

// The name as problems() shows it: in brackets, long ones shortened.
std::string shownSection(const std::string& name) {
    if (name.empty()) return "[] (a section without a name)";
    return "[" + std::string{utf16Prefix(name, 40)} + (utf16Length(name) > 40 ? "...]" : "]");
}

}  // namespace

MacroStore::MacroStore(std::filesystem::path recordIniPath) : m_path(std::move(recordIniPath)) {}

MacroStore::MacroStore(std::filesystem::path recordIniPath, IniEncoding legacyCodePage)
    : m_path(std::move(recordIniPath)), m_legacyCodePage(legacyCodePage) {}

IniEncoding MacroStore::legacyCodePage() const {
    if (m_legacyCodePage) return *m_legacyCodePage;
    // The interface language is the one str.ini names; without it, English.
    return legacyEncodingForLanguage(LabelStore(m_path.parent_path() / "str.ini").languageCode());
}

bool MacroStore::fileExists() const {
    std::error_code ignored;
    return std::filesystem::is_regular_file(m_path, ignored);
}

Result<IniFile> MacroStore::load() const {
    return IniFile::load(m_path, legacyCodePage());
}

std::vector<std::string> MacroStore::walkSectionList(const std::vector<std::string>& sectionNames) {
    // Lay the names out as the list buffer holds them: a nonzero mark per
    // character, a zero after each name, zeros after the last. A list too long
    // for the buffer is cut, keeping its two closing zeros.
    std::vector<std::uint8_t> buffer(kSectionListBuffer, 0);
    std::vector<int> nameStartingAt(kSectionListBuffer, -1);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < sectionNames.size() && pos + 2 < kSectionListBuffer; ++i) {
        nameStartingAt[pos] = static_cast<int>(i);
        const std::size_t units = utf16Length(sectionNames[i]);
        for (std::size_t u = 0; u < units && pos + 2 < kSectionListBuffer; ++u) buffer[pos++] = 1;
        ++pos;  // the name's terminating zero
    }

    std::vector<std::string> names;
    if (buffer[0] == 0) return names;
    std::size_t start = 0;
    for (std::size_t p = 0; p < kListWalkLimit; ++p) {
        if (buffer[p] != 0) continue;
        if (nameStartingAt[start] >= 0)
            names.push_back(sectionNames[static_cast<std::size_t>(nameStartingAt[start])]);
        if (buffer[p + 1] == 0) break;  // the extra zero: end of the list
        start = p + 1;
    }
    return names;
}

std::optional<MacroStore::ListingStop> MacroStore::listingStop(const std::vector<std::string>& sectionNames) {
    const std::size_t listed = walkSectionList(sectionNames).size();
    if (listed >= sectionNames.size()) return std::nullopt;
    return ListingStop{sectionNames[listed], sectionNames.size() - listed};
}

std::vector<std::string> MacroStore::problems() const {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_path, ec))) return {};
    auto ini = load();
    if (!ini) return {ini.error().message + ": no macros are read from it."};
    std::vector<std::string> found;
    const std::vector<std::string> sections = ini->sectionNames();
    if (const auto stop = listingStop(sections)) {
        found.push_back(m_path.filename().string() + " holds a section that stops the macro list: " +
                        shownSection(stop->section) + ". " +
                        (stop->unlisted == 1 ? std::string("It is")
                                             : "It and the " + std::to_string(stop->unlisted - 1) +
                                                   (stop->unlisted == 2 ? " section" : " sections") + " after it are") +
                        " not listed and get no slot.");
    }
    for (const std::string& name : sections) {
        const StoredMacro macro = readMacro(*ini, name);
        if (macro.cutLines.empty()) continue;
        std::string numbers;
        for (const std::size_t line : macro.cutLines) numbers += (numbers.empty() ? "" : ", ") + itemKey(line);
        found.push_back(m_path.filename().string() + ": " + shownSection(name) + " holds lines longer than " +
                        std::to_string(kValueLimit) + " characters (" + numbers + "): only their first " +
                        std::to_string(kValueLimit) + " characters are read.");
    }
    return found;
}

std::vector<std::string> MacroStore::listMacros() const {
    if (!fileExists()) return {};
    auto ini = load();
    if (!ini) return {};
    return walkSectionList(ini->sectionNames());
}

std::string MacroStore::readLoopText(std::string_view name) const {
    auto ini = load();
    return ini ? readLoop(*ini, name) : std::string{};
}

std::int32_t MacroStore::readItemCount(std::string_view name) const {
    auto ini = load();
    return ini ? readCount(*ini, name) : 0;
}

std::vector<std::string> MacroStore::readLines(std::string_view name) const {
    auto ini = load();
    return ini ? readItems(*ini, name) : std::vector<std::string>{};
}

std::optional<std::vector<StoredMacro>> MacroStore::readAllMacros() const {
    if (!fileExists()) return std::nullopt;
    auto ini = load();
    if (!ini) return std::nullopt;
    std::vector<StoredMacro> macros;
    for (std::string& name : walkSectionList(ini->sectionNames())) macros.push_back(readMacro(*ini, std::move(name)));
    return macros;
}

Result<std::vector<StoredMacro>> MacroStore::readEverySection() const {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_path, ec))) return std::vector<StoredMacro>{};
    auto ini = load();
    if (!ini) return ini.error();
    std::vector<StoredMacro> macros;
    for (std::string& name : ini->sectionNames()) macros.push_back(readMacro(*ini, std::move(name)));
    return macros;
}

Result<void> MacroStore::saveMacro(std::string_view name, std::string_view loopText,
                                   const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (utf16Length(lines[i]) > kValueLimit)
            return makeError(ErrorCode::OutOfRange, "line " + std::to_string(i + 1) + " of the macro \"" +
                                                        std::string(name) + "\" is longer than " +
                                                        std::to_string(kValueLimit) + " characters");
    }
    if (utf16Length(loopText) > kValueLimit)
        return makeError(ErrorCode::OutOfRange, "the loop count of the macro \"" + std::string(name) + "\" is too long");
    const auto held = lockFolderOf(m_path);  // no other writer between the read and the write
    if (!held) return held.error();
    auto ini = load();
    if (!ini) return ini.error();
    ini->removeSection(name);
    ini->write(name, kLoopKey, loopText);
    ini->write(name, kCountKey, std::to_string(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) ini->write(name, itemKey(i), lines[i]);
    return ini->saveAs(m_path);
}

Result<void> MacroStore::writeLoopCount(std::string_view name, std::int32_t value) {
    const auto held = lockFolderOf(m_path);  // no other writer between the read and the write
    if (!held) return held.error();
    auto ini = load();
    if (!ini) return ini.error();
    const std::string text = std::to_string(value);
    if (ini->value(name, kLoopKey) == text) return {};  // nothing to rewrite
    ini->write(name, kLoopKey, text);
    return ini->saveAs(m_path);
}

Result<void> MacroStore::deleteMacro(std::string_view name) {
    const auto held = lockFolderOf(m_path);  // no other writer between the read and the write
    if (!held) return held.error();
    auto ini = load();
    if (!ini) return ini.error();
    if (!ini->removeSection(name)) return {};
    return ini->saveAs(m_path);
}

}  // namespace qx17
