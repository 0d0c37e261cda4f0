#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/NumberConversion.h"
#include "macros/MacroLines.h"
#include "macros/MacroStore.h"
#include "settings/IniFile.h"
#include "settings/TextEncoding.h"
#include "support/RecordIni.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

using test::macroSection;
using test::readTextFile;
using test::writeTextFile;
using Lines = std::vector<std::string>;

const Lines kJumpLines{"A   Dn", "50 ms", "A   Up"};

class MacroStoreTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
    MacroStore m_store{m_dir / "record.ini"};
};

TEST_F(MacroStoreTest, MissingFileHasNoMacros) {
    EXPECT_FALSE(m_store.fileExists());
    EXPECT_TRUE(m_store.listMacros().empty());
    EXPECT_FALSE(m_store.readAllMacros().has_value());
    EXPECT_EQ(m_store.readLoopText("Jump"), "");
    EXPECT_TRUE(m_store.readLines("Jump").empty());
}

TEST_F(MacroStoreTest, SavedMacroIsWrittenKeyByKeyAndReadsBack) {
    ASSERT_TRUE(m_store.saveMacro("Jump", "1", kJumpLines));

    const std::string text = readTextFile(m_store.path());
    const auto at = [&](std::string_view part) { return text.find(part); };
    ASSERT_NE(at("[Jump]"), std::string::npos);
    EXPECT_LT(at("[Jump]"), at("MacroLoopTimes=1"));
    EXPECT_LT(at("MacroLoopTimes=1"), at("ItemCount=3"));
    EXPECT_LT(at("ItemCount=3"), at("Item0=A   Dn"));
    EXPECT_LT(at("Item0=A   Dn"), at("Item1=50 ms"));
    EXPECT_LT(at("Item1=50 ms"), at("Item2=A   Up"));

    EXPECT_EQ(m_store.listMacros(), Lines{"Jump"});
    EXPECT_EQ(m_store.readLoopText("jump"), "1");  // names match in any letter case
    EXPECT_EQ(m_store.readLines("JUMP"), kJumpLines);
}

TEST_F(MacroStoreTest, SavingMovesTheMacroToTheEnd) {
    writeTextFile(m_store.path(), macroSection("A", "1", {"A   Dn"}) + macroSection("B", "2", {"B   Dn"}) +
                                      macroSection("C", "3", {"C   Dn"}));
    ASSERT_TRUE(m_store.saveMacro("a", "4", {"X   Dn", "50 ms", "X   Up"}));

    const Lines names = m_store.listMacros();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "B");
    EXPECT_EQ(names[1], "C");
    EXPECT_TRUE(names[2] == "a" || names[2] == "A");
    EXPECT_EQ(m_store.readLoopText("A"), "4");
    EXPECT_EQ(m_store.readLines("A"), (Lines{"X   Dn", "50 ms", "X   Up"}));
    EXPECT_EQ(m_store.readLines("B"), Lines{"B   Dn"});
}

TEST_F(MacroStoreTest, SavingFewerLinesLeavesNoOldItems) {
    ASSERT_TRUE(m_store.saveMacro("M", "1", {"A   Dn", "50 ms", "A   Up", "50 ms", "B   Dn"}));
    ASSERT_TRUE(m_store.saveMacro("M", "1", {"C   Dn"}));
    EXPECT_EQ(readTextFile(m_store.path()).find("Item4"), std::string::npos);
    EXPECT_EQ(m_store.readLines("M"), Lines{"C   Dn"});
}

TEST_F(MacroStoreTest, LoopCountWriteKeepsOtherKeysOrCreatesTheSection) {
    writeTextFile(m_store.path(), macroSection("Jump", "1", kJumpLines));
    ASSERT_TRUE(m_store.writeLoopCount("Jump", 7));
    EXPECT_EQ(m_store.readLoopText("Jump"), "7");
    EXPECT_EQ(m_store.readLines("Jump"), kJumpLines);

    // A new macro's loop count is written before the macro itself: a section
    // with the loop count alone is a macro without lines.
    ASSERT_TRUE(m_store.writeLoopCount("Fresh", 3));
    EXPECT_EQ(m_store.listMacros(), (Lines{"Jump", "Fresh"}));
    EXPECT_EQ(m_store.readItemCount("Fresh"), 0);
    EXPECT_TRUE(m_store.readLines("Fresh").empty());
}

