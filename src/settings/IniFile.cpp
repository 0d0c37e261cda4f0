#include "settings/IniFile.h"

#include "common/AtomicFile.h"
#include "settings/TextEncoding.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace qx17 {

namespace {

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the file. Lines nobody changed are written back from their
// original bytes, so junk the decoder could not make sense of survives a
// rewrite untouched.
struct Line {
    std::string text;      // UTF-8, without the line ending
    std::string original;  // the same line in the file's own encoding (used while !dirty)
    std::string eol;       // "\r\n", "\n", or "" for a last line without one
    bool dirty = true;
    LineKind kind = LineKind::Other;
    std::string name;            // section or key name, trimmed
    std::size_t valueStart = 0;  // key lines: the trimmed value is text[valueStart, valueEnd)
    std::size_t valueEnd = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void classify(Line& line) {
    const std::string& t = line.text;
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && isBlank(t[b])) ++b;
    while (e > b && isBlank(t[e - 1])) --e;
    line.name.clear();
    line.valueStart = line.valueEnd = 0;
    if (b == e) {
        line.kind = LineKind::Blank;
        return;
    }
    if (t[b] == ';') {
        line.kind = LineKind::Comment;
        return;
    }
    if (t[b] == '[') {
        const std::size_t close = t.find(']', b + 1);
        if (close != std::string::npos && close < e) {
            line.kind = LineKind::Section;
            line.name = trim(std::string_view(t).substr(b + 1, close - b - 1));
            return;
        }
        line.kind = LineKind::Other;
        return;
    }
    const std::size_t eq = t.find('=', b);
    if (eq == std::string::npos || eq >= e) {
        line.kind = LineKind::Other;
        return;
    }
    line.kind = LineKind::Key;
    line.name = trim(std::string_view(t).substr(b, eq - b));
    std::size_t vs = eq + 1;
    while (vs < e && isBlank(t[vs])) ++vs;
    line.valueStart = vs;
    line.valueEnd = e;
}

// The value as the profile functions return it: trimmed, and without one
// pair of enclosing double or single quotes.
std::string valueOf(const Line& line) {
    std::string_view v = std::string_view(line.text).substr(line.valueStart, line.valueEnd - line.valueStart);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::size_t sectionEnd(const std::vector<Line>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != LineKind::Section) ++i;
    return i;
}

// Names compare like the profile functions do for the ASCII names this
// program uses: without regard to the case of ASCII letters.
std::string lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// Where the lines' sections and keys are, so a lookup does not walk the
// file: reading every key of a large file stays linear. Built on the first
// lookup after a change.
class LineIndex {
public:
    void build(const std::vector<Line>& lines) {
        m_sections.clear();
        m_keys.clear();
        bool firstOfItsName = false;
        std::size_t header = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.kind == LineKind::Section) {
                header = i;
                // The first of duplicate sections wins; the keys of later ones are never found.
                firstOfItsName = m_sections.emplace(lowered(line.name), i).second;
            } else if (line.kind == LineKind::Key && firstOfItsName) {
                m_keys.emplace(keyOf(header, line.name), i);  // the first of duplicate keys wins
            }
        }
        m_valid = true;
    }
    bool valid() const { return m_valid; }
    void invalidate() { m_valid = false; }

    std::optional<std::size_t> section(std::string_view name) const {
        const auto it = m_sections.find(lowered(name));
        if (it == m_sections.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::size_t> key(std::size_t header, std::string_view name) const {
        const auto it = m_keys.find(keyOf(header, name));
        if (it == m_keys.end()) return std::nullopt;
        return it->second;
    }

private:
    static std::string keyOf(std::size_t header, std::string_view name) {
        return std::to_string(header) + '\n' + lowered(name);
    }

    bool m_valid = false;
    std::unordered_map<std::string, std::size_t> m_sections;
    std::unordered_map<std::string, std::size_t> m_keys;
};

// Splits a byte-oriented file (UTF-8 or a legacy code page, where the byte
// 0x0A only ever means a line feed) into lines.
std::vector<Line> splitBytes(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        Line line;
        const std::size_t nl = bytes.find('\n', pos);
        if (nl == std::string_view::npos) {
            line.original = bytes.substr(pos);
            pos = bytes.size();
        } else {
            const bool crlf = nl > pos && bytes[nl - 1] == '\r';
            line.original = bytes.substr(pos, nl - pos - (crlf ? 1 : 0));
            line.eol = crlf ? "\r\n" : "\n";
            pos = nl + 1;
        }
        line.dirty = false;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The same for UTF-16LE, on 16-bit units (an even number of bytes).
std::vector<Line> splitUtf16(std::string_view bytes) {
    std::vector<Line> lines;
    const std::size_t units = bytes.size() / 2;
    auto isUnit = [&](std::size_t i, char c) { return bytes[2 * i] == c && bytes[2 * i + 1] == 0; };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= units; ++i) {
        if (i < units && !isUnit(i, '\n')) continue;
        if (i == units && start == units) break;
        Line line;
        std::size_t end = i;
        if (i < units) {
            const bool crlf = i > start && isUnit(i - 1, '\r');
            if (crlf) --end;
            line.eol = crlf ? "\r\n" : "\n";
        }
        line.original = bytes.substr(2 * start, 2 * (end - start));
        line.text = utf16LeToUtf8(line.original);
        line.dirty = false;
        lines.push_back(std::move(line));
        start = i + 1;
    }
    return lines;
}

bool isLegacy(IniEncoding encoding) {
    return encoding != IniEncoding::Utf8 && encoding != IniEncoding::Utf16Le && encoding != IniEncoding::Utf16Be;
}

bool isUtf16(IniEncoding encoding) { return encoding == IniEncoding::Utf16Le || encoding == IniEncoding::Utf16Be; }

// Exchanges the two bytes of every 16-bit unit (a last odd byte stays).
std::string swappedPairs(std::string_view bytes) {
    std::string out(bytes);
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
    return out;
}

// UTF-16 without a byte-order mark. Every INI file has ASCII characters
// (brackets, "=", names, line ends): in UTF-16 each is a unit with a zero on
// its high side. Text in a Chinese script may hold zeros too, but not in
// that form so often; a byte-oriented file with a stray zero has few such
// units on either side. Anything that is not clearly one of them is read
// byte by byte.
std::optional<IniEncoding> utf16WithoutMark(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return std::nullopt;
    const auto isAsciiText = [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n' || c == '\t'; };
    std::size_t little = 0;  // units that are an ASCII character in UTF-16LE
    std::size_t big = 0;     // ... in UTF-16BE
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (bytes[i + 1] == 0 && isAsciiText(bytes[i])) ++little;
        if (bytes[i] == 0 && isAsciiText(bytes[i + 1])) ++big;
    }
    const std::size_t enough = (bytes.size() / 2 + 3) / 4;  // a quarter of the units
    if (little >= enough && little > 2 * big) return IniEncoding::Utf16Le;
    if (big >= enough && big > 2 * little) return IniEncoding::Utf16Be;
    return std::nullopt;
}

LegacyCodePage codePageOf(IniEncoding encoding) {
    switch (encoding) {
        case IniEncoding::Gbk: return LegacyCodePage::Gbk;
        case IniEncoding::Big5: return LegacyCodePage::Big5;
        case IniEncoding::Windows1251: return LegacyCodePage::Windows1251;
        default: return LegacyCodePage::Windows1252;
    }
}

// Line breaks inside a name or value would split the line; they become blanks.
std::string oneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// A value as it goes into the file so that it reads back the same: one that
// begins or ends with a blank, or is itself enclosed in quotes, is put in
// double quotes (which the reading strips, here and on Windows alike).
std::string storedForm(const std::string& value) {
    const bool blankAtEnds = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return blankAtEnds || quoted ? '"' + value + '"' : value;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

}  // namespace

struct IniFile::Impl {
    std::vector<Line> lines;
    mutable LineIndex lookupIndex;
    IniEncoding encoding = IniEncoding::Utf8;
    IniCodePage codePageRule;  // as given to parse()
    bool utf8Bom = false;
    bool utf16Bom = true;          // a UTF-16 file keeps the byte-order mark it had, or its lack
    std::string newline = "\r\n";  // what new lines end with: the file's own habit
    std::string oddTail;           // a UTF-16 file's odd last byte, written back as found
    // Lines (1-based) whose bytes kept a needed conversion to UTF-16LE from
    // happening; while not empty the file is not saved.
    std::vector<std::size_t> undecodableLines;
    std::filesystem::path path;

    const LineIndex& lineIndex() const {
        if (!lookupIndex.valid()) lookupIndex.build(lines);
        return lookupIndex;
    }
    std::optional<std::size_t> findSection(std::string_view section) const { return lineIndex().section(section); }
    std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const {
        return lineIndex().key(header, key);
    }
    std::optional<std::string> lookup(std::string_view section, std::string_view key) const {
        const auto header = findSection(section);
        if (!header) return std::nullopt;
        const auto found = findKey(*header, key);
        if (!found) return std::nullopt;
        return valueOf(lines[*found]);
    }
    void erase(std::size_t from, std::size_t to) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to));
        lookupIndex.invalidate();
    }

    std::string encode(std::string_view utf8) const {
        switch (encoding) {
            case IniEncoding::Utf8: return std::string(utf8);
            // UTF-16BE is handled as UTF-16LE and turned round as a whole when written.
            case IniEncoding::Utf16Le:
            case IniEncoding::Utf16Be: return utf8ToUtf16Le(utf8);
            default: {
                // Every changed line was checked when it was made; the fallback
                // only guards against a converter that is not installed.
                auto bytes = utf8ToLegacy(utf8, codePageOf(encoding));
                if (bytes) return *bytes;
                std::string ascii(utf8);
                for (char& c : ascii)
                    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
                return ascii;
            }
        }
    }

    // A legacy file that must take text its code page cannot hold is
    // rewritten as UTF-16LE instead of losing the text.
    void makeRoomFor(const std::string& text) {
        if (!isLegacy(encoding) || utf8ToLegacy(text, codePageOf(encoding))) return;
        convertToUtf16();
    }

    // Rewrites the file as UTF-16LE, unless some line left as read holds
    // bytes that are no text in the file's code page: those would become
    // U+FFFD and be lost for good. Then the conversion is refused and the
    // file cannot be saved until the lines are mended (save() says which).
    void convertToUtf16() {
        const LegacyCodePage codePage = codePageOf(encoding);
        std::vector<std::size_t> lossy;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.dirty) continue;
            const auto back = utf8ToLegacy(line.text, codePage);
            if (!back || *back != line.original) lossy.push_back(i + 1);
        }
        if (!lossy.empty()) {
            undecodableLines = std::move(lossy);
            return;
        }
        encoding = IniEncoding::Utf16Le;
        utf8Bom = false;
        utf16Bom = true;
        for (Line& line : lines) line.dirty = true;
    }

    // The lines in the file's encoding, without a byte-order mark.
    std::string body() const {
        std::string out;
        for (const Line& line : lines) {
            out += line.dirty ? encode(line.text) : line.original;
            out += encode(line.eol);
        }
        return out;
    }

    // The code page a reader takes a legacy file to be in: the one the
    // document names itself, if the caller's rule finds one, else the
    // fallback. Only legacy code pages count; anything else is Windows-1252.
    IniEncoding legacyCodePage(const IniFile& document) const {
        std::optional<IniEncoding> named;
        if (codePageRule.named) named = codePageRule.named(document);
        const IniEncoding chosen = named ? *named : codePageRule.fallback;
        return isLegacy(chosen) ? chosen : IniEncoding::Windows1252;
    }

    // A legacy file carries no mark of its code page: the next read guesses
    // it from the bytes (valid UTF-8 or not) and from the document's own
    // values. When an edit makes that guess come out differently (the value
    // naming the code page changed, or the last bytes that were not UTF-8
    // went), the text would be decoded wrongly from then on; such a file is
    // written as UTF-16LE instead.
    void keepReadable(const IniFile& document) {
        if (!isLegacy(encoding)) return;
        const IniEncoding guess = legacyCodePage(document);
        bool misread = guess != encoding;
        // A line left as read that is not UTF-8 keeps the whole file from
        // being UTF-8; only without one is the file encoded to look.
        const bool keepsInvalidLine = std::any_of(
            lines.begin(), lines.end(), [](const Line& line) { return !line.dirty && !isValidUtf8(line.original); });
        if (!misread && !keepsInvalidLine) {
            const std::string bytes = body();
            const bool ascii =
                std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            misread = !ascii && isValidUtf8(bytes);
        }
        if (!misread) return;
        convertToUtf16();
    }

    void setText(std::size_t index, std::string text) {
        makeRoomFor(text);
        Line& line = lines[index];
        line.text = std::move(text);
        line.dirty = true;
        classify(line);
        lookupIndex.invalidate();
    }

    void insertLine(std::size_t index, std::string text) {
        makeRoomFor(text);
        if (index > 0 && lines[index - 1].eol.empty()) lines[index - 1].eol = newline;
        Line line;
        line.text = std::move(text);
        line.eol = newline;
        classify(line);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
        lookupIndex.invalidate();
    }
};

