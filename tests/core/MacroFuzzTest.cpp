// Random and damaged record.ini files through the store and the image
// builder: nothing may crash, and a rebuild may only write the slots of the
// macros it lists. Meant to run under the address and undefined-behaviour
// sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "macros/MacroImageBuilder.h"
#include "support/RecordIni.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

// Builds record.ini text from a seeded Mersenne Twister, so one seed always yields the same
// sequence of files. Section names, keys and values mix well-formed macro lines with edge cases
// and raw bytes.
class RandomRecordIni {
public:
    explicit RandomRecordIni(std::uint32_t seed) : m_random(seed) {}

    // About one call in ten returns unstructured bytes. The rest hold 0 to 19 sections with 0 to
    // 11 key lines each, so empty files and sections without keys also occur.
    std::string next() {
        if (pick(10) == 0) return garbage();
        std::string text;
        const int sections = pick(20);
        for (int s = 0; s < sections; ++s) {
            text += "[" + name() + "]" + newline();
            const int keys = pick(12);
            for (int k = 0; k < keys; ++k) text += key() + "=" + value() + newline();
        }
        return text;
    }

private:
    // Gives a value in 0..bound-1; every caller passes a bound of at least 1.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    // Mixes CRLF and LF endings line by line within one file.
    std::string newline() { return pick(2) ? "\r\n" : "\n"; }

    std::string name() {
        static const char* const kNames[] = {"Jump", "jump", "", "M", "Макрос", "宏一", "a]b", "x y", "😀"};
        switch (pick(4)) {
            // Gives up to 299 copies of one letter from 'a' to 'z'; a count of 0 gives an empty
            // name.
            case 0: return std::string(static_cast<std::size_t>(pick(300)), static_cast<char>('a' + pick(26)));
            case 1: return randomBytes(pick(40));
            default: return kNames[pick(std::size(kNames))];
        }
    }

    std::string key() {
        static const char* const kKeys[] = {"MacroLoopTimes", "ItemCount", "itemcount", "Item0", "Item1", "Item2"};
        if (pick(3) == 0) return "Item" + std::to_string(pick(200));
        return kKeys[pick(std::size(kKeys))];
    }

    std::string value() {
        static const char* const kValues[] = {"A   Dn",     "A   Up",        "50 ms",      "2345 ms",        "-1270 ms",
                                              "1271 ms",    "L-Button   Dn", "   Dn   Up", "99999999999999", "-5",
                                              "0",          "70000",         "abc",        "12xy",           "",
                                              "Num 0   Up", "Ж   Dn"};
        switch (pick(5)) {
            // m_random() yields 0..2^32-1, so subtracting 2^31 spreads values over the whole int32
            // range; 0 becomes -2147483648.
            case 0: return std::to_string(static_cast<std::int64_t>(m_random()) - (1LL << 31));
            // Values of up to 1099 raw bytes let some rounds run past the read limit that the
            // checks at the end of each round rely on.
            case 1: return randomBytes(pick(1100));
            default: return kValues[pick(std::size(kValues))];
        }
    }

    // Drops CR, LF and NUL so the bytes cannot end the line early; the result can therefore be
    // shorter than length.
    std::string randomBytes(int length) {
        std::string bytes;
        for (int i = 0; i < length; ++i) {
            const char c = static_cast<char>(pick(256));
            if (c != '\n' && c != '\r' && c != '\0') bytes += c;
        }
        return bytes;
    }

    // Unlike randomBytes, this keeps line breaks and NULs and gives up to 2999 bytes before the
    // optional two-byte prefix.
    std::string garbage() {
        std::string bytes(static_cast<std::size_t>(pick(3000)), '\0');
        for (char& c : bytes) c = static_cast<char>(pick(256));
        if (pick(2)) bytes.insert(0, "\xFF\xFE");  // looks like UTF-16
        return bytes;
    }

    std::mt19937 m_random;
};

// Reads in binary mode so the comparison sees the exact bytes, CR characters included.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MacroFuzz, RandomFilesNeverCrashOrWriteOutsideTheirSlots) {
    test::TempDir dir;
    MacroStore store{dir / "record.ini"};
    // The fixed seed makes every run produce the same 400 files, so a failing round can be
    // replayed.
    RandomRecordIni files{20261212};

    for (int round = 0; round < 400; ++round) {
        test::writeTextFile(store.path(), files.next());

        SettingsRecord record = zeroRecord();
        // Filling every byte with 0xA5 makes any byte the rebuild writes, even a zero, differ from
        // the copy in before.
        std::fill(record.bytes(), record.bytes() + kSettingsRecordSize, std::uint8_t{0xA5});
        const SettingsRecord before = record;
        const MacroRebuildReport report = MacroImageBuilder::rebuildAll(store, record);

        // builtEnd is computed from slotsBuilt, so slotsBuilt must not exceed the slot count or
        // the checked range would reach past the macro area.
        ASSERT_LE(report.slotsBuilt, kMacroSlots) << "round " << round;
        const std::uint8_t* macroStart = record.macroImage(0);
        const std::uint8_t* builtEnd = record.macroImage(0) + report.slotsBuilt * kMacroImageSize;
        // Everything in front of slot 0 must be unchanged; the compared length is slot 0's offset
        // in the record.
        ASSERT_TRUE(std::equal(before.bytes(), before.bytes() + (macroStart - record.bytes()), record.bytes()))
            << "round " << round;
        // Bytes from the end of the last built slot to the end of the record must match too, so
        // slots past slotsBuilt keep their 0xA5.
        const std::size_t keptFrom = static_cast<std::size_t>(builtEnd - record.bytes());
        ASSERT_TRUE(
            std::equal(before.bytes() + keptFrom, before.bytes() + kSettingsRecordSize, record.bytes() + keptFrom))
            << "round " << round;

        const std::vector<std::string> names = store.listMacros();
        for (const std::string& name : names) {
            const std::vector<std::string> lines = store.readLines(name);
            // Reads of random files stay bounded: at most 200 lines per macro. Line length is
            // checked in bytes against four times MacroStore::kValueLimit, since one character can
            // take several bytes.
            ASSERT_LE(lines.size(), 200u) << "round " << round;
            for (const std::string& line : lines) ASSERT_LE(line.size(), 4 * MacroStore::kValueLimit);
        }
        if (!names.empty() && round % 4 == 0) {
            // Saving a listed macro again keeps all of its lines.
            const std::string& name = names.front();
            const std::vector<std::string> lines = store.readLines(name);
            // A save is refused only where the file would have to become
            // Unicode while it holds bytes its code page cannot read; then
            // the file stays as it was.
            const std::string file = readAll(store.path());
            // Rewrites the macro with its own loop text and lines. A refusal leads to the
            // byte-for-byte comparison with the file read before.
            if (!store.saveMacro(name, store.readLoopText(name), lines)) {
                ASSERT_EQ(readAll(store.path()), file) << "round " << round;
                // A refused save leaves nothing new to delete, so the round ends here.
                continue;
            }
            ASSERT_EQ(store.readLines(name).size(), lines.size()) << "round " << round;
            // Deleting the macro that was just saved must succeed; the next round overwrites the
            // file anyway.
            ASSERT_TRUE(store.deleteMacro(name)) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace qx17
