#include "macros/RecordIniScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "common/NumberConversion.h"
#include "macros/MacroLines.h"

namespace qx17 {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// `lower` is already in lower case.
bool sameName(std::string_view name, std::string_view lower) {
    if (name.size() != lower.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lowerAscii(name[i]) != lower[i]) return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// One line of the text at a time, without its line feed.
class Lines {
public:
    Lines(std::string_view text, std::size_t begin, std::size_t end) : m_text(text), m_pos(begin), m_end(end) {}
    // False at the end; `start` is where the line begins in the text.
    bool next(std::string_view& line, std::size_t& start) {
        if (m_pos >= m_end) return false;
        start = m_pos;
        const void* nl = std::memchr(m_text.data() + m_pos, '\n', m_end - m_pos);
        const std::size_t stop = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - m_text.data()) : m_end;
        line = m_text.substr(m_pos, stop - m_pos);
        m_pos = nl ? stop + 1 : m_end;
        return true;
    }
    std::size_t position() const { return m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos;
    std::size_t m_end;
};

// The name of a section header line ("[name]" with blanks around and
// anything after the bracket), or nullopt for any other line.
std::optional<std::string_view> headerName(std::string_view line) {
    std::size_t b = 0;
    while (b < line.size() && isBlank(line[b])) ++b;
    if (b == line.size() || line[b] != '[') return std::nullopt;
    std::size_t e = line.size();
    while (e > b && isBlank(line[e - 1])) --e;
    const std::size_t close = line.find(']', b + 1);
    if (close == std::string_view::npos || close >= e) return std::nullopt;
    return trimmed(line.substr(b + 1, close - b - 1));
}

// A key line's name and its value (trimmed, not yet unquoted); false for
// blank, comment, header and other lines.
bool keyLine(std::string_view line, std::string_view& name, std::string_view& value) {
    std::size_t b = 0;
    while (b < line.size() && isBlank(line[b])) ++b;
    if (b == line.size() || line[b] == ';' || line[b] == '[') return false;
    std::size_t e = line.size();
    while (e > b && isBlank(line[e - 1])) --e;
    const std::size_t eq = line.find('=', b);
    if (eq == std::string_view::npos || eq >= e) return false;
    name = trimmed(line.substr(b, eq - b));
    std::size_t vs = eq + 1;
    while (vs < e && isBlank(line[vs])) ++vs;
    value = line.substr(vs, e - vs);
    return true;
}

// Without one pair of enclosing double or single quotes, as the profile
// functions return a value.
std::string_view unquoted(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// n for a key named "Item<n>" exactly as the store writes it (any letter
// case, decimal digits without a leading zero).
std::optional<std::size_t> itemIndex(std::string_view name) {
    constexpr std::string_view kItem = "item";
    if (name.size() <= kItem.size() || name.size() > kItem.size() + 18) return std::nullopt;
    if (!sameName(name.substr(0, kItem.size()), kItem)) return std::nullopt;
    const std::string_view digits = name.substr(kItem.size());
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    std::size_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

}  // namespace

RecordIniScan::RecordIniScan(std::string text) : m_text(std::move(text)) {
    const std::string_view all(m_text);
    Lines lines(all, 0, all.size());
    std::string_view line;
    std::size_t start = 0;
    constexpr std::size_t kNone = SIZE_MAX;
    std::size_t open = kNone;  // the section whose lines are being passed
    while (lines.next(line, start)) {
        const auto name = headerName(line);
        if (!name) continue;
        if (open != kNone) m_sections[open].bodyEnd = start;
        open = kNone;
        // The first of duplicate sections wins; the keys of later ones are never found.
        if (m_byName.emplace(lowered(*name), m_names.size()).second) {
            open = m_names.size();
            m_names.emplace_back(*name);
            m_sections.push_back({lines.position(), all.size()});
        }
    }
}

std::optional<RecordIniScan::Macro> RecordIniScan::macro(std::string_view name, bool withLines,
                                                         std::size_t valueLimit) const {
    const auto found = m_byName.find(lowered(name));
    if (found == m_byName.end()) return std::nullopt;
    const Section& section = m_sections[found->second];

    std::optional<std::string_view> loop;
    std::optional<std::string_view> count;
    // Items by number: an index beyond the section's length in bytes can
    // never be below the count of its keys, so it is only counted as a key.
    const std::size_t indexLimit = section.bodyEnd - section.bodyBegin;
    std::vector<std::string_view> items;
    std::vector<bool> haveItem;
    std::unordered_set<std::string> otherKeys;
    std::size_t distinctKeys = 0;

    Lines lines(m_text, section.bodyBegin, section.bodyEnd);
    std::string_view line;
    std::size_t start = 0;
    std::string_view key;
    std::string_view value;
    while (lines.next(line, start)) {
        if (!keyLine(line, key, value)) continue;
        // The first of duplicate keys wins.
        if (sameName(key, "macrolooptimes")) {
            if (!loop) {
                loop = value;
                ++distinctKeys;
            }
        } else if (sameName(key, "itemcount")) {
            if (!count) {
                count = value;
                ++distinctKeys;
            }
        } else if (withLines) {
            const auto index = itemIndex(key);
            if (index && *index < indexLimit) {
                if (*index >= items.size()) {
                    items.resize(*index + 1);
                    haveItem.resize(*index + 1);
                }
                if (!haveItem[*index]) {
                    haveItem[*index] = true;
                    items[*index] = value;
                    ++distinctKeys;
                }
            } else if (otherKeys.insert(lowered(key)).second) {
                ++distinctKeys;
            }
        }
    }

    const auto clipped = [valueLimit](std::string_view v) { return std::string{utf16Prefix(unquoted(v), valueLimit)}; };
    Macro macro;
    if (loop) macro.loopText = clipped(*loop);
    if (count) macro.itemCount = leadingNumber(clipped(*count));
    if (withLines && macro.itemCount > 0) {
        const std::size_t n = std::min(static_cast<std::size_t>(macro.itemCount), distinctKeys);
        macro.lines.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i >= items.size() || !haveItem[i]) {
                macro.lines.emplace_back();
                continue;
            }
            macro.lines.push_back(clipped(items[i]));
            if (macro.lines.back().size() != unquoted(items[i]).size()) macro.cutLines.push_back(i);
        }
    }
    return macro;
}

}  // namespace qx17
