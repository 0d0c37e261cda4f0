// The INI engine: any bytes parse; a rewrite of an untouched document gives
// the file back byte for byte; after edits, what is written reads back the
// same after a save and a fresh parse, in whatever encoding the file ends up.

#include "FuzzSupport.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"

#include <map>
#include <vector>

namespace {

using qx17::IniCodePage;
using qx17::IniEncoding;
using qx17::IniFile;
using qx17::labelFileCodePage;

// Every section with every key and value, in file order.
using Snapshot = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

Snapshot snapshot(const IniFile& ini) {
    Snapshot out;
    for (const auto& section : ini.sectionNames()) {
        std::vector<std::pair<std::string, std::string>> keys;
        for (const auto& key : ini.keyNames(section)) keys.emplace_back(key, ini.read(section, key));
        out.emplace_back(section, std::move(keys));
    }
    return out;
}

constexpr IniEncoding kEncodings[] = {IniEncoding::Utf8, IniEncoding::Utf16Le,     IniEncoding::Gbk,
                                      IniEncoding::Big5, IniEncoding::Windows1251, IniEncoding::Windows1252};
constexpr std::string_view kSectionNames[] = {"Skins", "Setting-EN", "Setting-CHS", "macro1"};
constexpr std::string_view kKeyNames[] = {"Lan", "Path", "Item1", "ItemCount"};

// A value the profile functions give back as written: no blanks at either
// end and no enclosing quotes.
bool readsBackAsWritten(const std::string& value) {
    if (value.empty()) return true;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(value.front()) || blank(value.back())) return false;
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qx17::fuzz::InputReader in(data, size);
    // str.ini's rule: the code page of its own language, else the fallback.
    const IniCodePage legacy = labelFileCodePage(kEncodings[in.below(6)]);
    const std::size_t editBytes = in.below(64);
    const std::string edits = in.bytes(editBytes);
    const std::string file = in.rest();

    IniFile ini = IniFile::parse(file, legacy);
    const Snapshot first = snapshot(ini);

    // Untouched, the rewrite is the file itself (a UTF-16 file's odd last
    // byte included).
    const std::string rewritten = ini.serialize();
    FUZZ_CHECK(rewritten == file);
    FUZZ_CHECK(snapshot(IniFile::parse(rewritten, legacy)) == first);

    // Edits chosen by the fuzzer, each checked at once.
    qx17::fuzz::InputReader ops(reinterpret_cast<const std::uint8_t*>(edits.data()), edits.size());
    while (!ops.empty()) {
        const std::uint8_t op = ops.byte();
        const std::string section =
            op & 0x10 ? ops.name(8) : std::string(kSectionNames[ops.below(std::size(kSectionNames))]);
        const std::string key = op & 0x20 ? ops.name(8) : std::string(kKeyNames[ops.below(std::size(kKeyNames))]);
        switch (op % 4) {
            case 0:
            case 1: {
                const std::string value = ops.text(12);
                ini.write(section, key, value);
                if (readsBackAsWritten(value)) FUZZ_CHECK(ini.read(section, key) == value);
                break;
            }
            case 2:
                ini.removeKey(section, key);
                FUZZ_CHECK(!ini.value(section, key));
                break;
            case 3:
                ini.removeSection(section);
                FUZZ_CHECK(!ini.value(section, key));
                break;
        }
    }
    // A conversion that would lose undecodable bytes is refused: nothing is saved.
    if (!ini.canBeSaved()) return 0;
    // Whatever the edits did, a save and a fresh read give the same document.
    const Snapshot edited = snapshot(ini);
    FUZZ_CHECK(snapshot(IniFile::parse(ini.serialize(), legacy)) == edited);
    return 0;
}
