#pragma once
// record.ini read for the macros in one pass, without building an INI
// document: the section names on construction, then the keys of one section
// in a single walk over its lines. Reads exactly what IniFile reads (the same
// line kinds, trimming and quotes, names without regard to the case of ASCII
// letters, the first of duplicate sections and keys), at a fraction of the
// memory: only the text itself and where each section's lines are.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qx17 {

class RecordIniScan {
public:
    // `text` is the file's text in UTF-8 (IniFile::loadText).
    explicit RecordIniScan(std::string text);

    // File order, the first of duplicate names.
    const std::vector<std::string>& sectionNames() const { return m_names; }

    // The keys of one macro section, values as the profile functions give
    // them, each cut to `valueLimit` 16-bit characters.
    struct Macro {
        std::string loopText;               // "MacroLoopTimes", empty when absent
        std::int32_t itemCount = 0;         // "ItemCount" converted, 0 when absent
        std::vector<std::string> lines;     // Item0 .. Item(n-1), a missing key as ""
        std::vector<std::size_t> cutLines;  // indexes of lines longer than `valueLimit`
    };
    // n is "ItemCount", cut to the number of distinct keys the section holds
    // (a damaged count cannot make up millions of empty lines). nullopt when
    // there is no such section. Lines are only gathered when `withLines`.
    std::optional<Macro> macro(std::string_view name, bool withLines, std::size_t valueLimit) const;

private:
    struct Section {
        std::size_t bodyBegin;  // the line after the header
        std::size_t bodyEnd;    // the next header, or the end of the text
    };

    std::string m_text;
    std::vector<std::string> m_names;
    std::vector<Section> m_sections;                        // parallel to m_names
    std::unordered_map<std::string, std::size_t> m_byName;  // lowered name -> index
};

}  // namespace qx17