IniFile::IniFile() : m_impl(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile IniFile::parse(const std::string& fileBytes, IniCodePage codePage) {
    IniFile file;
    Impl& impl = *file.m_impl;
    impl.codePageRule = codePage;
    std::string_view bytes(fileBytes);
    std::optional<IniEncoding> utf16;
    if (bytes.starts_with(kUtf16LeBom)) {
        utf16 = IniEncoding::Utf16Le;
    } else if (bytes.starts_with(kUtf16BeBom)) {
        utf16 = IniEncoding::Utf16Be;
    } else if (bytes.find('\0') != std::string_view::npos) {
        utf16 = utf16WithoutMark(bytes);
        impl.utf16Bom = false;
    }
    if (utf16) {
        impl.encoding = *utf16;
        std::string_view units = impl.utf16Bom ? bytes.substr(kUtf16LeBom.size()) : bytes;
        // An odd last byte is no character, but it is the file's: kept for the rewrite.
        if (units.size() % 2 != 0) {
            impl.oddTail = std::string(units.substr(units.size() - 1));
            units.remove_suffix(1);
        }
        // Big-endian units are read (and kept in the lines) turned round.
        const std::string turned = *utf16 == IniEncoding::Utf16Be ? swappedPairs(units) : std::string();
        impl.lines = splitUtf16(*utf16 == IniEncoding::Utf16Be ? std::string_view(turned) : units);
    } else {
        impl.utf16Bom = true;
        if (bytes.starts_with(kUtf8Bom)) {
            impl.utf8Bom = true;
            bytes.remove_prefix(kUtf8Bom.size());
        }
        impl.lines = splitBytes(bytes);
        for (Line& line : impl.lines) {
            line.text = line.original;
            classify(line);
        }
        if (!impl.utf8Bom && !isValidUtf8(bytes)) {
            // Legacy ANSI: section and key names are ASCII, so the raw lines
            // already hold the value that names the code page, if any.
            impl.encoding = impl.legacyCodePage(file);
            for (Line& line : impl.lines) line.text = legacyToUtf8(line.original, codePageOf(impl.encoding));
        }
    }
    for (Line& line : impl.lines) classify(line);
    impl.lookupIndex.invalidate();
    for (const Line& line : impl.lines) {
        if (!line.eol.empty()) {
            impl.newline = line.eol;
            break;
        }
    }
    return file;
}

Result<IniFile> IniFile::load(const std::filesystem::path& path, IniCodePage codePage) {
    auto bytes = readWholeFile(path);
    IniFile file;
    if (bytes.ok()) {
        file = parse(std::string(bytes->begin(), bytes->end()), codePage);
    } else if (bytes.error().code != ErrorCode::NotFound) {
        return bytes.error();
    }
    file.m_impl->path = path;
    return file;
}

Result<std::string> IniFile::loadText(const std::filesystem::path& path, IniCodePage codePage, IniEncoding* encoding) {
    if (encoding) *encoding = IniEncoding::Utf8;
    auto bytes = readWholeFile(path);
    if (!bytes) {
        if (bytes.error().code == ErrorCode::NotFound) return std::string();
        return bytes.error();
    }
    std::string fileBytes(bytes->begin(), bytes->end());
    bytes->clear();
    bytes->shrink_to_fit();
    // A UTF-8 file is its own text; only the byte-order mark goes. A zero
    // byte may be UTF-16 without a mark (valid UTF-8 as it is): that, like
    // every other encoding, is left to the document's own detection.
    const std::string_view view(fileBytes);
    if (!view.starts_with(kUtf16LeBom) && !view.starts_with(kUtf16BeBom) && view.find('\0') == std::string_view::npos) {
        const bool bom = view.starts_with(kUtf8Bom);
        if (bom || isValidUtf8(view)) {
            if (bom) fileBytes.erase(0, kUtf8Bom.size());
            return fileBytes;
        }
    }
    // Any other encoding is decoded line by line as the document does it.
    const IniFile file = parse(fileBytes, codePage);
    if (encoding) *encoding = file.encoding();
    std::string text;
    for (const Line& line : file.m_impl->lines) {
        text += line.text;
        text += '\n';
    }
    return text;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    return m_impl->lookup(section, key);
}

std::string IniFile::read(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto found = value(section, key);
    return found ? *found : std::string(fallback);
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    Impl& impl = *m_impl;
    const std::string sectionName = oneLine(section);
    const std::string keyName = oneLine(key);
    const std::string text = oneLine(value);

    const auto header = impl.findSection(sectionName);
    if (!header) {
        impl.insertLine(impl.lines.size(), "[" + sectionName + "]");
        impl.insertLine(impl.lines.size(), keyName + "=" + storedForm(text));
        impl.keepReadable(*this);
        return;
    }
    if (const auto index = impl.findKey(*header, keyName)) {
        const Line& line = impl.lines[*index];
        // A value that reads the same already is left as written, quotes and
        // trailing blanks included.
        if (valueOf(line) == text) return;
        impl.setText(*index, line.text.substr(0, line.valueStart) + storedForm(text));
        impl.keepReadable(*this);
        return;
    }
    // After the last line of the section that is not blank, so blank lines
    // that separate it from the next section stay where they are.
    std::size_t insertAt = *header + 1;
    const std::size_t end = sectionEnd(impl.lines, *header);
    for (std::size_t i = *header + 1; i < end; ++i)
        if (impl.lines[i].kind != LineKind::Blank) insertAt = i + 1;
    impl.insertLine(insertAt, keyName + "=" + storedForm(text));
    impl.keepReadable(*this);
}

bool IniFile::removeKey(std::string_view section, std::string_view key) {
    Impl& impl = *m_impl;
    const auto header = impl.findSection(section);
    if (!header) return false;
    // Every copy of the key goes, so a duplicate further down cannot
    // reappear as the value once the first is deleted.
    bool removed = false;
    while (const auto index = impl.findKey(*header, key)) {
        impl.erase(*index, *index + 1);
        removed = true;
    }
    if (removed) m_impl->keepReadable(*this);
    return removed;
}

bool IniFile::removeSection(std::string_view section) {
    Impl& impl = *m_impl;
    bool removed = false;
    while (const auto header = impl.findSection(section)) {
        impl.erase(*header, sectionEnd(impl.lines, *header));
        removed = true;
    }
    if (removed) m_impl->keepReadable(*this);
    return removed;
}

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Line& line : m_impl->lines) {
        if (line.kind == LineKind::Section && seen.insert(lowered(line.name)).second) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const auto& lines = m_impl->lines;
    const auto header = m_impl->findSection(section);
    if (!header) return names;
    std::unordered_set<std::string> seen;
    const std::size_t end = sectionEnd(lines, *header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (lines[i].kind == LineKind::Key && seen.insert(lowered(lines[i].name)).second)
            names.push_back(lines[i].name);
    }
    return names;
}

