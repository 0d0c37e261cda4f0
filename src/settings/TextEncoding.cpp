/*
 * Converts text between UTF-8, UTF-16LE and four legacy code pages. decodeUtf8At is the shared
 * validator, used both to check UTF-8 and to walk it while encoding UTF-16. Legacy conversion goes
 * through iconv, wrapped by Converter. Pure ASCII input skips iconv entirely. Decoding replaces
 * bad input with U+FFFD, while utf8ToLegacy gives nullopt when any character cannot be
 * represented.
 */
#include "settings/TextEncoding.h"

#include <iconv.h>
#include <cerrno>
#include <cstdint>

namespace qx17 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`; returns its length, or 0 when the
// bytes there are not a valid sequence (overlong forms and surrogates included).
std::size_t decodeUtf8At(std::string_view s, std::size_t pos, char32_t& out) {
    // Example: "é" is C3 A9; C3 & E0 is C0, so length 2 with c = 3, then c = (3 << 6) | 0x29 =
    // 0xE9.
    const auto b0 = static_cast<std::uint8_t>(s[pos]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t length;
    char32_t c;
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid.
    if (pos + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<std::uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 minimum), values past U+10FFFF
    // and surrogates.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    out = c;
    return length;
}

// The return after the switch covers a value outside the four enumerators.
const char* iconvName(LegacyCodePage codePage) {
    switch (codePage) {
        case LegacyCodePage::Gbk: return "CP936";
        case LegacyCodePage::Big5: return "CP950";
        case LegacyCodePage::Windows1251: return "CP1251";
        case LegacyCodePage::Windows1252: return "CP1252";
    }
    return "CP1252";
}

class Converter {
public:
    // iconv_open returns (iconv_t)-1 when the pair of encodings is unavailable; ok() tests for it
    // and the destructor closes only a real handle.
    Converter(const char* to, const char* from) : m_handle(::iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) ::iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`. On a sequence it cannot convert it calls
    // onBad(out) and skips `skip` input bytes; onBad returns false to give up.
    template <typename OnBad>
    bool convert(std::string_view in, std::string& out, std::size_t skip, OnBad onBad) {
        // iconv takes a non-const char** for its input but only reads through it.
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            // iconv advances the input and output pointers as it goes, so output made before an
            // error is appended too.
            const std::size_t rc = ::iconv(m_handle, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            // E2BIG only means the 4096-byte buffer is full; the loop goes on with an empty one.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: an unconvertible or cut-off sequence.
            if (!onBad(out)) return false;
            // The skip is clamped to the bytes left, so a cut-off sequence at the end cannot step
            // past it.
            const std::size_t step = skip < inLeft ? skip : inLeft;
            inPtr += step;
            inLeft -= step;
            ::iconv(m_handle, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        }
        return true;
    }

private:
    iconv_t m_handle;
};

}  // namespace

// Picks the 1- to 4-byte form by range: U+00E9 gives C3 A9 and U+1F600 gives F0 9F 98 80. The
// caller passes a code point no greater than U+10FFFF.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view bytes) {
    char32_t c;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = decodeUtf8At(bytes, pos, c);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// Example pair: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
std::string utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                     (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate left unpaired, high or low, becomes U+FFFD.
        appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    // An odd final byte cannot form a unit and adds one U+FFFD.
    if (bytes.size() % 2 != 0) appendUtf8(out, kReplacement);
    return out;
}

// Each invalid byte becomes one U+FFFD and the walk moves on by one byte.
std::string utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    auto appendUnit = [&out](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c;
        std::size_t length = decodeUtf8At(utf8, pos, c);
        if (length == 0) {
            c = kReplacement;
            length = 1;
        }
        pos += length;
        if (c >= 0x10000) {
            // Example: U+1F600 less 0x10000 is 0xF600; 0xF600 >> 10 is 0x3D, giving D83D, and
            // 0xF600 & 0x3FF is 0x200, giving DE00.
            appendUnit(0xD800 + ((c - 0x10000) >> 10));
            appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            appendUnit(c);
        }
    }
    return out;
}

namespace {
// Every code page here keeps ASCII as it is, so plain lines (most of any
// file) need no converter.
bool isAscii(std::string_view text) {
    for (char ch : text)
        if (static_cast<std::uint8_t>(ch) >= 0x80) return false;
    return true;
}
}  // namespace

std::string legacyToUtf8(std::string_view bytes, LegacyCodePage codePage) {
    // Also returns empty input as it is.
    if (isAscii(bytes)) return std::string(bytes);
    std::string out;
    Converter converter("UTF-8", iconvName(codePage));
    // Without a converter, bytes below 0x80 are kept and each other byte becomes one U+FFFD.
    if (!converter.ok()) {
        // No converter installed: keep ASCII, mark the rest.
        for (char ch : bytes)
            appendUtf8(out, static_cast<std::uint8_t>(ch) < 0x80 ? static_cast<char32_t>(ch) : kReplacement);
        return out;
    }
    // Each unconvertible sequence adds one U+FFFD and skips a single byte before iconv tries
    // again.
    converter.convert(bytes, out, 1, [](std::string& o) {
        appendUtf8(o, kReplacement);
        return true;
    });
    return out;
}

// Returns nothing rather than a partial text when a single character has no form in the code page.
std::optional<std::string> utf8ToLegacy(std::string_view utf8, LegacyCodePage codePage) {
    if (isAscii(utf8)) return std::string(utf8);
    std::string out;
    Converter converter(iconvName(codePage), "UTF-8");
    if (!converter.ok()) {
        // Without a converter only ASCII text could be returned unchanged.
        for (char ch : utf8)
            if (static_cast<std::uint8_t>(ch) >= 0x80) return std::nullopt;
        return std::string(utf8);
    }
    // The handler returns false, so conversion stops at the first unconvertible sequence.
    if (!converter.convert(utf8, out, 1, [](std::string&) { return false; })) return std::nullopt;
    return out;
}

}  // namespace qx17
