#include "settings/IniFile.h"
#include "settings/LabelStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

namespace qx17 {
namespace {

// UTF-16LE bytes of a UTF-16 literal, as Notepad and the wide profile functions write them.
std::string utf16le(std::u16string_view text, bool bom = true) {
    std::string out = bom ? std::string("\xFF\xFE") : std::string();
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::string utf16be(std::u16string_view text, bool bom = true) {
    std::string out = bom ? std::string("\xFE\xFF") : std::string();
    for (char16_t u : text) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct EncodedFile {
    const char* name;
    std::string bytes;
    IniEncoding encoding;
    const char* label;  // Item1 of the language section, in UTF-8
    const char* section;
};

// str.ini as Windows programs leave it: CRLF, the label section after "Skins".
std::vector<EncodedFile> windowsFiles() {
    return {
        {"Utf16LeBom",
         utf16le(u"[Skins]\r\nLan=CHS\r\nPath=Default\r\n[Setting-CHS]\r\nItem1=\u5DE6\u952E\r\nItem2=x\r\n"),
         IniEncoding::Utf16Le, "\u5DE6\u952E", "Setting-CHS"},
        // Without a mark, and big-endian: recognised by their zero bytes, also
        // with Chinese text whose units hold zeros on the other side.
        {"Utf16LeNoBom",
         utf16le(u"[Skins]\r\nLan=CHS\r\n[Setting-CHS]\r\nItem1=\u4E00\u5DE6\u952E\r\nItem2=x\r\n", false),
         IniEncoding::Utf16Le, "\u4E00\u5DE6\u952E", "Setting-CHS"},
        {"Utf16BeBom", utf16be(u"[Skins]\r\nLan=CHT\r\n[Setting-CHT]\r\nItem1=\u529F\u80FD\r\nItem2=x\r\n"),
         IniEncoding::Utf16Be, "\u529F\u80FD", "Setting-CHT"},
        {"Utf16BeNoBom", utf16be(u"[Setting-RUS]\nItem1=\u041C\u044B\u0448\u044C\nItem2=x\n", false),
         IniEncoding::Utf16Be, "\u041C\u044B\u0448\u044C", "Setting-RUS"},
        {"Utf8Bom", "\xEF\xBB\xBF[Skins]\r\nLan=RUS\r\n[Setting-RUS]\r\nItem1=\xD0\x9B\xD0\x9A\xD0\x9C\r\nItem2=x\r\n",
         IniEncoding::Utf8, "\xD0\x9B\xD0\x9A\xD0\x9C", "Setting-RUS"},
        {"Utf8NoBom", "[Skins]\nLan=EN\n[Setting-EN]\nItem1=Gauche \xC3\xA9\nItem2=x\n", IniEncoding::Utf8,
         "Gauche \xC3\xA9", "Setting-EN"},
        // "你好" in GBK
        {"Gbk", "[Skins]\r\nLan=CHS\r\n[Setting-CHS]\r\nItem1=\xC4\xE3\xBA\xC3\r\nItem2=x\r\n", IniEncoding::Gbk,
         "\xE4\xBD\xA0\xE5\xA5\xBD", "Setting-CHS"},
        // "功能" in Big5: the first character's second byte is a backslash
        {"Big5", "[Skins]\r\nLan=CHT\r\n[Setting-CHT]\r\nItem1=\xA5\x5C\xAF\xE0\r\nItem2=x\r\n", IniEncoding::Big5,
         "\xE5\x8A\x9F\xE8\x83\xBD", "Setting-CHT"},
        // "Мышь" in Windows-1251
        {"Windows1251", "[Skins]\r\nLan=RUS\r\n[Setting-RUS]\r\nItem1=\xCC\xFB\xF8\xFC\r\nItem2=x\r\n",
         IniEncoding::Windows1251, "\xD0\x9C\xD1\x8B\xD1\x88\xD1\x8C", "Setting-RUS"},
        // "café" in Windows-1252, no "Lan" at all
        {"Windows1252", "[Setting-EN]\r\nItem1=caf\xE9\r\nItem2=x\r\n", IniEncoding::Windows1252, "caf\xC3\xA9",
         "Setting-EN"},
    };
}

class IniEncodings : public testing::TestWithParam<EncodedFile> {};

TEST_P(IniEncodings, ReadsLabelsAndKeepsEncodingAndUntouchedBytesOnRewrite) {
    const EncodedFile& f = GetParam();
    IniFile ini = IniFile::parse(f.bytes, labelFileCodePage());
    EXPECT_EQ(ini.encoding(), f.encoding);
    EXPECT_EQ(ini.read(f.section, "Item1"), f.label);

    // Unchanged, the file comes back byte for byte.
    EXPECT_EQ(ini.serialize(), f.bytes);

    // A value the encoding can hold: written in place, the rest untouched.
    ini.write(f.section, "Item2", f.label);
    ini.write(f.section, "Item3", "new");
    EXPECT_EQ(ini.encoding(), f.encoding);
    const std::string rewritten = ini.serialize();
    std::size_t item2 = f.bytes.find("Item2");
    if (f.encoding == IniEncoding::Utf16Le) item2 = f.bytes.find(utf16le(u"Item2", false));
    if (f.encoding == IniEncoding::Utf16Be) item2 = f.bytes.find(utf16be(u"Item2", false));
    ASSERT_NE(item2, std::string::npos);
    EXPECT_EQ(rewritten.substr(0, item2), f.bytes.substr(0, item2));

    IniFile again = IniFile::parse(rewritten, labelFileCodePage());
    EXPECT_EQ(again.encoding(), f.encoding);
    EXPECT_EQ(again.hasByteOrderMark(), ini.hasByteOrderMark());
    EXPECT_EQ(again.read(f.section, "Item1"), f.label);
    EXPECT_EQ(again.read(f.section, "Item2"), f.label);
    EXPECT_EQ(again.keyNames(f.section), (std::vector<std::string>{"Item1", "Item2", "Item3"}));
}

INSTANTIATE_TEST_SUITE_P(WindowsFiles, IniEncodings, testing::ValuesIn(windowsFiles()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(IniFile, ProfileSemanticsOnACommentedCrlfFile) {
    const std::string original =
        "; written by hand\r\n"
        "[Skins]\r\n"
        "  Lan = CHS  \r\n"
        "Path=\"Dark Blue\"\r\n"
        "\r\n"
        "[Setting-EN]\r\n"
        "Item1=Left\r\n"
        "ITEM1=shadowed\r\n"
        "; end of labels\r\n"
        "\r\n"
        "[skins]\r\n"
        "Lan=RUS\r\n";
    IniFile ini = IniFile::parse(original);

    EXPECT_EQ(ini.read("SKINS", "lan"), "CHS");          // any case; first section wins
    EXPECT_EQ(ini.read("Skins", "Path"), "Dark Blue");   // enclosing quotes dropped
    EXPECT_EQ(ini.read("setting-en", "Item1"), "Left");  // first key wins
    EXPECT_EQ(ini.value("Skins", "Missing"), std::nullopt);
    EXPECT_EQ(ini.read("Nowhere", "Item1", "fallback"), "fallback");
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Skins", "Setting-EN"}));

    ini.write("skins", "LAN", "EN");                    // in place, spacing before the value kept
    ini.write("Setting-EN", "Item2", "Right");          // after the comment, before the blank line
    ini.write("Macro", "Name", "m1");                   // new section at the end
    EXPECT_TRUE(ini.removeKey("Setting-EN", "item1"));  // both copies go
    EXPECT_FALSE(ini.removeKey("Setting-EN", "Item9"));

    EXPECT_EQ(ini.serialize(),
              "; written by hand\r\n"
              "[Skins]\r\n"
              "  Lan = EN\r\n"
              "Path=\"Dark Blue\"\r\n"
              "\r\n"
              "[Setting-EN]\r\n"
              "; end of labels\r\n"
              "Item2=Right\r\n"
              "\r\n"
              "[skins]\r\n"
              "Lan=RUS\r\n"
              "[Macro]\r\n"
              "Name=m1\r\n");

    // A deleted section written again goes to the end; duplicates go with it.
    EXPECT_TRUE(ini.removeSection("SKINS"));
    EXPECT_FALSE(ini.removeSection("Skins"));
    ini.write("Skins", "Lan", "CHT");
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Setting-EN", "Macro", "Skins"}));
    EXPECT_EQ(ini.serialize(),
              "; written by hand\r\n"
              "[Setting-EN]\r\n"
              "; end of labels\r\n"
              "Item2=Right\r\n"
              "\r\n"
              "[Macro]\r\n"
              "Name=m1\r\n"
              "[Skins]\r\n"
              "Lan=CHT\r\n");
}

TEST(IniFile, LfFileWithoutFinalNewlineStaysLf) {
    IniFile ini = IniFile::parse("[A]\nk=v");
    ini.write("A", "k2", "v2");
    ini.write("B", "k", "line\r\nbreak");  // a line break cannot split the entry
    EXPECT_EQ(ini.serialize(), "[A]\nk=v\nk2=v2\n[B]\nk=line  break\n");
}

TEST(IniFile, LegacyFileTakingTextItsCodePageCannotHoldBecomesUtf16) {
    IniFile ini =
        IniFile::parse("[Skins]\r\nLan=RUS\r\n[Setting-RUS]\r\nItem1=\xCC\xFB\xF8\xFC\r\n", labelFileCodePage());
    ASSERT_EQ(ini.encoding(), IniEncoding::Windows1251);
    ini.write("Setting-RUS", "Item2", "\xE5\xB7\xA6");  // a Chinese character: not in Windows-1251
    EXPECT_EQ(ini.encoding(), IniEncoding::Utf16Le);
    const std::string bytes = ini.serialize();
    EXPECT_EQ(bytes,
              utf16le(u"[Skins]\r\nLan=RUS\r\n[Setting-RUS]\r\nItem1=\u041C\u044B\u0448\u044C\r\nItem2=\u5DE6\r\n"));
    IniFile again = IniFile::parse(bytes, labelFileCodePage());
    EXPECT_EQ(again.read("Setting-RUS", "Item1"), "\xD0\x9C\xD1\x8B\xD1\x88\xD1\x8C");
    EXPECT_EQ(again.read("Setting-RUS", "Item2"), "\xE5\xB7\xA6");
}

// Converting to UTF-16LE would turn bytes the code page cannot read into
// U+FFFD for good, in a section nobody edited: the save is refused instead,
// names the lines and leaves the file as it was.
TEST(IniFile, AConversionThatWouldLoseUndecodableBytesIsRefused) {
    test::TempDir dir;
    const auto path = dir / "str.ini";
    const std::string original =
        "[Skins]\r\nLan=RUS\r\n[Other]\r\njunk=\x98\r\n[Setting-RUS]\r\nItem1=\xCC\xFB\xF8\xFC\r\n";
    std::ofstream(path, std::ios::binary) << original;
    auto ini = IniFile::load(path, labelFileCodePage());
    ASSERT_TRUE(ini);
    ASSERT_EQ(ini->encoding(), IniEncoding::Windows1251);
    ini->write("Setting-RUS", "Item2", "\xE5\xB7\xA6");  // not in Windows-1251
    const auto saved = ini->save();
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().message.find("line(s) 4 "), std::string::npos) << saved.error().message;
    EXPECT_EQ(fileText(path), original);

    // Text the code page holds is saved as before, the odd byte untouched.
    auto plain = IniFile::load(path, labelFileCodePage());
    plain->write("Setting-RUS", "Item2", "\xD0\x9C");
    ASSERT_TRUE(plain->save().ok());
    EXPECT_NE(fileText(path).find("junk=\x98\r\n"), std::string::npos);
}

// A legacy file carries no mark of its code page; an edit that would make
// the next read guess another one keeps the text by going to UTF-16LE.
TEST(IniFile, LegacyFileStaysReadableWhenAnEditChangesHowItWouldBeGuessed) {
    const std::string gbk = "[Skins]\r\nLan=CHS\r\n[Setting-CHS]\r\nItem1=\xD7\xF3\xBC\xFC\r\n";
    const std::string leftKey = "\xE5\xB7\xA6\xE9\x94\xAE";  // the label in UTF-8
    struct Case {
        const char* edit;
        std::function<void(IniFile&)> apply;
        std::string legacyBytes;  // the file before the edit
    };
    const Case cases[] = {
        {"another language", [](IniFile& ini) { ini.write("Skins", "Lan", "EN"); }, gbk},
        {"no language any more", [](IniFile& ini) { ini.removeKey("Skins", "Lan"); }, gbk},
        // Windows-1252 bytes that happen to be UTF-8 once the stray byte goes.
        {"the only byte that was not UTF-8 removed", [](IniFile& ini) { ini.removeSection("Junk"); },
         "[A]\r\nk=caf\xC3\xA9\r\n[Junk]\r\nx=\xFF\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        IniFile ini = IniFile::parse(c.legacyBytes, labelFileCodePage());
        ASSERT_NE(ini.encoding(), IniEncoding::Utf8);
        c.apply(ini);
        EXPECT_EQ(ini.encoding(), IniEncoding::Utf16Le);
        const IniFile again = IniFile::parse(ini.serialize(), labelFileCodePage());
        for (const auto& section : ini.sectionNames())
            for (const auto& key : ini.keyNames(section))
                EXPECT_EQ(again.value(section, key), ini.value(section, key)) << section << "/" << key;
    }
    EXPECT_EQ(IniFile::parse(gbk, labelFileCodePage()).read("Setting-CHS", "Item1"), leftKey);

    // An edit that leaves the guess as it was keeps the legacy encoding.
    IniFile same = IniFile::parse(gbk, labelFileCodePage());
    same.write("Setting-CHS", "Item2", leftKey);
    same.write("Skins", "Lan", "CHS");
    EXPECT_EQ(same.encoding(), IniEncoding::Gbk);
}

TEST(IniFile, DamagedFilesReadWhatMakesSense) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no equals sign", "[S]\njust words\nk=v\n", "S", "k", "v"},
        {"nul bytes", std::string("[S]\n\0\0\0\nk=a\0b\n", 13), "S", "k", std::string("a\0b", 3)},
        {"unclosed header", "[S\nk=v\n", "S", "k", std::nullopt},
        {"key before any section", "k=v\n[S]\n", "S", "k", std::nullopt},
        {"megabyte line", "[S]\n" + std::string(1 << 20, 'x') + "\nk=v\n", "S", "k", "v"},
        {"binary junk then entry", "\x80\xFF\xFE\x01[\x9F\n[S]\nk=v\n", "S", "k", "v"},
        {"odd-length utf-16", utf16le(u"[S]\r\nk=v\r\n") + "\x41", "S", "k", "v"},
        {"lone surrogate", utf16le(u"[S]\r\nk=\xD800v\r\n"), "S", "k", "\xEF\xBF\xBDv"},
    };
    for (const Case& c : cases) {
        IniFile ini = IniFile::parse(c.bytes);
        EXPECT_EQ(ini.value(c.section, c.key), c.expected) << c.name;
        ini.write(c.section, "added", "1");
        EXPECT_EQ(IniFile::parse(ini.serialize()).read(c.section, "added"), "1") << c.name;
    }
}

// A rewrite used to drop a UTF-16 file's odd last byte, and to strip the
// quotes of `Item6="  spaced  " ` so its blanks were lost at the next read.
TEST(IniFile, ARewriteKeepsWhatWasNotChanged) {
    const std::string odd = utf16le(u"[S]\r\nk=v\r\n") + "\x41";
    IniFile utf16 = IniFile::parse(odd);
    utf16.write("S", "k", "v");
    EXPECT_EQ(utf16.serialize(), odd);
    utf16.write("S", "k", "w");
    EXPECT_EQ(utf16.serialize(), utf16le(u"[S]\r\nk=w\r\n") + "\x41");

    const std::string quoted = "[S]\r\nItem6=\"  spaced  \" \r\nItem7=plain  \r\n";
    IniFile ini = IniFile::parse(quoted);
    ASSERT_EQ(ini.read("S", "Item6"), "  spaced  ");
    ini.write("S", "Item6", "  spaced  ");
    ini.write("S", "Item7", "plain");
    EXPECT_EQ(ini.serialize(), quoted);

    // New values that would not read back as written go into quotes.
    for (const std::string value : {" lead", "trail\t", "\"quoted\"", "'single'", "in \"the\" middle", "x"}) {
        ini.write("S", "Item8", value);
        EXPECT_EQ(IniFile::parse(ini.serialize()).read("S", "Item8"), value) << value;
    }
    EXPECT_EQ(ini.serialize(), quoted + "Item8=x\r\n");
}

TEST(IniFile, FilesOnDisk) {
    test::TempDir dir;
    const auto path = dir / "str.ini";

    // A missing file reads as empty and is created, as UTF-8, by the first write.
    EXPECT_EQ(readProfileString(path, "Skins", "Lan", "EN"), "EN");
    ASSERT_TRUE(writeProfileString(path, "Skins", "Lan", "\xE4\xB8\xAD"));
    EXPECT_EQ(fileText(path), "[Skins]\r\nLan=\xE4\xB8\xAD\r\n");
    EXPECT_EQ(readProfileString(path, "Skins", "Lan"), "\xE4\xB8\xAD");

    auto loaded = IniFile::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->path(), path);
    EXPECT_FALSE(IniFile::load(dir.path()).ok());       // a folder is not a file
    EXPECT_FALSE(IniFile::parse("[A]\n").save().ok());  // nowhere to save
    EXPECT_FALSE(writeProfileString(dir / "missing" / "x.ini", "A", "k", "v").ok());
    // Only the target file remains: no temporary files left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IniFile, RecordIniCanBorrowTheCodePageOfStrIni) {
    const std::string gbk = "[Macro1]\r\nName=\xC4\xE3\r\n";
    EXPECT_EQ(IniFile::parse(gbk, IniEncoding::Gbk).read("Macro1", "Name"), "\xE4\xBD\xA0");
    EXPECT_EQ(IniFile::parse(gbk).encoding(), IniEncoding::Windows1252);
}

// The engine reads no value of its own accord: a file names its code page
// only through the rule its caller gives.
TEST(IniFile, ALegacyFileNamesItsCodePageOnlyThroughTheCallersRule) {
    const std::string gbk = "[Skins]\r\nLan=CHS\r\n[Meta]\r\nPage=936\r\n[S]\r\nk=\xC4\xE3\r\n";
    const IniCodePage byMeta(IniEncoding::Windows1251, [](const IniFile& ini) -> std::optional<IniEncoding> {
        if (ini.value("Meta", "Page") == "936") return IniEncoding::Gbk;
        return std::nullopt;
    });
    EXPECT_EQ(IniFile::parse(gbk).encoding(), IniEncoding::Windows1252);
    EXPECT_EQ(IniFile::parse(gbk, IniEncoding::Windows1251).encoding(), IniEncoding::Windows1251);
    IniFile ini = IniFile::parse(gbk, byMeta);
    EXPECT_EQ(ini.read("S", "k"), "\xE4\xBD\xA0");
    // Taking the name away leaves the fallback to guess: the file goes to UTF-16LE.
    ini.removeSection("Meta");
    EXPECT_EQ(ini.encoding(), IniEncoding::Utf16Le);
    EXPECT_EQ(IniFile::parse(ini.serialize(), byMeta).read("S", "k"), "\xE4\xBD\xA0");
}

// Random files and random edits of valid ones: parsing never fails, and what a
// document holds is what its serialized bytes hold when read again.
TEST(IniFileFuzz, ParseWriteSerializeParseAgrees) {
    std::mt19937 rng(20261212);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::vector<EncodedFile> seeds = windowsFiles();
    const std::vector<std::string> names = {"Skins", "Setting-EN", "Item1", "Item2", "Path", "Macro1", "k"};
    const std::vector<std::string> values = {"", "v", "\xE4\xBD\xA0", "\xD0\x9C", "caf\xC3\xA9", "a=b", "[x]", ";c"};
    static const char kAlphabet[] =
        "[]=;\r\n \t\0\xFF\xFE\xEF\xBB\xBF\xC4\xE3\xA5\x5C"
        "abcLan";
    const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);

    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        if (round % 2 == 0) {
            const std::size_t length = pick(600);
            for (std::size_t i = 0; i < length; ++i)
                bytes += round % 4 == 0 ? static_cast<char>(rng()) : alphabet[pick(alphabet.size())];
        } else {
            bytes = seeds[pick(seeds.size())].bytes;
            for (std::size_t m = pick(8); m > 0 && !bytes.empty(); --m) {
                const std::size_t at = pick(bytes.size());
                switch (pick(3)) {
                    case 0: bytes[at] = alphabet[pick(alphabet.size())]; break;
                    case 1: bytes.erase(at, 1 + pick(4)); break;
                    default: bytes.insert(at, 1, static_cast<char>(rng())); break;
                }
            }
        }

        IniFile ini = IniFile::parse(bytes);
        for (std::size_t op = pick(6); op > 0; --op) {
            const std::string& section = names[pick(names.size())];
            const std::string& key = names[pick(names.size())];
            switch (pick(4)) {
                case 0: ini.removeKey(section, key); break;
                case 1: ini.removeSection(section); break;
                default: {
                    const std::string& value = values[pick(values.size())];
                    ini.write(section, key, value);
                    ASSERT_EQ(ini.value(section, key), value) << "round " << round;
                    break;
                }
            }
        }

        if (!ini.canBeSaved()) continue;  // refused rather than lose undecodable bytes
        const std::string out = ini.serialize();
        IniFile again = IniFile::parse(out);
        // A legacy file may name another language after the edits, and an
        // ambiguous one may now look like UTF-8: compare like with like only.
        if (again.encoding() != ini.encoding()) continue;
        ASSERT_EQ(again.sectionNames(), ini.sectionNames()) << "round " << round;
        for (const auto& section : ini.sectionNames()) {
            ASSERT_EQ(again.keyNames(section), ini.keyNames(section)) << "round " << round;
            for (const auto& key : ini.keyNames(section))
                ASSERT_EQ(again.value(section, key), ini.value(section, key)) << "round " << round;
        }
        ASSERT_EQ(again.serialize(), out) << "round " << round;
    }
}

}  // namespace
}  // namespace qx17
