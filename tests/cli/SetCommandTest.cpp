/*
 * Drives the `set` command through runCtl against a temporary settings folder and checks the bytes
 * it leaves in config.bin and the labels it leaves in str.ini. SetFixture builds that folder once
 * per test: `show` seeds the factory files, then record.ini is replaced with two macros. Its
 * helpers read the result back: config.bin minus its leading flag byte becomes a SettingsRecord,
 * and one str.ini language section becomes Labels. The tests cover accepted and refused assignment
 * forms, whole-call rejection, per-call rules such as the last DPI stage and Shift placement,
 * label language, `--apply` to a simulated mouse, and damaged or missing config files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CtlRun.h"
#include "cli/Cli.h"
#include "common/AtomicFile.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"
#include "settings/SettingsRecord.h"
#include "support/TempDir.h"
#include "ui/DialogTexts.h"
#include "ui/UiTexts.h"

namespace qx17 {
namespace {

// A settings folder as a new user has it (factory config.bin and str.ini),
// with one macro "Jump" in record.ini.
struct SetFixture : ::testing::Test {
    SetFixture() {
        EXPECT_EQ(runCtl({"show", "--config-dir", dir.path().string()}).status, 0);  // sets the folder up
        // Overwrites the record.ini that `show` may have written, so macro order is known: Warmup
        // is macro 0 and Jump is macro 1, which the macro cases below rely on.
        std::ofstream(dir / "record.ini")
            << "[Warmup]\nMacroLoopTimes=1\nItemCount=0\n"
               "[Jump]\nMacroLoopTimes=2\nItemCount=2\nItem0=Space   Dn\nItem1=Space   Up\n";
    }
    // Options go after `--config-dir` and before the assignments, so a call such as set({"a=b"},
    // {"--apply"}) runs `set --config-dir DIR --apply a=b`.
    CtlRun set(std::vector<std::string> assignments, std::vector<std::string> options = {}) {
        std::vector<std::string> args{"set", "--config-dir", dir.path().string()};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), assignments.begin(), assignments.end());
        return runCtl(args);
    }
    // Dereferences the read result unchecked, so every caller must be sure config.bin exists.
    Bytes configBytes() const { return *readWholeFile(dir / "config.bin"); }
    // config.bin is one flag byte followed by the record, so the copy skips byte 0. The record
    // starts from zeroRecord so no unread field is left uninitialised.
    SettingsRecord record() const {
        SettingsRecord r = zeroRecord();
        const Bytes bytes = configBytes();
        std::copy(bytes.begin() + 1, bytes.end(), r.bytes());
        return r;
    }
    // Labels are kept per language section; the default reads the English one, and the file is
    // decoded with labelFileCodePage as `set` writes it.
    Labels labels(std::string_view section = "Setting-EN") const {
        return readLabels(*IniFile::load(dir / "str.ini", labelFileCodePage()), section);
    }

    test::TempDir dir;
};

// Pairs the assignments for one `set` call with a check run on the record and English labels that
// call left behind.
struct AcceptedCase {
    std::vector<std::string> assignments;
    std::function<void(const SettingsRecord&, const Labels&)> check;
};

TEST_F(SetFixture, EveryKindOfFieldIsWrittenAsTheWindowWritesIt) {
    using R = const SettingsRecord&;
    using L = const Labels&;
    // Stage and button numbers on the command line are 1-based while the record arrays are
    // 0-based: dpi.2 is dpiLevel[1] and button.A.4 is functionKind[3]. Levels are also stored one
    // lower, so dpi.2.level=5 gives 4 and dpi.1.level=12 gives 11.
    const std::vector<AcceptedCase> cases{
        {{"report-rate=500"}, [](R r, L) { EXPECT_EQ(r.reportRateCode, 2); }},
        {{"report-rate=125Hz"}, [](R r, L) { EXPECT_EQ(r.reportRateCode, 8); }},
        {{"dpi.2.level=5", "dpi.1.level=12"},
         [](R r, L) {
             EXPECT_EQ(r.dpiLevel[1], 4);
             EXPECT_EQ(r.dpiLevel[0], 11);
         }},
        {{"dpi.2.color=#ff4000"},
         [](R r, L) {
             // Each stage owns three consecutive colour bytes in R, G, B order starting at 3 ×
             // (stage − 1). Stage 2 therefore starts at byte 3, and #ff4000 yields 0xFF, 0x40,
             // 0x00 there.
             EXPECT_EQ(r.dpiStageColor[3], 0xFF);
             EXPECT_EQ(r.dpiStageColor[4], 0x40);
             EXPECT_EQ(r.dpiStageColor[5], 0x00);
         }},
        {{"dpi.4.enabled=off", "dpi.3.enabled=no"},
         [](R r, L) {
             EXPECT_EQ(r.dpiStageEnabled[3], 0);
             EXPECT_EQ(r.dpiStageEnabled[2], 0);
         }},
        {{"lighting=neon", "lighting.neon.period=3.5s", "lighting.neon.effect=rgb-fixed-on"},
         [](R r, L) {
             // The three lighting modes share ledParam and ledEffect by index: standard 0,
             // respiration 1, neon 2. Selecting neon stores ledMode 3, and selecting standard
             // stores 1.
             EXPECT_EQ(r.ledMode, 3);
             EXPECT_EQ(r.ledParam[2], 6);
             EXPECT_EQ(r.ledEffect[2], 3);
         }},
        {{"lighting=Standard", "lighting.standard.brightness=55%"},
         [](R r, L) {
             EXPECT_EQ(r.ledMode, 1);
             EXPECT_EQ(r.ledParam[0], 5);
         }},
        {{"lighting.respiration.period=6s", "lighting.respiration.effect=rgb-flash"},
         [](R r, L) {
             EXPECT_EQ(r.ledParam[1], 2);
             EXPECT_EQ(r.ledEffect[1], 2);
         }},
        {{"pointer.speed=6", "pointer.scroll-lines=11", "pointer.double-click=1", "pointer.precision=on",
          "pointer.page-scroll=true"},
         [](R r, L) {
             EXPECT_EQ(r.pointerSpeed, 6);
             EXPECT_EQ(r.wheelScrollLines, 11);
             EXPECT_EQ(r.doubleClickSpeed, 1);
             EXPECT_EQ(r.pointerPrecision, 1);
             EXPECT_EQ(r.wheelPageScroll, 1);
         }},
        {{"mode=B"}, [](R r, L) { EXPECT_EQ(r.shownKeyConfig, 1); }},
        {{"button.A.4=forward"},
         [](R r, L l) {
             // In Mode A the label index equals the 0-based slot, so button 4's label is l[3].
             EXPECT_EQ(r.keyConfig1.functionKind[3], 3);
             EXPECT_EQ(l[3], "Forward");
         }},
        {{"button.B.2=combo:Left Ctrl+A"},
         [](R r, L l) {
             // Mode B goes to keyConfig2 and its label to labelIndex(2, slot). Mode A's button 2
             // keeps its factory kind 1.
             EXPECT_EQ(r.keyConfig2.functionKind[1], 12);
             EXPECT_EQ(r.keyConfig2.comboModifier[1], 0x01);
             EXPECT_EQ(r.keyConfig2.comboKey1[1], 0x04);
             EXPECT_EQ(r.keyConfig2.comboKey2[1], 0x00);
             EXPECT_EQ(l[labelIndex(2, 1)], "Combo Key-Left Ctrl+A");
             EXPECT_EQ(r.keyConfig1.functionKind[1], 1);  // Mode A untouched
         }},
        // A key whose name holds "+" still splits right; names ignore letter case.
        {{"button.A.3=combo:num ++b"},
         [](R r, L l) {
             // The name "Num +" ends in "+", so splitting on every "+" would fail here. The
             // expected result is two keys and no modifier, and the label is written in the key
             // list's own spelling.
             EXPECT_EQ(r.keyConfig1.comboModifier[2], 0);
             EXPECT_EQ(r.keyConfig1.comboKey1[2], 0x57);
             EXPECT_EQ(r.keyConfig1.comboKey2[2], 0x05);
             EXPECT_EQ(l[2], "Combo Key-Num ++B");
         }},
        {{"button.A.5=macro:Jump:until-released"},
         [](R r, L l) {
             // The macro number is the 0-based position of the section in record.ini. Matching is
             // by name, and the label uses the stored spelling.
             EXPECT_EQ(r.keyConfig1.functionKind[4], 13);
             EXPECT_EQ(r.keyConfig1.macroNumber[4], 1);  // second macro of record.ini
             EXPECT_EQ(r.keyConfig1.macroRepeatMode[4], 2);
             EXPECT_EQ(l[4], "Macro Key-Jump");
         }},
        {{"button.A.5=macro:jump"},
         [](R r, L l) {
             // Leaving out the repeat mode stores mode 0.
             EXPECT_EQ(r.keyConfig1.macroRepeatMode[4], 0);
             EXPECT_EQ(l[4], "Macro Key-Jump");  // the stored spelling
         }},
        {{"button.A.6=dpi:loop"},
         [](R r, L l) {
             EXPECT_EQ(r.keyConfig1.functionKind[5], 6);
             // A DPI function stores its action in dpiAction1 at the same slot as the kind, not
             // inside keyConfig1.
             EXPECT_EQ(r.dpiAction1[5], 3);
             EXPECT_EQ(l[5], "DPI Loop");
         }},
        {{"button.A.2=windows:calculator"},
         [](R r, L l) {
             EXPECT_EQ(r.keyConfig1.functionKind[1], 8);
             EXPECT_EQ(r.keyConfig1.windowsIndex[1], 2);
             EXPECT_EQ(r.keyConfig1.windowsCode[1], 0x92);
             EXPECT_EQ(r.keyConfig1.windowsClass[1], 1);
             EXPECT_EQ(l[1], "Calculator");
         }},
        {{"button.A.2=multimedia:Vol+"},
         [](R r, L l) {
             EXPECT_EQ(r.keyConfig1.mediaIndex[1], 5);
             EXPECT_EQ(r.keyConfig1.mediaCode[1], 0xE9);
             EXPECT_EQ(l[1], "Multimedia-Vol+");
         }},
        {{"button.A.2=fire:L-Button:5:0"},
         [](R r, L l) {
             EXPECT_EQ(r.keyConfig1.functionKind[1], 10);
             EXPECT_EQ(r.keyConfig1.fireKeyIndex[1], 54);
             EXPECT_EQ(r.keyConfig1.fireKeyCode[1], 0xF0);
             EXPECT_EQ(r.keyConfig1.fireKeySpeed[1], 5);
             EXPECT_EQ(r.keyConfig1.fireKeyTimes[1], 0);
             EXPECT_EQ(l[1], "Fire Key-L-Button");
         }},
        {{"button.A.2=fire:a"},
         [](R r, L l) {  // the dialog's starting speed and count
             EXPECT_EQ(r.keyConfig1.fireKeyCode[1], 0x04);
             EXPECT_EQ(r.keyConfig1.fireKeySpeed[1], 32);
             EXPECT_EQ(r.keyConfig1.fireKeyTimes[1], 1);
             EXPECT_EQ(l[1], "Fire Key-A");
         }},
        {{"button.A.2=key:page up"},
         [](R r, L l) {
             EXPECT_EQ(r.keyConfig1.functionKind[1], 11);
             EXPECT_EQ(r.keyConfig1.singleKeyCode[1], 0x4B);
             EXPECT_EQ(l[1], "Single Key-Page Up");
         }},
        {{"button.A.7=key-off", "button.A.2=left-click", "button.A.1=right-click"},
         [](R r, L l) {
             // In order: button 2 holds a left click before button 1 gives its own up.
             EXPECT_EQ(r.keyConfig1.functionKind[0], 1);
             EXPECT_EQ(r.keyConfig1.functionKind[1], 0);
             EXPECT_EQ(r.keyConfig1.functionKind[6], 15);
             EXPECT_EQ(l[6], "Key Off");
         }},
    };
    // Each case runs on its own copy of the fixture folder, so a change made by one case cannot
    // satisfy or spoil the next.
    for (const AcceptedCase& c : cases) {
        // Tags any failure with the case's first assignment, since the loop itself gives no other
        // sign of which case failed.
        SCOPED_TRACE(c.assignments.front());
        test::TempDir fresh;
        std::filesystem::copy(
            dir.path(), fresh.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> args{"set", "--config-dir", fresh.path().string()};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        const CtlRun run = runCtl(args);
        ASSERT_EQ(run.status, 0) << run.err;
        SettingsRecord r = zeroRecord();
        const Bytes bytes = *readWholeFile(fresh / "config.bin");
        // Checking the size first keeps the copy below within the record's bytes.
        ASSERT_EQ(bytes.size(), kConfigFileSize);
        std::copy(bytes.begin() + 1, bytes.end(), r.bytes());
        c.check(r, readLabels(*IniFile::load(fresh / "str.ini", labelFileCodePage()), "Setting-EN"));
    }
}

// Each bad form is sent together with a valid report-rate=250. The call must still fail with
// status 1 and print "qx17ctl: set: <assignment>: <reason>" plus "nothing was changed". Both files
// are compared byte for byte only after all cases, so no case may have written anything.
TEST_F(SetFixture, RefusedFormsNameTheirReasonAndWriteNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"report-rate=300", "takes 125, 250, 500 or 1000"},
        {"dpi.5.level=1", "no DPI stage 5"},
        {"dpi.1.level=13", "from 1 to 12"},
        {"dpi.1.level=two", "from 1 to 12"},
        {"dpi.1.color=#12345", "#RRGGBB"},
        {"dpi.1.color=#12345g", "#RRGGBB"},
        {"dpi.1.enabled=maybe", "on or off"},
        {"lighting=off", "takes standard, respiration, neon"},
        {"lighting.neon.period=3.25s", "0.5s to 15s"},
        {"lighting.standard.period=1s", "unknown field"},
        {"lighting.neon.effect=rgb-effect", "rgb-flash, rgb-fixed-on"},
        {"pointer.speed=0", "from 1 to 11"},
        {"pointer.wobble=1", "unknown field"},
        {"mode=C", "A or B"},
        {"button.C.1=forward", "no key configuration"},
        {"button.A.8=forward", "no button 8"},
        {"button.A.1=forward", "Left key must be selected!"},
        {"button.A.2=dance", "unknown function"},
        {"button.A.2=key:Foo", "is not a key name"},
        {"button.A.2=key:Left Ctrl", "is not a key name"},  // a modifier name, not a key name
        {"button.A.2=combo:A+", "must be followed by a key"},
        {"button.A.2=combo:A+Left Ctrl", "the modifier comes first"},
        {"button.A.2=combo:A+B+C", "at most two keys"},
        {"button.A.2=combo:Left Ctrl", "needs a key"},
        {"button.A.2=macro:Nope", "no macro \"Nope\""},
        {"button.A.2=fire:A:4", "speed must be"},
        {"button.A.2=fire:A:5:256", "times must be"},
        {"button.A.2=fire:Ctrl", "not in the fire-key list"},
        {"button.A.2=windows:Solitaire", "windows: takes one of"},
        {"button.A.2=dpi:sideways", "dpi: takes up, down, loop, shift"},
        {"nonsense", "not a FIELD=VALUE"},
        {"report-rate=", "no value"},
        {"volume=3", "unknown field \"volume\""},
    };
    const Bytes configBefore = configBytes();
    const Bytes labelsBefore = *readWholeFile(dir / "str.ini");
    for (const auto& [assignment, reason] : cases) {
        SCOPED_TRACE(assignment);
        // A good assignment beside the bad one is not written either.
        const CtlRun run = set({"report-rate=250", assignment});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("qx17ctl: set: " + assignment + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing was changed"), std::string::npos);
    }
    EXPECT_EQ(configBytes(), configBefore);
    EXPECT_EQ(*readWholeFile(dir / "str.ini"), labelsBefore);
}

TEST_F(SetFixture, EveryRefusalOfOneCallIsNamed) {
    // Every bad assignment in one call gets its own message, not just the first. The valid
    // button.A.2=forward must not be named. report-rate=1 is refused because only 125, 250, 500
    // and 1000 are accepted.
    const CtlRun run = set({"dpi.9.level=1", "report-rate=1", "button.A.2=forward"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("dpi.9.level=1: "), std::string::npos);
    EXPECT_NE(run.err.find("report-rate=1: "), std::string::npos);
    EXPECT_EQ(run.err.find("button.A.2=forward: "), std::string::npos);
}

TEST_F(SetFixture, OneDpiStageStaysOn) {
    // Switching off all four stages is refused as a whole call. Three off, as in the next call, is
    // accepted and leaves only stage 4 on.
    CtlRun run = set({"dpi.1.enabled=off", "dpi.2.enabled=off", "dpi.3.enabled=off", "dpi.4.enabled=off"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("at least one DPI stage stays on"), std::string::npos);
    run = set({"dpi.1.enabled=off", "dpi.2.enabled=off", "dpi.3.enabled=off"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(record().dpiStageEnabled, (std::array<std::uint8_t, 4>{0, 0, 0, 1}));
}

TEST_F(SetFixture, ShiftLivesInBothConfigurationsOnOneButton) {
    // Shift on button 3 is written to both configurations with kind 14, and both Mode A and Mode B
    // labels read "Shift".
    ASSERT_EQ(set({"button.A.3=shift"}).status, 0);
    EXPECT_EQ(record().keyConfig1.functionKind[2], 14);
    EXPECT_EQ(record().keyConfig2.functionKind[2], 14);
    EXPECT_EQ(labels()[labelIndex(1, 2)], "Shift");
    EXPECT_EQ(labels()[labelIndex(2, 2)], "Shift");

    // A second Shift elsewhere is refused, and the message names where the existing one is.
    // Repeating the same placement succeeds.
    const CtlRun second = set({"button.B.5=shift"});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("Shift is already on button 3 of Mode B"), std::string::npos) << second.err;
    EXPECT_EQ(set({"button.A.3=shift"}).status, 0);  // where it already is: nothing to do

    // Shift would take Mode B's only left click away.
    const CtlRun lastLeftClick = set({"button.A.2=left-click", "button.A.1=shift"});
    EXPECT_EQ(lastLeftClick.status, 1);
    EXPECT_NE(lastLeftClick.err.find("button.A.1=shift: Left key must be selected!"), std::string::npos);

    // The DPI sub-list changes the shown configuration only.
    ASSERT_EQ(set({"button.B.3=dpi:loop"}).status, 0);
    EXPECT_EQ(record().keyConfig2.functionKind[2], 6);
    EXPECT_EQ(record().keyConfig1.functionKind[2], 14);

    // Replacing Shift through the function list replaces it in both, label too.
    ASSERT_EQ(set({"button.A.3=key:F5"}).status, 0);
    EXPECT_EQ(record().keyConfig1.functionKind[2], 11);
    EXPECT_EQ(record().keyConfig2.functionKind[2], 11);
    EXPECT_EQ(labels()[labelIndex(2, 2)], "Single Key-F5");
    // Both configurations must hold the same key code, since both show the same label.
    EXPECT_EQ(record().keyConfig2.singleKeyCode[2], record().keyConfig1.singleKeyCode[2])
        << "the other mode sends the key its label names";
}

TEST_F(SetFixture, LabelsAreComposedInTheConfiguredLanguageAndFirstRunLabelsAreFilledIn) {
    // Skins/Lan selects the label language, so `set` writes to [Setting-RUS] instead of
    // [Setting-EN].
    ASSERT_TRUE(writeProfileString(dir / "str.ini", "Skins", "Lan", "RUS"));
    ASSERT_EQ(configBytes()[0], 0);  // factory file: labels never set up

    // Flag byte 0 means labels were never set up. After this call every slot has a Russian label,
    // and the flag reads 1.
    ASSERT_EQ(set({"button.A.4=forward", "button.A.2=multimedia:Mute"}).status, 0);
    const UiTexts& russian = uiTexts(Language::Russian);
    const Labels rus = labels("Setting-RUS");
    EXPECT_EQ(rus[3], russian.forward);
    // A multimedia label is the Multimedia text, a "-", and the dialog's entry name; Mute is
    // entries[4] of that list.
    EXPECT_EQ(rus[1],
              std::string(russian.multimedia) + "-" + std::string(multimediaDialogTexts(Language::Russian).entries[4]));
    // The untouched buttons got the default labels the window's first showing would give.
    EXPECT_EQ(rus[0], russian.leftClick);
    EXPECT_EQ(rus[labelIndex(2, 6)], "DPI -");
    EXPECT_EQ(rus[labelIndex(2, 11)], russian.keyOff);
    EXPECT_EQ(labels("Setting-EN")[3], "");  // other languages untouched
    EXPECT_EQ(configBytes()[0], 1);
}

TEST_F(SetFixture, ApplySendsTheResultToTheSimulatedMouse) {
    // The `--apply` run also writes config.bin, as the final record() check shows.
    const CtlRun run = set({"report-rate=500", "button.A.4=forward"}, {"--apply", "--simulate", "--dump-device"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The dump is taken from the last '{' in the output, so this parse holds only while the dumped
    // object contains no nested objects.
    const auto memory = nlohmann::json::parse(run.out.substr(run.out.rfind('{')));
    EXPECT_EQ(memory["reportRateCode"], 2);
    const auto& matrix1 = memory["keyMatrices"][0];
    EXPECT_EQ(matrix1[12], 0x01);
    EXPECT_EQ(matrix1[14], 0xF4);
    EXPECT_EQ(record().reportRateCode, 2);
}

TEST_F(SetFixture, AMissingOrDamagedConfigFileIsNotEdited) {
    // The file is cut to 100 bytes, so it fails the size check and the call exits with status 2.
    std::filesystem::resize_file(dir / "config.bin", 100);
    CtlRun run = set({"report-rate=500"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("nothing else was changed"), std::string::npos);
    // The damaged file is kept aside; the edit was not made on the factory record.
    EXPECT_EQ(std::filesystem::file_size(dir / "config.bin.damaged"), 100u);
    // The damaged file is moved aside, and the config.bin present now does not hold the requested
    // report rate.
    EXPECT_NE(record().reportRateCode, 2);
    std::filesystem::remove(dir / "config.bin");
    // With no config.bin at all, `set` also exits with status 2 and does not create the file.
    run = set({"report-rate=500"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Config file is not exist."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "config.bin"));
}

}  // namespace
}  // namespace qx17
