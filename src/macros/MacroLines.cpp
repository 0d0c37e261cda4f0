/*
 * Builds and reads the text lines of a macro and provides the UTF-8 helpers the other macro code
 * uses. decodeAt walks UTF-8 one character at a time. The UTF-16 length and prefix counts use it,
 * and so does the case-insensitive name comparison, which runs each character through foldCase.
 * Event and delay lines are told apart only by the marker and suffix strings from the header.
 */
#include "macros/MacroLines.h"

#include "common/NumberConversion.h"

namespace qx17 {

namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;  // bytes used
};

// One character of UTF-8. A byte that does not start a valid sequence becomes
// a lone low surrogate of its own (never folded, never equal to a real
// character), so damaged text still walks forward one byte at a time.
Decoded decodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t cp = 0;
    // A bad lead byte, a sequence cut off by the end of the text and a bad continuation byte all
    // yield this: byte 0xFF becomes U+DCFF, length 1.
    const Decoded invalid{char32_t{0xDC00} + lead, 1};
    if (lead < 0x80) return {lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else
        return invalid;
    if (pos + length > text.size()) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return invalid;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    return {cp, length};
}

char32_t foldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c < 0x80) return c;
    // Latin-1 capitals except U+00D7, the multiplication sign; U+00C9 becomes U+00E9.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // In these Latin Extended-A ranges each capital is even and its small letter is the next odd
    // code point. In the ranges on the next line each capital is odd.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    // U+0400..U+040F fold to U+0450..U+045F, and the basic Cyrillic capitals U+0410..U+042F fold
    // to U+0430..U+044F.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) return c | 1;
    return c;
}

}  // namespace

std::string pressLine(std::string_view keyName) {
    std::string line{keyName};
    line += kPressMarker;
    return line;
}

std::string releaseLine(std::string_view keyName) {
    std::string line{keyName};
    line += kReleaseMarker;
    return line;
}

bool isDelayLine(std::string_view line) { return line.find("ms") != std::string_view::npos; }

// "50 ms" loses " ms" and is read as 50.
std::int32_t delayOfLine(std::string_view line) { return leadingNumber(removeAll(line, kDelaySuffix)); }

EventLine parseEventLine(std::string_view line) {
    // The press marker is checked first, so a line holding both markers counts as a press.
    if (line.find(kPressMarker) != std::string_view::npos) return {LineEvent::Press, removeAll(line, kPressMarker)};
    if (line.find(kReleaseMarker) != std::string_view::npos)
        return {LineEvent::Release, removeAll(line, kReleaseMarker)};
    return {};
}

std::string removeAll(std::string_view text, std::string_view part) { return replaceAll(text, part, {}); }

std::string replaceAll(std::string_view text, std::string_view part, std::string_view with) {
    std::string result;
    // An empty part would be found at pos again and again without moving on, so the text comes
    // back unchanged.
    if (part.empty()) return std::string{text};
    std::size_t pos = 0;
    while (true) {
        const std::size_t found = text.find(part, pos);
        if (found == std::string_view::npos) break;
        result.append(text.substr(pos, found - pos));
        result.append(with);
        // Matches do not overlap: replacing "aa" in "aaa" replaces once and leaves "a".
        pos = found + part.size();
    }
    result.append(text.substr(pos));
    return result;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = decodeAt(utf8, pos);
        // "é" followed by U+1F600 counts 1 + 2 = 3 units.
        units += d.codePoint > 0xFFFF ? 2 : 1;
        pos += d.length;
    }
    return units;
}

std::string_view utf16Prefix(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Decoded d = decodeAt(utf8, pos);
        const std::size_t width = d.codePoint > 0xFFFF ? 2 : 1;
        // A character that would overrun maxUnits ends the prefix: "a" followed by U+1F600 with
        // maxUnits 2 gives "a".
        if (units + width > maxUnits) break;
        units += width;
        pos += d.length;
    }
    return utf8.substr(0, pos);
}

bool sameMacroName(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const Decoded da = decodeAt(a, i);
        const Decoded db = decodeAt(b, j);
        if (foldCase(da.codePoint) != foldCase(db.codePoint)) return false;
        i += da.length;
        j += db.length;
    }
    // Both names must run out together, so a name that is a prefix of the other is not the same
    // name.
    return i == a.size() && j == b.size();
}

}  // namespace qx17
