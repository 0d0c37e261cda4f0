#include "macros/MacroStore.h"

#include <algorithm>
#include <system_error>

#include <sys/stat.h>
#include <time.h>

#include "macros/MacroLines.h"
#include "macros/RecordIniScan.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"
#include "settings/SettingsFolder.h"

namespace qx17 {

namespace {

constexpr std::string_view kLoopKey = "MacroLoopTimes";
constexpr std::string_view kCountKey = "ItemCount";

std::string itemKey(std::size_t index) { return "Item" + std::to_string(index); }

// The file as last seen: the same file (not replaced), with the same size
// and times, holds the same text. File times are coarse (a few milliseconds,
// seconds on some file systems): a file changed within that grain of the
// read can keep its times, so only a file last changed well before it was
// read is taken as unchanged on its stamp alone.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool settled = false;  // last changed more than kSettleTime before the stamp was taken

    bool sameFile(const FileStamp& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
               same(changed, other.changed);
    }
};

constexpr time_t kSettleTime = 2;

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    const time_t last = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    stamp.settled = last + kSettleTime < now.tv_sec;
    return stamp;
}

// The lock of the folder record.ini lies in: every edit reads and writes
// the file while no other writer of the folder does.
Result<SettingsFolder::Lock> lockFolderOf(const std::filesystem::path& file) {
    return SettingsFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path(".")).lock();
}

// Whether a snapshot stamped `taken` still holds for the file stamped `now`.
bool unchanged(const std::optional<FileStamp>& taken, const std::optional<FileStamp>& now) {
    return taken && now && taken->settled && taken->sameFile(*now);
}

// The name as problems() shows it: in brackets, long ones shortened.
std::string shownSection(const std::string& name) {
    if (name.empty()) return "[] (a section without a name)";
    return "[" + std::string{utf16Prefix(name, 40)} + (utf16Length(name) > 40 ? "...]" : "]");
}

bool isLegacy(IniEncoding encoding) {
    return encoding != IniEncoding::Utf8 && encoding != IniEncoding::Utf16Le && encoding != IniEncoding::Utf16Be;
}