TEST_F(MacroStoreTest, DeleteRemovesOnlyThatSection) {
    writeTextFile(m_store.path(), macroSection("A", "1", {"A   Dn"}) + macroSection("B", "2", {"B   Dn"}));
    ASSERT_TRUE(m_store.deleteMacro("a"));
    EXPECT_EQ(m_store.listMacros(), Lines{"B"});
    EXPECT_TRUE(m_store.deleteMacro("Nothing"));
    EXPECT_EQ(m_store.listMacros(), Lines{"B"});
}

TEST_F(MacroStoreTest, DamagedItemCountReadsWhatIsThere) {
    writeTextFile(m_store.path(),
                  "[Few]\nItemCount=3\nItem0=A   Dn\nItem2=A   Up\n"
                  "[Huge]\nItemCount=2000000000\nItem0=A   Dn\n"
                  "[Negative]\nItemCount=-4\nItem0=A   Dn\n"
                  "[Text]\nItemCount=2x\nItem0=A   Dn\nItem1=50 ms\nItem2=A   Up\n");
    EXPECT_EQ(m_store.readLines("Few"), (Lines{"A   Dn", "", "A   Up"}));  // a missing key is an empty line
    EXPECT_LE(m_store.readLines("Huge").size(), 2u);
    EXPECT_EQ(m_store.readLines("Huge").at(0), "A   Dn");
    EXPECT_TRUE(m_store.readLines("Negative").empty());
    EXPECT_EQ(m_store.readLines("Text"), (Lines{"A   Dn", "50 ms"}));
}

// A line longer than the program reads is cut when read, but never without
// a word: the store names it, and refuses to write one.
TEST_F(MacroStoreTest, LinesLongerThanTheValueBufferAreReportedAndNotWritten) {
    const std::string longLine(1500, 'x');
    writeTextFile(m_store.path(), macroSection("Long", "1", {"A   Dn", longLine}));
    EXPECT_EQ(m_store.readLines("Long").at(1), std::string(MacroStore::kValueLimit, 'x'));
    const Lines problems = m_store.problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("[Long] holds lines longer than 1023 characters (Item1)"), std::string::npos)
        << problems[0];

    const std::string before = readTextFile(m_store.path());
    const auto saved = m_store.saveMacro("Other", "1", {"A   Dn", std::string(1024, 'y')});
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().message.find("line 2 of the macro \"Other\" is longer than 1023"), std::string::npos);
    EXPECT_EQ(readTextFile(m_store.path()), before);
    EXPECT_TRUE(m_store.saveMacro("Other", "1", {std::string(1023, 'y')}));
}

std::string turnedRound(std::string utf16) {
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) std::swap(utf16[i], utf16[i + 1]);
    return utf16;
}

