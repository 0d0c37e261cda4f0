#pragma once
// Conversions between UTF-8 (the program's in-memory text) and the encodings
// INI files come in: UTF-16LE and the legacy Windows code pages. Decoding is
// lenient (a byte sequence that makes no sense becomes U+FFFD) so a damaged
// file still reads; encoding to a code page reports text it cannot hold.

#include <optional>
#include <string>
#include <string_view>

namespace qx17 {

enum class LegacyCodePage {
    Gbk,   // Windows code page 936
    Big5,  // Windows code page 950
    Windows1251,
    Windows1252,
};

bool isValidUtf8(std::string_view bytes);
// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16LE bytes (no BOM) to UTF-8; unpaired surrogates and an odd last byte become U+FFFD.
std::string utf16LeToUtf8(std::string_view bytes);
// UTF-8 to UTF-16LE bytes (no BOM); invalid UTF-8 bytes become U+FFFD.
std::string utf8ToUtf16Le(std::string_view utf8);

std::string legacyToUtf8(std::string_view bytes, LegacyCodePage codePage);
// nullopt when some character has no form in the code page.
std::optional<std::string> utf8ToLegacy(std::string_view utf8, LegacyCodePage codePage);

}  // namespace qx17
