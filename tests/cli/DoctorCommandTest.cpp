/*
 * Checks the doctor's diagnosis in two ways. First, cli::doctorReport is fed hand-built
 * DoctorFacts, each starting from healthy() and changed by one case at a time. Second, the doctor
 * command is run through runCtl against temporary settings folders, with or without the simulated
 * mouse. Each report line carries a DoctorLevel: doctorAllWell turns the lines into a verdict, and
 * problems() gathers the Problem lines so each case can look for its expected advice. The command
 * tests usually run show first so the folder has its files, then spoil one of them and search
 * stdout for the "ok" and "FAIL" lines. Tests that depend on real hardware or on built skins skip
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CtlRun.h"
#include "cli/Cli.h"
#include "cli/DoctorReport.h"
#include "cli/DoctorSystem.h"
#include "common/AtomicFile.h"
#include "support/TempDir.h"

#include <sys/stat.h>
#include <cstdlib>
#include <functional>

namespace qx17 {
namespace {

namespace fs = std::filesystem;
using cli::DoctorFacts;
using cli::DoctorLevel;

// A machine where everything is in order.
DoctorFacts healthy() {
    // Every fact is set to a passing value, so each table case below changes only the facts it
    // names and the verdict turns on that change alone.
    DoctorFacts facts;
    facts.programVersion = "0.1.0";
    facts.hidapiVersion = "0.13.1";
    facts.system = "Linux 6.1";
    // A single hidraw node at nodes[0], owned by root with mode 0600; the permission cases clear
    // its canOpen flag.
    facts.nodes = {{"/dev/hidraw3", "root", "root", 0600, true, true}};
    facts.mouseAnswers = true;
    facts.udevRules = {"/usr/lib/udev/rules.d/70-vortane-qx17.rules"};
    facts.seat = "seat0";
    facts.sessionBusProblem = std::nullopt;
    facts.notificationArea = true;
    facts.notificationService = true;
    facts.settingsDir = "/home/u/.config/vortane";
    // The cases index files by position: 0 is config.bin, 1 is str.ini and 2 is record.ini, so
    // reordering this list would point them at the wrong file. record.ini is given with size 0 and
    // no state, and the healthy case still expects all to be well.
    facts.files = {{"config.bin", true, 1986, "whole", true, true},
                   {"str.ini", true, 90, "UTF-8", true, true},
                   {"record.ini", false, 0, "", true, false}};
    facts.skinsDir = "/usr/share/vortane/Skins";
    facts.skins = {"Crimson", "Default"};
    facts.chosenSkin = "Default";
    return facts;
}

// Joins only the Problem-level texts, one per line. A failure message then shows just the
// complaints, and find() can search all of them at once.
std::string problems(const std::vector<cli::DoctorLine>& lines) {
    std::string text;
    for (const auto& line : lines)
        if (line.level == DoctorLevel::Problem) text += line.text + "\n";
    return text;
}

// One row of the table: a name for SCOPED_TRACE, a function that spoils a healthy copy, the
// expected verdict, and text that must appear among the Problem lines.
struct DoctorCase {
    const char* name;
    void (*change)(DoctorFacts&);
    bool allWell;
    const char* expected;  // in a problem line, when not all is well
};

TEST(DoctorReport, SaysWhatIsWrongAndHowToFixIt) {
    // The three permission cases differ only in udevRules and seat. With no rule, the advice is
    // the rule's full tee command. With a rule but no seat, the advice is a group-based rule. With
    // both, the advice is to run udevadm trigger, because the rule has not reached the node.
    const std::vector<DoctorCase> cases{
        {"healthy", [](DoctorFacts&) {}, true, ""},
        {"no session bus is only a warning", [](DoctorFacts& f) { f.sessionBusProblem = "no address"; }, true, ""},
        {"no mouse",
         [](DoctorFacts& f) {
             f.nodes.clear();
             f.mouseAnswers = false;
         },
         false, "no VORTANE QX17 (USB 04d9:a09f) is connected"},
        {"no rule: the rule's exact line and where it goes",
         [](DoctorFacts& f) {
             f.nodes[0].canOpen = false;
             f.udevRules.clear();
         },
         false,
         "echo 'SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"04d9\", ATTRS{idProduct}==\"a09f\", TAG+=\"uaccess\"' | "
         "sudo tee /etc/udev/rules.d/70-vortane-qx17.rules"},
        {"rule but no seat: a group instead",
         [](DoctorFacts& f) {
             f.nodes[0].canOpen = false;
             f.seat.clear();
         },
         false, "GROUP=\"plugdev\", MODE=\"0660\""},
        {"rule and seat: the rule has not reached the node", [](DoctorFacts& f) { f.nodes[0].canOpen = false; }, false,
         "sudo udevadm trigger --subsystem-match=hidraw --action=change"},
        {"node open but no answer",
         [](DoctorFacts& f) {
             f.mouseAnswers = false;
             f.mouseProblem = "the mouse answered only unscrambled frames";
         },
         false, "the mouse does not answer: the mouse answered only unscrambled frames"},
        {"damaged config.bin",
         [](DoctorFacts& f) {
             f.files[0].usable = false;
             f.files[0].state = "not 1986 bytes";
         },
         false, "config.bin: 1986 bytes, not 1986 bytes"},
        {"missing str.ini", [](DoctorFacts& f) { f.files[1].exists = false; }, false, "str.ini: missing"},
        {"no skins", [](DoctorFacts& f) { f.skins.clear(); }, false, "no skins in /usr/share/vortane/Skins"},
        {"settings folder cannot be set up",
         [](DoctorFacts& f) { f.settingsProblem = "cannot create /home/u/.config/vortane"; }, false,
         "settings folder: cannot create"},
    };
    for (const DoctorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh healthy() copy, so no change carries over into the next
        // case.
        DoctorFacts facts = healthy();
        c.change(facts);
        const auto lines = cli::doctorReport(facts);
        // On a wrong verdict, the Problem lines are printed to show what the report objected to.
        EXPECT_EQ(cli::doctorAllWell(lines), c.allWell) << problems(lines);
        if (!c.allWell) {
            EXPECT_NE(problems(lines).find(c.expected), std::string::npos) << problems(lines);
        }
    }
}

// Looks for a Skins folder next to the test executable, found through /proc/self/exe. The
// error_code overloads keep a failed lookup from throwing.
bool skinsBesideTests() {
    std::error_code ec;
    return fs::is_directory(fs::read_symlink("/proc/self/exe", ec).parent_path() / "Skins", ec);
}

TEST(DoctorCommand, WithoutTheMouseSaysSoAndFails) {
    // A connected mouse would pass the hardware check, so this test runs only when no node is
    // found.
    if (!cli::mouseHidrawNodes().empty()) GTEST_SKIP() << "a VORTANE QX17 is connected to this machine";
    test::TempDir folder;
    const CtlRun run = runCtl({"doctor", "--config-dir", folder.path().string()});
    // Status 1 marks the report's failure. Even in an empty folder, the report must still describe
    // config.bin as whole at 1986 bytes and record.ini as missing with no macros.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("FAIL  no VORTANE QX17 (USB 04d9:a09f) is connected"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("qx17ctl 0.1.0, hidapi "), std::string::npos);
    EXPECT_NE(run.out.find("settings folder: " + folder.path().string()), std::string::npos);
    EXPECT_NE(run.out.find("config.bin: 1986 bytes, whole"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("str.ini: "), std::string::npos);
    EXPECT_NE(run.out.find("record.ini: missing (no macros yet)"), std::string::npos);
}

// record.ini is judged as the program reads it: a UTF-16BE file is named and
// counted (it used to read as empty and pass), one whose macros the program
// cannot see whole is no "ok".
TEST(DoctorCommand, RecordIniIsReadAsTheProgramReadsIt) {
    test::TempDir folder;
    // show is run first to set up the folder's files; its status is not checked here.
    runCtl({"show", "--config-dir", folder.path().string()});
    const std::string jump = "[Jump]\r\nMacroLoopTimes=1\r\nItemCount=1\r\nItem0=A   Dn\r\n";
    // The two leading bytes are the UTF-16BE byte-order mark.
    std::string utf16be = "\xFE\xFF";
    // Each one-byte character becomes a zero byte followed by itself. jump has 53 characters, so
    // utf16be is 2 + 106 = 108 bytes, and the expected line reads "108 bytes".
    for (char c : jump) utf16be += std::string{'\0', c};
    // A section with an empty name before the macros, and an item line longer than the program
    // reads, must both make the doctor fail record.ini instead of calling it ok.
    const struct {
        const char* what;
        std::string file;
        std::string said;
    } cases[] = {
        {"UTF-16BE", utf16be, "ok    record.ini: " + std::to_string(utf16be.size()) + " bytes, UTF-16BE, 1 macro"},
        {"a section that stops the list", "[]\r\n" + jump, "FAIL  record.ini: "},
        {"a line longer than the program reads", "[Long]\r\nItemCount=1\r\nItem0=" + std::string(1100, 'x') + "\r\n",
         "FAIL  record.ini: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites record.ini in binary mode. The temporary stream closes at the end
        // of this statement, so the bytes are on disk before doctor runs.
        std::ofstream(folder / "record.ini", std::ios::binary | std::ios::trunc) << c.file;
        const CtlRun run = runCtl({"doctor", "--simulate", "--config-dir", folder.path().string()});
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
}

TEST(DoctorCommand, WithTheSimulatedMouseAllIsInOrder) {
    test::TempDir folder;
    const CtlRun run = runCtl({"doctor", "--simulate", "--config-dir", folder.path().string()});
    // Checked before the skip, so this expectation also holds in builds without skins.
    EXPECT_NE(run.out.find("ok    the simulated mouse answers"), std::string::npos) << run.out;
    if (!skinsBesideTests()) GTEST_SKIP() << "the skins are not built (no GUI build)";
    EXPECT_NE(run.out.find("skins in "), std::string::npos);
    // Status 0 is expected only when the skins exist, because having no skins is a problem.
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Everything the program needs is in order."), std::string::npos);
}

// What the doctor says about a settings file is what the program does with
// it; a FIFO is called a FIFO, not "missing".
TEST(DoctorCommand, TellsWhatAnUnusableFileIsAndWhatTheProgramDoesWithIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        std::vector<std::string> said;
    };
    // Each case damages one file of a folder that show has just set up. A FIFO or a short
    // config.bin must be reported together with config.bin.damaged and factory settings. A folder
    // named record.ini must be called a folder.
    const std::vector<Case> cases{
        {"FIFO config.bin",
         [](const fs::path& dir) {
             fs::remove(dir / "config.bin");
             // config.bin is removed first so mkfifo can create the FIFO at its name. An ASSERT
             // inside the lambda returns only from the lambda, not from the test.
             ASSERT_EQ(::mkfifo((dir / "config.bin").c_str(), 0600), 0);
         },
         {"FAIL  config.bin:", "FIFO", "config.bin.damaged", "factory settings"}},
        {"short config.bin",
         [](const fs::path& dir) { ASSERT_TRUE(writeFileAtomically(dir / "config.bin", std::string(100, 'x'))); },
         {"FAIL  config.bin: 100 bytes, not 1986 bytes", "config.bin.damaged", "factory settings"}},
        {"folder record.ini",
         [](const fs::path& dir) { fs::create_directory(dir / "record.ini"); },
         {"record.ini:", "a folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a spoiled file never carries into the next case.
        test::TempDir folder;
        ASSERT_EQ(runCtl({"show", "--config-dir", folder.path().string()}).status, 0);
        c.spoil(folder.path());
        const CtlRun run = runCtl({"doctor", "--simulate", "--config-dir", folder.path().string()});
        for (const std::string& text : c.said)
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        // The file is present but unusable, so calling it missing, or reading it as all zeros,
        // would misdescribe it.
        EXPECT_EQ(run.out.find("config.bin: missing"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("every setting zero"), std::string::npos) << run.out;
    }
}

TEST(DoctorCommand, FindsTheSkinsOfTheUsersOwnFolder) {
    test::TempDir folder, data;
    // Builds a user skin folder, vortane/Skins/Mine holding one file, under a temporary data home.
    fs::create_directories(data / "vortane" / "Skins" / "Mine");
    ASSERT_TRUE(writeFileAtomically(data / "vortane" / "Skins" / "Mine" / "main.png", std::string("png")));
    const char* old = std::getenv("XDG_DATA_HOME");
    // The old value is copied before setenv runs, because the pointer from getenv may not stay
    // valid after the environment changes.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const CtlRun run = runCtl({"doctor", "--simulate", "--config-dir", folder.path().string()});
    // Puts the environment back right after the run, removing the variable if it had not been set,
    // so later tests see the original value.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // The report must name the user's own skins folder and the skin inside it.
    EXPECT_NE(run.out.find((data / "vortane" / "Skins").string()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Mine"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace qx17