// record.ini in every form a user may have it, with macro names in the
// script of each interface language: read in the code page of the language
// that str.ini names, edited, saved in the encoding it came in, read again.
TEST(MacroStoreEncodings, EveryLanguageAndEncodingRoundTrips) {
    struct Language {
        const char* code;
        const char* name;    // a macro name in its script, UTF-8
        const char* second;  // the name of a macro added by the edit
        IniEncoding codePage;
    };
    const Language languages[] = {
        {"EN", "Caf\xC3\xA9 Saut", "R\xC3\xA9p\xC3\xA9ter", IniEncoding::Windows1252},
        {"CHS", "\xE8\xB7\xB3\xE8\xB7\x83", "\xE8\xBF\x9E\xE5\x8F\x91", IniEncoding::Gbk},   // 跳跃, 连发
        {"CHT", "\xE8\xB7\xB3\xE8\xBA\x8D", "\xE9\x80\xA3\xE7\x99\xBC", IniEncoding::Big5},  // 跳躍, 連發
        {"RUS", "\xD0\x9F\xD1\x80\xD1\x8B\xD0\xB6\xD0\xBE\xD0\xBA", "\xD0\x9E\xD0\xB3\xD0\xBE\xD0\xBD\xD1\x8C",
         IniEncoding::Windows1251},  // Прыжок, Огонь
    };
    enum class Form { CodePage, Utf8, Utf8Bom, Utf16LeBom, Utf16LeBare, Utf16BeBom, Utf16BeBare };
    const struct {
        Form form;
        const char* what;
    } forms[] = {{Form::CodePage, "code page"},        {Form::Utf8, "UTF-8"},
                 {Form::Utf8Bom, "UTF-8 with BOM"},    {Form::Utf16LeBom, "UTF-16LE"},
                 {Form::Utf16LeBare, "UTF-16LE bare"}, {Form::Utf16BeBom, "UTF-16BE"},
                 {Form::Utf16BeBare, "UTF-16BE bare"}};
    const Lines lines{"A   Dn", "50 ms", "A   Up"};
    for (const Language& language : languages) {
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(language.code) + ", " + form.what);
            test::TempDir dir;
            writeTextFile(dir / "str.ini", std::string("[Skins]\r\nLan=") + language.code + "\r\n");
            const std::string text = macroSection(language.name, "3", lines);
            std::string bytes;
            IniEncoding encoding = IniEncoding::Utf8;
            switch (form.form) {
                case Form::CodePage:
                    bytes = *utf8ToLegacy(text, language.codePage == IniEncoding::Gbk    ? LegacyCodePage::Gbk
                                                : language.codePage == IniEncoding::Big5 ? LegacyCodePage::Big5
                                                : language.codePage == IniEncoding::Windows1251
                                                    ? LegacyCodePage::Windows1251
                                                    : LegacyCodePage::Windows1252);
                    encoding = language.codePage;
                    break;
                case Form::Utf8: bytes = text; break;
                case Form::Utf8Bom: bytes = "\xEF\xBB\xBF" + text; break;
                case Form::Utf16LeBom:
                    bytes = "\xFF\xFE" + utf8ToUtf16Le(text);
                    encoding = IniEncoding::Utf16Le;
                    break;
                case Form::Utf16LeBare:
                    bytes = utf8ToUtf16Le(text);
                    encoding = IniEncoding::Utf16Le;
                    break;
                case Form::Utf16BeBom:
                    bytes = turnedRound("\xFF\xFE" + utf8ToUtf16Le(text));
                    encoding = IniEncoding::Utf16Be;
                    break;
                case Form::Utf16BeBare:
                    bytes = turnedRound(utf8ToUtf16Le(text));
                    encoding = IniEncoding::Utf16Be;
                    break;
            }
            writeTextFile(dir / "record.ini", bytes);

            MacroStore store(dir / "record.ini");
            EXPECT_EQ(store.legacyCodePage(), language.codePage);
            ASSERT_EQ(store.listMacros(), Lines{language.name});
            EXPECT_EQ(store.readLines(language.name), lines);

            ASSERT_TRUE(store.saveMacro(language.second, "2", {"B   Dn"}));
            ASSERT_TRUE(store.writeLoopCount(language.name, 7));
            auto reread = store.load();
            ASSERT_TRUE(reread);
            EXPECT_EQ(reread->encoding(), encoding);
            EXPECT_EQ(reread->hasByteOrderMark(),
                      form.form == Form::Utf8Bom || form.form == Form::Utf16LeBom || form.form == Form::Utf16BeBom);
            EXPECT_EQ(store.listMacros(), (Lines{language.name, language.second}));
            EXPECT_EQ(store.readLines(language.name), lines);
            EXPECT_EQ(store.readLoopText(language.name), "7");
            EXPECT_EQ(store.readLines(language.second), Lines{"B   Dn"});
            EXPECT_TRUE(store.problems().empty());
        }
    }
}

