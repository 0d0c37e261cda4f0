/*
 * Round-trips settings folders through the export and import commands, and checks what a JSON
 * document may carry. fillRandomFolder builds a folder with random but rule-abiding config.bin
 * bytes, labels in four languages, a skin colour and fourteen macros, then rebuilds the macro
 * images. exportOf and importInto wrap the two commands through runCtl. The damage tests change a
 * good export at a JSON pointer, then expect that pointer's error on stderr and the target's
 * files, as read by folderFiles, to stay unchanged. Later tests cover an unreadable record.ini,
 * macros after a nameless section, macro names the window would trim or refuse, and the encoding
 * record.ini keeps after an import.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "CtlRun.h"
#include "cli/Cli.h"
#include "common/AtomicFile.h"
#include "edit/EditRules.h"
#include "macros/MacroStore.h"
#include "settings/ConfigFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsRecord.h"
#include "settings/TextEncoding.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string exportOf(const fs::path& folder) {
    // Passing "-" as the file sends the document to stdout. A status other than 0 fails the
    // current test, and the caller then gets whatever text was printed.
    const CtlRun run = runCtl({"export", "--config-dir", folder.string(), "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

CtlRun importInto(const fs::path& folder, const fs::path& document) {
    // Returns the whole run, because many callers expect a refusal and check its status and
    // stderr.
    return runCtl({"import", "--config-dir", folder.string(), document.string()});
}

// Binary mode writes \r\n line ends and non-ASCII bytes exactly as given.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The three files of a folder, to see that nothing was written.
std::vector<Bytes> folderFiles(const fs::path& folder) {
    std::vector<Bytes> files;
    for (const char* name : {"config.bin", "str.ini", "record.ini"}) {
        // A file that cannot be read counts as an empty Bytes, so a missing file and an empty file
        // compare equal.
        auto bytes = readWholeFile(folder / name);
        files.push_back(bytes ? *bytes : Bytes{});
    }
    return files;
}

// A folder with every byte of the record random (within the editing rules), labels in all four
// languages (Cyrillic and Chinese too), a skin colour and macros whose
// images were rebuilt, as "Confirm" leaves them.
void fillRandomFolder(const fs::path& folder, unsigned seed) {
    // The seed fixes every random choice, so a failure reproduces with the same seed.
    std::mt19937 random(seed);
    Bytes config(kConfigFileSize);
    for (auto& b : config) b = static_cast<std::uint8_t>(random());
    // Random bytes, set right where they break an editing rule: import refuses those.
    SettingsRecord record = zeroRecord();
    // The bytes from offset 1 onward become the record. mendRecord sets them right wherever an
    // editing rule is broken, and the mended record is then copied back to the same offset. Byte 0
    // stays as drawn.
    std::copy(config.begin() + 1, config.end(), record.bytes());
    mendRecord(record, std::nullopt);
    std::copy_n(record.bytes(), kSettingsRecordSize, config.begin() + 1);
    ASSERT_TRUE(writeFileAtomically(folder / "config.bin", config));
    // Russian, the Crimson skin and a text colour of 12, 200, 7: TheDocumentNamesEveryField
    // expects these values back.
    std::string ini = "[Skins]\nLan=RUS\nPath=Crimson\nRColor=12\nGColor=200\nBColor=7\n";
    const std::vector<std::string> words{"Огонь", "宏键", "Combo Key-Left Ctrl+A", "DPI +", "", "x=y;z"};
    for (const char* section : {"Setting-EN", "Setting-CHS", "Setting-CHT", "Setting-RUS"}) {
        ini += std::string("[") + section + "]\n";
        // Item1 to Item12, then Item13 to Item123 in steps of 10 (12 more), make 24 labels per
        // language. Empty text and "=" inside a value are among the words.
        for (int i = 1; i <= 12; ++i) ini += "Item" + std::to_string(i) + "=" + words[random() % words.size()] + "\n";
        for (int i = 13; i <= 123; i += 10)
            ini += "Item" + std::to_string(i) + "=" + words[random() % words.size()] + "\n";
    }
    writeText(folder / "str.ini", ini);
    std::string macros;
    // Fourteen macros with 0 to 5 lines each, alternating key lines and millisecond delays. Loop
    // counts go up to 69999, and macro 3 gets a non-ASCII suffix in its name.
    for (int m = 0; m < 14; ++m) {
        const int lines = static_cast<int>(random() % 6);
        macros += "[Macro " + std::to_string(m) + (m == 3 ? " Прыжок" : "") +
                  "]\nMacroLoopTimes=" + std::to_string(random() % 70000) + "\nItemCount=" + std::to_string(lines) +
                  "\n";
        for (int i = 0; i < lines; ++i)
            macros += "Item" + std::to_string(i) + "=" +
                      (i % 2 ? std::to_string(random() % 3000) + " ms" : std::string(i % 4 ? "A   Up" : "Space   Dn")) +
                      "\n";
    }
    writeText(folder / "record.ini", macros);
    // The rebuild fills the record's macro images from record.ini, as the window's Confirm does.
    // The round trip then has to carry those images too.
    ASSERT_EQ(runCtl({"macro", "rebuild", "--config-dir", folder.string()}).status, 0);
}

TEST(ExportImport, RoundTripOfTheFactoryAndARandomConfigurationIsIdentical) {
    for (unsigned seed : {0u, 1u, 2u}) {
        SCOPED_TRACE(seed);
        test::TempDir source, target;
        // Seed 0 checks the factory folder that show creates; the other seeds check a random
        // folder.
        if (seed == 0)
            runCtl({"show", "--config-dir", source.path().string()});  // the factory folder
        else
            fillRandomFolder(source.path(), seed);

        const std::string first = exportOf(source.path());
        writeText(source / "export.json", first);
        const CtlRun imported = importInto(target.path(), source / "export.json");
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Besides equal exports, config.bin must match byte for byte, so import may not leave any
        // byte the document does not describe.
        EXPECT_EQ(exportOf(target.path()), first);
        EXPECT_EQ(*readWholeFile(target / "config.bin"), *readWholeFile(source / "config.bin"));
    }
}

TEST(ExportImport, TheDocumentNamesEveryField) {
    test::TempDir folder;
    fillRandomFolder(folder.path(), 7);
    const Json document = Json::parse(exportOf(folder.path()));
    EXPECT_EQ(document["format"], "vortane-qx17-configuration");
    EXPECT_EQ(document["version"], 1);
    // These counts follow fillRandomFolder: 24 labels per language and 14 macros, of which
    // macroImages holds 12.
    EXPECT_EQ(document["record"]["keyConfig1"].size(), 16u);
    EXPECT_EQ(document["record"]["dpiStageColor"].size(), 4u);
    EXPECT_EQ(document["record"]["macroImages"].size(), 12u);
    EXPECT_EQ(document["language"], "RUS");
    EXPECT_EQ(document["skin"],
              (Json{{"path", "Crimson"}, {"textColour", {{"red", 12}, {"green", 200}, {"blue", 7}}}}));
    EXPECT_EQ(document["labels"]["CHT"].size(), 24u);
    EXPECT_EQ(document["macros"].size(), 14u);
    EXPECT_EQ(document["macros"][3]["name"], "Macro 3 Прыжок");
}

struct Damage {
    std::string pointer;   // where the document is changed
    Json value;            // the new value; null removes the member
    std::string expected;  // a line of stderr
};

TEST(ExportImport, ADamagedDocumentWritesNothingAndNamesEachErrorByPath) {
    test::TempDir source, target;
    fillRandomFolder(source.path(), 3);
    runCtl({"show", "--config-dir", target.path().string()});
    const Json good = Json::parse(exportOf(source.path()));
    // A snapshot of the target's three files. Every refused import below must leave them exactly
    // as they are.
    const std::vector<Bytes> before = folderFiles(target.path());

    // 256 characters that are not hexadecimal digits, so only the digit rule is broken.
    const std::string hex256(256, 'z');
    const std::vector<Damage> cases{
        {"/version", 2, "/version: version 2 is not supported"},
        {"/format", "something-else", "/format: must be \"vortane-qx17-configuration\""},
        {"/firstRunFlag", true, "/firstRunFlag: must be a whole number from 0 to 255"},
        {"/record/dpiLevel/2", 256, "/record/dpiLevel/2: must be a whole number from 0 to 255"},
        {"/record/dpiLevel", Json::array({1, 2, 3}), "/record/dpiLevel: must be a list of 4 numbers"},
        {"/record/keyConfig2/comboKey1/11", -1, "/record/keyConfig2/comboKey1/11: must be a whole number"},
        {"/record/keyConfig1/fireKeySpeed", 5, "/record/keyConfig1/fireKeySpeed: must be a list of 12 numbers"},
        {"/record/dpiStageColor/1", Json::array({1, 2}), "/record/dpiStageColor/1: must be a list of 3 numbers"},
        {"/record/ledMode", nullptr, "/record/ledMode: missing"},
        {"/record/ledMode", 1.5, "/record/ledMode: must be a whole number"},
        {"/record/colour", 1, "/record/colour: unknown field"},
        {"/record/macroImages/3", hex256, "/record/macroImages/3: must be a text of 256 hexadecimal digits"},
        {"/labels/RUS/Item13", "two\nlines", "/labels/RUS/Item13: must not contain line breaks"},
        {"/labels/CHS/Item99", "x", "/labels/CHS/Item99: unknown field"},
        {"/labels/EN", nullptr, "/labels/EN: missing"},
        {"/skin/textColour/red", 300, "/skin/textColour/red: must be a whole number from 0 to 255"},
        {"/macros/0/name", "[bad]", "/macros/0/name: must not contain [ or ]"},
        {"/macros/1/name", "MACRO 0", "/macros/1/name: \"MACRO 0\" is there twice"},
        {"/macros/2/lines", "A   Dn", "/macros/2/lines: must be a list of texts"},
        {"/macros/0/loopCount", "3", "/macros/0/loopCount: must be a whole number"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.pointer);
        Json document = good;
        const Json::json_pointer at(damage.pointer);
        // A null value stands for removal, so the member is erased from its parent object. Any
        // other value is written at the pointer, replacing what was there.
        if (damage.value.is_null())
            document[at.parent_pointer()].erase(at.back());
        else
            document[at] = damage.value;
        writeText(source / "damaged.json", document.dump());
        const CtlRun run = importInto(target.path(), source / "damaged.json");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(damage.expected), std::string::npos) << run.err;
        // Each refusal must also say that nothing was imported.
        EXPECT_NE(run.err.find("nothing was imported"), std::string::npos);
    }

    // Several problems at once are all named.
    Json document = good;
    // Two errors in one document must both be named, so checking continues past the first error.
    document["record"]["reportRateCode"] = "fast";
    document["labels"]["EN"]["Item1"] = 5;
    writeText(source / "damaged.json", document.dump());
    const CtlRun run = importInto(target.path(), source / "damaged.json");
    EXPECT_NE(run.err.find("/record/reportRateCode: "), std::string::npos);
    EXPECT_NE(run.err.find("/labels/EN/Item1: must be a text"), std::string::npos);

    // The first 200 characters of a dump make a cut-off JSON text. An input file that does not
    // exist gives status 2, not the 1 given for a refused document.
    writeText(source / "damaged.json", good.dump().substr(0, 200));
    EXPECT_NE(importInto(target.path(), source / "damaged.json").err.find("is not a JSON document"), std::string::npos);
    EXPECT_EQ(importInto(target.path(), source / "missing.json").status, 2);

    // After all these failures, the target's files must be unchanged.
    EXPECT_EQ(folderFiles(target.path()), before);
}

TEST(ExportImport, ImportRebuildsTheMacroImagesFromTheMacros) {
    test::TempDir source, target;
    fillRandomFolder(source.path(), 5);
    const Json good = Json::parse(exportOf(source.path()));
    Json blanked = good;
    // Every image is replaced by zero digits. The export of the target must still show the
    // original images, so import has to rebuild them from the macros.
    for (auto& image : blanked["record"]["macroImages"]) image = std::string(256, '0');
    writeText(source / "blanked.json", blanked.dump());
    ASSERT_EQ(importInto(target.path(), source / "blanked.json").status, 0);
    // Fourteen macros: the first twelve fill every slot again.
    EXPECT_EQ(Json::parse(exportOf(target.path()))["record"]["macroImages"], good["record"]["macroImages"]);
}

TEST(ExportImport, ExportRefusesADamagedConfigFile) {
    test::TempDir folder;
    runCtl({"show", "--config-dir", folder.path().string()});
    // One byte shorter than config.bin should be.
    fs::resize_file(folder / "config.bin", 1985);
    const CtlRun run = runCtl({"export", "--config-dir", folder.path().string(), (folder / "out.json").string()});
    // Export fails with status 2 and leaves no output file behind.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("1985 bytes long, not 1986"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "out.json"));
}

// The macros of record.ini as the store lists them, with their lines.
std::vector<std::pair<std::string, std::vector<std::string>>> macrosOf(const fs::path& folder) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    // readLines is called for each name in listing order, so the pairs follow the store's order.
    const MacroStore store(folder / "record.ini");
    for (const std::string& name : store.listMacros()) out.emplace_back(name, store.readLines(name));
    return out;
}

// A record.ini that cannot be read is no empty list of macros: export says
// so, and import does not replace it unseen.
TEST(ExportImport, AnUnreadableRecordIniStopsExportAndImport) {
    test::TempDir folder;
    runCtl({"show", "--config-dir", folder.path().string()});
    const std::string document = exportOf(folder.path());
    writeText(folder / "in.json", document);
    // A directory at record.ini's name makes the file unreadable without making it absent.
    fs::create_directory(folder / "record.ini");
    const std::vector<Bytes> before = folderFiles(folder.path());

    const CtlRun exported = runCtl({"export", "--config-dir", folder.path().string(), (folder / "out.json").string()});
    EXPECT_EQ(exported.status, 2);
    EXPECT_NE(
        exported.err.find("cannot read the macros: " + (folder / "record.ini").string() + " is not a regular file"),
        std::string::npos)
        << exported.err;
    EXPECT_FALSE(fs::exists(folder / "out.json"));

    const CtlRun imported = importInto(folder.path(), folder / "in.json");
    EXPECT_EQ(imported.status, 2);
    EXPECT_NE(imported.err.find("the macros were not replaced, nothing was imported"), std::string::npos)
        << imported.err;
    // Import stops before writing anything: the files are unchanged and the directory is still in
    // place.
    EXPECT_EQ(folderFiles(folder.path()), before);
    EXPECT_TRUE(fs::is_directory(folder / "record.ini"));
}

// Macros the window's list does not reach (after a section without a name)
// are exported and come back through import, listed again; macros that go
// are named.
TEST(ExportImport, EveryMacroOfTheFileTravelsAndNoneGoesSilently) {
    test::TempDir source, target;
    runCtl({"show", "--config-dir", source.path().string()});
    // A nameless section comes first. Export must carry Jump and Fire anyway and warn on stderr
    // that the nameless section was left out.
    writeText(source / "record.ini",
              "[]\r\n[Jump]\r\nMacroLoopTimes=2\r\nItemCount=2\r\nItem0=A   Dn\r\nItem1=A   Up\r\n"
              "[Fire]\r\nMacroLoopTimes=1\r\nItemCount=1\r\nItem0=B   Dn\r\n");
    const CtlRun exported = runCtl({"export", "--config-dir", source.path().string(), (source / "m.json").string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.err.find("a section without a name was left out"), std::string::npos) << exported.err;

    runCtl({"show", "--config-dir", target.path().string()});
    // The target holds a macro named Old that the document lacks, so import must say that Old was
    // removed.
    writeText(target / "record.ini", "[Old]\r\nMacroLoopTimes=1\r\nItemCount=0\r\n");
    const CtlRun imported = importInto(target.path(), source / "m.json");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.err.find("the macro \"Old\" is not in the document and was removed"), std::string::npos)
        << imported.err;
    using Macros = decltype(macrosOf(target.path()));
    // Only Jump and Fire remain, in document order and with their lines.
    EXPECT_EQ(macrosOf(target.path()), (Macros{{"Jump", {"A   Dn", "A   Up"}}, {"Fire", {"B   Dn"}}}));
}

// What the macro list and the name box can hold decides what import takes:
// names are trimmed as the window trims them; a set of names the list cannot
// reach whole, or a name longer than the box, is refused by name.
TEST(ExportImport, ImportedMacroNamesAreTheNamesTheWindowWouldTake) {
    test::TempDir source, target;
    runCtl({"show", "--config-dir", source.path().string()});
    runCtl({"show", "--config-dir", target.path().string()});
    Json document = Json::parse(exportOf(source.path()));
    const auto macro = [](const std::string& name) {
        return Json{{"name", name}, {"loopCount", 1}, {"lines", Json::array({"A   Dn", "50 ms", "A   Up"})}};
    };

    // Leading and trailing spaces and tabs are trimmed on import, which gives Jump and Fire.
    document["macros"] = Json::array({macro(" Jump\t"), macro("Fire ")});
    writeText(source / "m.json", document.dump());
    ASSERT_EQ(importInto(target.path(), source / "m.json").status, 0);
    using Macros = decltype(macrosOf(target.path()));
    const std::vector<std::string> lines{"A   Dn", "50 ms", "A   Up"};
    EXPECT_EQ(macrosOf(target.path()), (Macros{{"Jump", lines}, {"Fire", lines}}));
    const std::vector<Bytes> before = folderFiles(target.path());

    Json twelve = Json::array();
    // Each name is 28 copies of one letter plus a two-digit number, 30 characters in all. The
    // error names index 8, whose name is 28 copies of 'a' + 8, which is 'i', followed by 10 + 8 =
    // 18.
    for (int i = 0; i < 12; ++i) twelve.push_back(macro(std::string(28, 'a' + i) + std::to_string(10 + i)));
    const struct {
        const char* what;
        Json macros;
        std::string said;
    } refused[] = {
        {"twelve names of 30 characters", twelve,
         "/macros/8/name: \"" + std::string(28, 'i') + "18\" would not be in the macro list"},
        {"longer than the name box", Json::array({macro(std::string(32, 'x'))}),
         "/macros/0/name: \"" + std::string(32, 'x') + "\" is longer than 31 characters"},
        {"the same after trimming", Json::array({macro("Jump"), macro(" jump ")}),
         "/macros/1/name: \"jump\" is there twice"},
        {"blank", Json::array({macro(" \t ")}), "/macros/0/name: must not be blank"},
        {"line too long",
         Json::array({Json{{"name", "Long"}, {"loopCount", 1}, {"lines", Json::array({std::string(1024, 'y')})}}}),
         "/macros/0/lines/0: is longer than 1023 characters"},
    };
    // Each refused set replaces the document's macros. Import must exit with status 1 and name the
    // path and the reason.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        document["macros"] = c.macros;
        writeText(source / "m.json", document.dump());
        const CtlRun run = importInto(target.path(), source / "m.json");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    // None of the refused imports changed the target's files.
    EXPECT_EQ(folderFiles(target.path()), before);
}

// Import keeps record.ini in the encoding it has; when the document's
// language would make the next reading take a legacy file for another code
// page, the file becomes UTF-16LE and still reads right.
TEST(ExportImport, ImportKeepsTheEncodingOfRecordIniReadable) {
    test::TempDir source, target;
    runCtl({"show", "--config-dir", source.path().string()});
    runCtl({"show", "--config-dir", target.path().string()});
    const std::string jump = "\xD0\x9F\xD1\x80\xD1\x8B\xD0\xB6\xD0\xBE\xD0\xBA";  // Прыжок
    Json document = Json::parse(exportOf(source.path()));
    // The only macro has a non-ASCII name, so the encoding record.ini is written in decides
    // whether the name reads back.
    document["macros"] = Json::array({Json{{"name", jump}, {"loopCount", 1}, {"lines", Json::array({"A   Dn"})}}});

    const struct {
        const char* what;
        std::string language;
        std::string before;  // record.ini in the target folder
        IniEncoding after;
    } cases[] = {
        {"UTF-16LE stays", "RUS", "\xFF\xFE" + utf8ToUtf16Le("[Old]\r\nMacroLoopTimes=1\r\n"), IniEncoding::Utf16Le},
        {"Windows-1251 stays for Russian", "RUS", "[\xCF]\r\nMacroLoopTimes=1\r\n", IniEncoding::Windows1251},
        {"Windows-1251 under Chinese becomes Unicode", "CHS", "[\xCF]\r\nMacroLoopTimes=1\r\n", IniEncoding::Utf16Le},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // str.ini is reset to Russian before each case, so only the document's language and the
        // starting record.ini vary.
        writeText(target / "str.ini", "[Skins]\r\nLan=RUS\r\n");
        // The starting record.ini is either a UTF-16LE file with its byte-order mark or a legacy
        // single-byte file.
        writeText(target / "record.ini", c.before);
        document["language"] = c.language;
        writeText(source / "m.json", document.dump());
        const CtlRun run = importInto(target.path(), source / "m.json");
        ASSERT_EQ(run.status, 0) << run.err;
        const MacroStore store(target / "record.ini");
        auto ini = store.load();
        ASSERT_TRUE(ini);
        // The file must keep its encoding, or have become UTF-16LE, and the non-ASCII name must
        // come back unchanged.
        EXPECT_EQ(ini->encoding(), c.after);
        EXPECT_EQ(store.listMacros(), std::vector<std::string>{jump});
    }
}

}  // namespace
}  // namespace qx17