IniEncoding IniFile::encoding() const { return m_impl->encoding; }
bool IniFile::hasUtf8Bom() const { return m_impl->utf8Bom; }

bool IniFile::hasByteOrderMark() const { return isUtf16(m_impl->encoding) ? m_impl->utf16Bom : m_impl->utf8Bom; }

void IniFile::setLegacyDefault(IniEncoding legacyDefault) {
    m_impl->codePageRule.fallback = legacyDefault;
    m_impl->keepReadable(*this);
}
const std::filesystem::path& IniFile::path() const { return m_impl->path; }

std::string IniFile::serialize() const {
    const Impl& impl = *m_impl;
    std::string out;
    if (isUtf16(impl.encoding)) {
        const bool big = impl.encoding == IniEncoding::Utf16Be;
        if (impl.utf16Bom) out += big ? kUtf16BeBom : kUtf16LeBom;
        out += big ? swappedPairs(impl.body()) : impl.body();
        out += impl.oddTail;
        return out;
    }
    if (impl.encoding == IniEncoding::Utf8 && impl.utf8Bom) out += kUtf8Bom;
    out += impl.body();
    return out;
}

bool IniFile::canBeSaved() const { return m_impl->undecodableLines.empty(); }

Result<void> IniFile::save() const {
    if (m_impl->path.empty()) return makeError(ErrorCode::Usage, "this INI document has no file to save to");
    return saveAs(m_impl->path);
}

Result<void> IniFile::saveAs(const std::filesystem::path& path) const {
    if (!m_impl->undecodableLines.empty()) {
        std::string numbers;
        for (const std::size_t line : m_impl->undecodableLines) {
            if (numbers.size() > 40) {
                numbers += ", ...";
                break;
            }
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
        }
        return makeError(ErrorCode::BadFormat,
                         path.string() + " was not changed: the new text needs a Unicode file, but line(s) " + numbers +
                             " hold bytes that are no text in the file's code page and would be lost in the "
                             "conversion. Correct or remove those lines, then save again.");
    }
    return writeFileAtomically(path, serialize());
}

std::string readProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                              std::string_view fallback) {
    auto file = IniFile::load(path);
    if (!file) return std::string(fallback);
    return file->read(section, key, fallback);
}

Result<void> writeProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                                std::string_view value) {
    auto file = IniFile::load(path);
    if (!file) return file.error();
    file->write(section, key, value);
    return file->save();
}

}  // namespace qx17