// The list walk, on the layout the section-name list has in its buffer.
TEST(MacroSectionWalk, StopsAtPosition255AndAtTheEndOfTheList) {
    const auto names = [](std::size_t count, std::size_t length) {
        Lines list;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string number = std::to_string(i);
            list.push_back(std::string(length - number.size(), 'a') + number);
        }
        return list;
    };

    // Twelve names of 21 characters: 264 characters in all; the twelfth ends
    // at position 263 and is not listed.
    const Lines twelve = names(12, 21);
    const Lines walked = MacroStore::walkSectionList(twelve);
    EXPECT_EQ(walked, Lines(twelve.begin(), twelve.begin() + 11));

    // A name whose terminator falls exactly on position 254 is still listed.
    const Lines edge{std::string(254, 'a')};
    EXPECT_EQ(MacroStore::walkSectionList(edge), edge);
    EXPECT_TRUE(MacroStore::walkSectionList({std::string(255, 'a')}).empty());

    // Names longer than 31 characters are given whole.
    const Lines longNames{std::string(40, 'L'), "B"};
    EXPECT_EQ(MacroStore::walkSectionList(longNames), longNames);

    // Positions count 16-bit characters: 12 names of 21 Cyrillic letters behave
    // like the Latin ones although they take twice the bytes.
    Lines cyrillic;
    for (int i = 0; i < 12; ++i) {
        std::string name;
        for (int c = 0; c < 20; ++c) name += "Ж";
        cyrillic.push_back(name + std::string{char(0xD0), char(0x90 + i)});  // А, Б, В, ...
    }
    EXPECT_EQ(MacroStore::walkSectionList(cyrillic).size(), 11u);

    // An empty section name looks like the end of the list.
    EXPECT_TRUE(MacroStore::walkSectionList({"", "A"}).empty());
    EXPECT_EQ(MacroStore::walkSectionList({"A", "", "B"}), Lines{"A"});

    // A list far longer than the buffer is walked without reading past it.
    EXPECT_EQ(MacroStore::walkSectionList(names(400, 5)).size(), 42u);  // 6 positions each
}

// A first section "[]" or one too long for the list used to hide every macro
// without a word; the listing stays, the section that stops it is named.
TEST_F(MacroStoreTest, ASectionThatStopsTheListIsNamed) {
    const struct {
        const char* what;
        std::string text;
        std::string said;  // empty: no problem
    } cases[] = {
        {"fine", macroSection("A", "1", {}) + macroSection("B", "1", {}), ""},
        {"empty first", "[]\r\n" + macroSection("A", "1", {}) + macroSection("B", "1", {}),
         "stops the macro list: [] (a section without a name). It and the 2 sections after it are not "
         "listed"},
        {"empty later", macroSection("A", "1", {}) + "[]\r\n" + macroSection("B", "1", {}),
         "[] (a section without a name). It and the 1 section after it"},
        {"too long", macroSection(std::string(300, 'L'), "1", {}),
         "[" + std::string(40, 'L') + "...]. It is not listed"},
    };
    for (const auto& c : cases) {
        writeTextFile(m_store.path(), c.text);
        const Lines problems = m_store.problems();
        if (c.said.empty()) {
            EXPECT_TRUE(problems.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find(c.said), std::string::npos) << c.what << ": " << problems[0];
    }
}

TEST_F(MacroStoreTest, AFileThatIsNoFileIsNamedAndHasNoMacros) {
    std::filesystem::create_symlink("/dev/zero", m_store.path());
    EXPECT_TRUE(m_store.listMacros().empty());
    EXPECT_FALSE(m_store.readAllMacros());
    const Lines problems = m_store.problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not a regular file"), std::string::npos) << problems[0];
}

TEST_F(MacroStoreTest, ListingFollowsTheFileAndItsWalk) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += macroSection(std::string(20, 'm') + char('A' + i), "1", {});
    writeTextFile(m_store.path(), text);
    EXPECT_EQ(m_store.listMacros().size(), 11u);
}