std::string lowerAscii(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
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

Result<IniFile> MacroStore::load() const { return IniFile::load(m_path, legacyCodePage()); }

struct MacroStore::Snapshot {
    std::optional<FileStamp> stamp;  // none: never taken for the file as it is now
    // The code page the text was decoded in, when the file is in a legacy
    // one: another interface language reads the same bytes differently.
    std::optional<IniEncoding> legacyCodePage;
    std::optional<std::string> readProblem;
    std::vector<std::string> sectionNames;
    std::vector<StoredMacro> listed;  // names, loop texts and counts; no lines

    const StoredMacro* find(std::string_view name) const {
        const std::string wanted = lowerAscii(name);
        for (const StoredMacro& macro : listed)
            if (lowerAscii(macro.name) == wanted) return &macro;
        return nullptr;
    }
    bool holds(std::string_view name) const {
        const std::string wanted = lowerAscii(name);
        return std::any_of(sectionNames.begin(), sectionNames.end(),
                           [&](const std::string& section) { return lowerAscii(section) == wanted; });
    }
};

namespace {

// One reading of the file: its stamp (taken before the read, so a change
// during it only costs another read later) and its sections.
// The text is decoded as load() decodes it, in the same legacy code page.
struct FileScan {
    std::optional<FileStamp> stamp;
    Result<RecordIniScan> scan;
    IniEncoding encoding = IniEncoding::Utf8;
};

FileScan scanFile(const std::filesystem::path& path, IniEncoding legacyCodePage) {
    FileScan result{stampOf(path), RecordIniScan(std::string())};
    auto text = IniFile::loadText(path, legacyCodePage, &result.encoding);
    if (!text)
        result.scan = text.error();
    else
        result.scan = RecordIniScan(std::move(*text));
    return result;
}

StoredMacro storedMacro(std::string name, std::optional<RecordIniScan::Macro> read) {
    StoredMacro macro;
    macro.name = std::move(name);
    if (read) {
        macro.loopText = std::move(read->loopText);
        macro.itemCount = read->itemCount;
        macro.lines = std::move(read->lines);
        macro.cutLines = std::move(read->cutLines);
    }
    return macro;
}

}  // namespace

void MacroStore::forget() const {
    m_snapshot.reset();
    m_linesOf.reset();
    m_lines.clear();
    m_lines.shrink_to_fit();
}

std::shared_ptr<const MacroStore::Snapshot> MacroStore::snapshot() const {
    if (m_snapshot && unchanged(m_snapshot->stamp, stampOf(m_path)) &&
        (!m_snapshot->legacyCodePage || *m_snapshot->legacyCodePage == legacyCodePage()))
        return m_snapshot;
    readAllMacros(0);
    return m_snapshot;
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
        if (nameStartingAt[start] >= 0) names.push_back(sectionNames[static_cast<std::size_t>(nameStartingAt[start])]);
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
    const auto snap = snapshot();
    if (snap->readProblem) return {*snap->readProblem + ": no macros are read from it."};
    std::vector<std::string> found;
    if (const auto stop = listingStop(snap->sectionNames)) {
        found.push_back(m_path.filename().string() +
                        " holds a section that stops the macro list: " + shownSection(stop->section) + ". " +
                        (stop->unlisted == 1 ? std::string("It is")
                                             : "It and the " + std::to_string(stop->unlisted - 1) +
                                                   (stop->unlisted == 2 ? " section" : " sections") + " after it are") +
                        " not listed and get no slot.");
    }
    const auto sections = readEverySection();
    if (!sections) return {sections.error().message + ": no macros are read from it."};
    for (const StoredMacro& macro : *sections) {
        if (macro.cutLines.empty()) continue;
        std::string numbers;
        for (const std::size_t line : macro.cutLines) numbers += (numbers.empty() ? "" : ", ") + itemKey(line);
        found.push_back(m_path.filename().string() + ": " + shownSection(macro.name) + " holds lines longer than " +
                        std::to_string(kValueLimit) + " characters (" + numbers + "): only their first " +
                        std::to_string(kValueLimit) + " characters are read.");
    }
    return found;
}

std::vector<std::string> MacroStore::listMacros() const {
    if (!fileExists()) return {};
    const auto snap = snapshot();
    std::vector<std::string> names;
    names.reserve(snap->listed.size());
    for (const StoredMacro& macro : snap->listed) names.push_back(macro.name);
    return names;
}

std::string MacroStore::readLoopText(std::string_view name) const {
    const auto snap = snapshot();
    if (const StoredMacro* macro = snap->find(name)) return macro->loopText;
    if (!snap->holds(name)) return {};
    // A section that is not listed: read for itself.
    const FileScan file = scanFile(m_path, legacyCodePage());
    const auto macro = file.scan ? file.scan->macro(name, false, kValueLimit) : std::nullopt;
    return macro ? macro->loopText : std::string{};
}

std::int32_t MacroStore::readItemCount(std::string_view name) const {
    const auto snap = snapshot();
    if (const StoredMacro* macro = snap->find(name)) return macro->itemCount;
    if (!snap->holds(name)) return 0;
    const FileScan file = scanFile(m_path, legacyCodePage());
    const auto macro = file.scan ? file.scan->macro(name, false, kValueLimit) : std::nullopt;
    return macro ? macro->itemCount : 0;
}

std::vector<std::string> MacroStore::readLines(std::string_view name) const {
    const auto snap = snapshot();  // reads the file only when it changed
    if (m_linesOf && lowerAscii(*m_linesOf) == lowerAscii(name)) return m_lines;
    if (!snap->holds(name)) return {};
    const FileScan file = scanFile(m_path, legacyCodePage());
    auto macro = file.scan ? file.scan->macro(name, true, kValueLimit) : std::nullopt;
    if (!macro) return {};
    // Kept while the file stays as the snapshot saw it.
    if (unchanged(snap->stamp, file.stamp)) {
        m_linesOf = std::string(name);
        m_lines = macro->lines;
    }
    return std::move(macro->lines);
}

std::optional<std::vector<StoredMacro>> MacroStore::readAllMacros(std::size_t withLines) const {
    forget();
    auto snap = std::make_shared<Snapshot>();
    std::optional<std::vector<StoredMacro>> macros;
    const IniEncoding codePage = legacyCodePage();
    FileScan file = scanFile(m_path, codePage);
    snap->stamp = file.stamp;
    if (isLegacy(file.encoding)) snap->legacyCodePage = codePage;
    if (!file.scan) {
        snap->readProblem = file.scan.error().message;
    } else {
        snap->sectionNames = file.scan->sectionNames();
        macros.emplace();
        std::size_t k = 0;
        for (std::string& name : walkSectionList(snap->sectionNames)) {
            auto read = file.scan->macro(name, k++ < withLines, kValueLimit);
            StoredMacro macro = storedMacro(std::move(name), std::move(read));
            snap->listed.push_back({macro.name, macro.loopText, macro.itemCount, {}, {}});
            macros->push_back(std::move(macro));
        }
    }
    m_snapshot = std::move(snap);
    if (!fileExists()) return std::nullopt;
    return macros;
}

Result<std::vector<StoredMacro>> MacroStore::readEverySection() const {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_path, ec))) return std::vector<StoredMacro>{};
    const FileScan file = scanFile(m_path, legacyCodePage());
    if (!file.scan) return file.scan.error();
    std::vector<StoredMacro> macros;
    for (const std::string& name : file.scan->sectionNames())
        macros.push_back(storedMacro(name, file.scan->macro(name, true, kValueLimit)));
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
        return makeError(ErrorCode::OutOfRange,
                         "the loop count of the macro \"" + std::string(name) + "\" is too long");
    const auto held = lockFolderOf(m_path);  // no other writer between the read and the write
    if (!held) return held.error();
    auto ini = load();
    if (!ini) return ini.error();
    ini->removeSection(name);
    ini->write(name, kLoopKey, loopText);
    ini->write(name, kCountKey, std::to_string(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) ini->write(name, itemKey(i), lines[i]);
    forget();
    return ini->saveAs(m_path);
}

Result<void> MacroStore::writeLoopCount(std::string_view name, std::int32_t value) {
    const std::string text = std::to_string(value);
    // The loop count the file holds already (the page checks it on every
    // showing): nothing to read or rewrite. A value cut to the buffer cannot
    // equal a number this short unless it is that number.
    if (m_snapshot && unchanged(m_snapshot->stamp, stampOf(m_path)) &&
        (!m_snapshot->legacyCodePage || *m_snapshot->legacyCodePage == legacyCodePage()))
        if (const StoredMacro* macro = m_snapshot->find(name); macro && macro->loopText == text) return {};
    const auto held = lockFolderOf(m_path);  // no other writer between the read and the write
    if (!held) return held.error();
    auto ini = load();
    if (!ini) return ini.error();
    if (ini->value(name, kLoopKey) == text) return {};  // nothing to rewrite
    ini->write(name, kLoopKey, text);
    forget();
    return ini->saveAs(m_path);
}

Result<void> MacroStore::deleteMacro(std::string_view name) {
    const auto held = lockFolderOf(m_path);  // no other writer between the read and the write
    if (!held) return held.error();
    auto ini = load();
    if (!ini) return ini.error();
    if (!ini->removeSection(name)) return {};
    forget();
    return ini->saveAs(m_path);
}

}  // namespace qx17
