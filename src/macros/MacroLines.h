#pragma once
// The text forms of a macro's lines and the few text rules shared by the
// store, the image builder, the recorder and the editor. Lines are kept as the
// user sees them: "A   Dn", "A   Up" (three blanks before the marker) and
// "50 ms".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx17 {

inline constexpr std::string_view kPressMarker = "   Dn";
inline constexpr std::string_view kReleaseMarker = "   Up";
inline constexpr std::string_view kDelaySuffix = " ms";
inline constexpr std::string_view kRecordedDelayLine = "50 ms";

std::string pressLine(std::string_view keyName);
std::string releaseLine(std::string_view keyName);

// The editor's rule: any line that contains "ms" is a delay line.
bool isDelayLine(std::string_view line);

// The delay a line stands for: every " ms" removed, the rest read as a number.
std::int32_t delayOfLine(std::string_view line);

enum class LineEvent { None, Press, Release };

struct EventLine {
    LineEvent kind = LineEvent::None;
    std::string keyName;  // the line with every occurrence of its marker removed
};

// The image builder's rule: a line holding "   Dn" anywhere is a press,
// otherwise one holding "   Up" is a release, anything else is no event.
EventLine parseEventLine(std::string_view line);

std::string removeAll(std::string_view text, std::string_view part);
std::string replaceAll(std::string_view text, std::string_view part, std::string_view with);

// Lengths as the 16-bit characters that the stored file's original platform
// counts: one per character, two for characters beyond U+FFFF. Bytes that are
// not valid UTF-8 count one each.
std::size_t utf16Length(std::string_view utf8);
// The longest prefix of at most maxUnits such characters, never cutting one.
std::string_view utf16Prefix(std::string_view utf8, std::size_t maxUnits);

// Macro names are the same name when they differ only in letter case
// (Latin, Greek and Cyrillic letters are folded).
bool sameMacroName(std::string_view a, std::string_view b);

}  // namespace qx17