// The store reads record.ini in one pass of its own; on files that bend the
// format it must read exactly what the INI document reads.
TEST_F(MacroStoreTest, ReadsWhatTheIniDocumentReads) {
    const auto utf16 = [](std::u16string_view text, bool bigEndian = false, bool mark = true) {
        std::string bytes;
        for (char16_t c : mark ? u"\uFEFF" + std::u16string(text) : std::u16string(text)) {
            const char low = static_cast<char>(c & 0xFF);
            const char high = static_cast<char>(c >> 8);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    const std::vector<std::pair<const char*, std::string>> files{
        {"duplicates in any letter case, quotes, blanks, comments",
         "[Jump]\r\n macrolooptimes = 3 \r\nITEMCOUNT=5\r\nitem0= A   Dn\r\nItem1=\"50 ms\"\r\nItem1=dup\r\n"
         "; Item2=comment\r\nItem3='A   Up'\r\nItem4=\"unbalanced\r\n[jump]\r\nItem2=later section\r\n[Next]\r\n"
         "MacroLoopTimes=\"\"\r\nItemCount=1\r\nItem0=\r\n"},
        {"odd lines and key names",
         "[a]=b\n[Open\nItemCount=2\nItem0=x\n  [ Spaced ] tail\nItemCount=4\nItem01=no\nItem00=no\nItem2=yes\n"
         "=novalue\nItem0\nItem3 = \t spaced \t\n"},
        {"byte-order mark, no final line end", "\xEF\xBB\xBF[Bom]\nItemCount=1\nItem0=A   Dn"},
        {"count beyond the keys, huge index",
         "[Huge]\nItemCount=99\nItem5=five\nItem99999999999999999999=x\nOther=1\nother=2\n[Empty]\n"},
        {"UTF-16LE", utf16(u"[\u0416\u043C]\r\nItemCount=2\r\nItem0=\u0416   Dn\r\nItem1=50 ms\r\n")},
        {"UTF-16LE without a mark", utf16(u"[\u8DF3]\r\nItemCount=2\r\nItem0=A   Dn\r\nItem1=50 ms\r\n", false, false)},
        {"UTF-16BE", utf16(u"[\u0416\u043C]\r\nItemCount=1\r\nItem0=\u0416   Dn\r\n", true)},
        {"UTF-16BE without a mark", utf16(u"[Jump]\r\nItemCount=1\r\nItem0=A   Dn\r\n", true, false)},
        {"legacy code page", "[R\xE0]\nItemCount=1\nItem0=\xE0   Dn\nItem1=x\n"},
        {"long value",
         "[Long]\nMacroLoopTimes=" + std::string(1100, '7') + "\nItemCount=1\nItem0=" + std::string(1500, 'x') + "\n"},
        {"no sections", "ItemCount=1\nItem0=A   Dn\n"},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        writeTextFile(m_store.path(), bytes);
        const auto ini = IniFile::load(m_store.path());
        ASSERT_TRUE(ini);
        const auto clipped = [](const std::string& v) { return std::string{utf16Prefix(v, MacroStore::kValueLimit)}; };
        EXPECT_EQ(m_store.listMacros(), MacroStore::walkSectionList(ini->sectionNames()));
        const auto all = m_store.readAllMacros();
        ASSERT_TRUE(all);
        EXPECT_EQ(all->size(), m_store.listMacros().size());
        for (const std::string& name : ini->sectionNames()) {
            SCOPED_TRACE(name);
            const std::string loop = clipped(ini->read(name, "MacroLoopTimes"));
            const std::int32_t count = leadingNumber(clipped(ini->read(name, "ItemCount")));
            Lines lines;
            const std::size_t n =
                count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), ini->keyNames(name).size());
            for (std::size_t i = 0; i < n; ++i) lines.push_back(clipped(ini->read(name, "Item" + std::to_string(i))));
            EXPECT_EQ(m_store.readLoopText(name), loop);
            EXPECT_EQ(m_store.readItemCount(name), count);
            EXPECT_EQ(m_store.readLines(name), lines);
            const auto listed =
                std::find_if(all->begin(), all->end(), [&](const StoredMacro& m) { return m.name == name; });
            if (listed != all->end()) {
                EXPECT_EQ(listed->loopText, loop);
                EXPECT_EQ(listed->lines, lines);
            }
        }
    }
}

// What a read took from the file is kept while the file stays as it was;
// any change to it is seen, a replacement as much as a rewrite in place.
TEST_F(MacroStoreTest, KeptReadsFollowEveryChangeOfTheFile) {
    writeTextFile(m_store.path(), macroSection("A", "1", kJumpLines) + macroSection("B", "2", {"B   Dn"}));
    // Only a file last changed a while before it is read is kept on its stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    ASSERT_EQ(m_store.listMacros(), (Lines{"A", "B"}));
    ASSERT_EQ(m_store.readLines("A"), kJumpLines);
    ASSERT_EQ(m_store.readLines("A"), kJumpLines);

    MacroStore other(m_store.path());
    ASSERT_TRUE(other.saveMacro("A", "7", {"C   Dn"}));  // replaces the file
    EXPECT_EQ(m_store.listMacros(), (Lines{"B", "A"}));
    EXPECT_EQ(m_store.readLoopText("A"), "7");
    EXPECT_EQ(m_store.readLines("A"), Lines{"C   Dn"});

    // The same size, rewritten in place.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    ASSERT_EQ(m_store.readLines("B"), Lines{"B   Dn"});
    std::string text = readTextFile(m_store.path());
    text.replace(text.find("B   Dn"), 6, "D   Dn");
    text.replace(text.find("MacroLoopTimes=2"), 16, "MacroLoopTimes=5");
    writeTextFile(m_store.path(), text);
    // The kept loop count of B (2) is no longer the file's: it is written.
    EXPECT_TRUE(m_store.writeLoopCount("B", 2));
    EXPECT_EQ(other.readLoopText("B"), "2");
    EXPECT_EQ(m_store.readLines("B"), Lines{"D   Dn"});
}

// A file in a legacy code page is read in that of the interface language:
// kept reads of the unchanged file give way when str.ini names another one.
TEST_F(MacroStoreTest, KeptReadsFollowTheInterfaceLanguage) {
    writeTextFile(m_dir / "str.ini", "[Skins]\r\nLan=CHS\r\n");
    const std::string name = *utf8ToLegacy("\xE8\xB7\xB3\xE8\xB7\x83", LegacyCodePage::Gbk);  // a GBK name
    writeTextFile(m_store.path(), macroSection(name, "1", kJumpLines));
    const auto readIn = [&](IniEncoding codePage) {
        const auto ini = IniFile::load(m_store.path(), codePage);
        return ini ? ini->sectionNames() : Lines{};
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    ASSERT_EQ(m_store.listMacros(), readIn(IniEncoding::Gbk));
    ASSERT_EQ(m_store.readLines(m_store.listMacros().at(0)), kJumpLines);

    writeTextFile(m_dir / "str.ini", "[Skins]\r\nLan=CHT\r\n");
    const Lines big5 = readIn(IniEncoding::Big5);
    ASSERT_NE(big5, readIn(IniEncoding::Gbk));
    EXPECT_EQ(m_store.listMacros(), big5);
    EXPECT_EQ(m_store.readLines(big5.at(0)), kJumpLines);
    EXPECT_EQ(m_store.readAllMacros()->at(0).name, big5.at(0));
}

}  // namespace
}  // namespace qx17
