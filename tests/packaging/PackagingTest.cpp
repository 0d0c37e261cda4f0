/*
 * Checks the packaging files against the built programs. The manual pages must name every
 * subcommand and long option that the help texts list. The desktop entries and metainfo must hold
 * the expected keys and pass the system validators where those are installed. A Debian package
 * built with cpack into a temporary folder must have the right contents, ownership, control data
 * and maintainer scripts. Every external command goes through shell(), which merges stderr into
 * stdout and returns the exit status. The DebianPackage fixture builds the package once for the
 * whole test program, and each case then works only in its own scratch folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/Cli.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

namespace fs = std::filesystem;

// Both folders come from compile definitions. Packaging files are read from the source tree; built
// programs and the CPack configuration come from the build folder.
const fs::path kSource = QX17_SOURCE_DIR;
const fs::path kBuild = QX17_BUILD_DIR;

// status stays -1 when popen fails or the command does not exit normally, so callers can tell that
// apart from any real exit code 0 to 255.
struct Shell {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the command through the shell with popen and reads output until fread returns 0. If popen
// fails, the result has status -1 and empty output.
Shell shell(const std::string& command) {
    Shell result;
    // Redirecting stderr puts the tools' diagnostics into output, which the assertions print when
    // a check fails.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A command killed by a signal reports -1 rather than a status taken from the raw wait value.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// command -v exits 0 only when the name resolves, so optional tools are detected without running
// them.
bool haveTool(const std::string& name) { return shell("command -v " + name).status == 0; }

// A missing or unreadable file yields an empty string, not an exception, so the find checks that
// follow fail instead of aborting the test.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the CLI entry point in-process with --help appended, so no built binary is needed. args is
// taken by value so the caller's vector is untouched; the exit status and stderr are discarded.
std::string ctlHelp(std::vector<std::string> args) {
    std::ostringstream out, err;
    args.push_back("--help");
    cli::runCli(args, out, err);
    return out.str();
}

// The long options a help text lists ("--config-dir"), without --help.
std::set<std::string> longOptions(const std::string& help) {
    std::set<std::string> options;
    // Names are lowercase letters and hyphens. Anything else ends an option, so "--config-dir=DIR"
    // and "--simulate," give "--config-dir" and "--simulate".
    const auto isName = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    // Each search resumes two characters past the last "--", so every occurrence in the text is
    // tried once.
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        // A "--" preceded by a letter or hyphen sits inside a word or a longer dash run. For a
        // separator "----", the match at 0 fails the next check and the match at 2 is skipped
        // here.
        if (at > 0 && isName(help[at - 1])) continue;
        std::size_t end = at + 2;
        // A lowercase letter must follow the dashes, which rules out a bare "--" at the end of the
        // text or before a space.
        if (end >= help.size() || help[end] < 'a' || help[end] > 'z') continue;
        while (end < help.size() && isName(help[end])) ++end;
        // The compare uses the found length, so only exactly "--help" is dropped; a longer name
        // such as "--help-all" would be kept.
        if (help.compare(at, end - at, "--help") != 0) options.insert(help.substr(at, end - at));
    }
    return options;
}

// roff writes "-" as "\-" in option names.
std::string roff(const std::string& option) {
    std::string text;
    for (char c : option) text += c == '-' ? std::string("\\-") : std::string(1, c);
    return text;
}

// Each non-blank line after the "Subcommands:" heading is read as one subcommand, named by its
// first word. The page must have a .BR or .BI line for it and must name every long option in that
// subcommand's own help.
TEST(Packaging, ManPagesCoverEveryCommandAndOption) {
    const std::string page = readText(kSource / "packaging/man/qx17ctl.1");
    const std::string help = ctlHelp({});
    const std::size_t list = help.find("Subcommands:");
    ASSERT_NE(list, std::string::npos) << help;
    std::istringstream lines(help.substr(list));
    std::string line;
    // help.substr starts at the heading, so this first getline consumes the rest of the heading
    // line and it is not counted as a command.
    std::getline(lines, line);
    int commands = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string command;
        // Only blank lines are skipped, so any text printed after the list would also be taken as
        // a subcommand.
        if (!(words >> command)) continue;
        ++commands;
        SCOPED_TRACE(command);
        EXPECT_TRUE(page.find(".BR " + command) != std::string::npos ||
                    page.find(".BI " + command) != std::string::npos)
            << "qx17ctl.1 has no entry for " << command;
        for (const std::string& option : longOptions(ctlHelp({command})))
            EXPECT_NE(page.find(roff(option)), std::string::npos) << "qx17ctl.1 does not name " << option;
    }
    // A lower bound on the count keeps a parse that stops early from passing with few or no
    // checks.
    EXPECT_GE(commands, 9);

    const fs::path vortane = kBuild / "bin/vortane";
    // The checks above have already run and recorded their results before this skip.
    if (!fs::exists(vortane)) GTEST_SKIP() << "the program is not built (no GUI build)";
    const std::string vortanePage = readText(kSource / "packaging/man/vortane.1");
    // This program's help comes from running the built binary, unlike the control tool's
    // in-process help.
    for (const std::string& option : longOptions(shell(vortane.string() + " --help").output))
        EXPECT_NE(vortanePage.find(roff(option)), std::string::npos) << "vortane.1 does not name " << option;
}

TEST(Packaging, DesktopFilesAndMetainfoAreValid) {
    const std::string entry = readText(kSource / "packaging/vortane.desktop");
    const std::string autostart = readText(kSource / "packaging/vortane-autostart.desktop");
    for (const std::string* file : {&entry, &autostart}) {
        // Surrounding newlines keep each key from matching as part of a longer line, such as
        // "Exec=vortane --hidden".
        EXPECT_NE(file->find("[Desktop Entry]\n"), std::string::npos);
        EXPECT_NE(file->find("\nExec=vortane\n"), std::string::npos);
        EXPECT_NE(file->find("\nIcon=vortane\n"), std::string::npos);
    }
    // Only the autostart entry must carry the GNOME autostart key.
    EXPECT_NE(autostart.find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);
    // A missing desktop-file-validate silently skips its checks, while a missing appstreamcli
    // marks the whole test as skipped.
    if (haveTool("desktop-file-validate")) {
        for (const char* name : {"vortane.desktop", "vortane-autostart.desktop"}) {
            const Shell check = shell("desktop-file-validate " + (kSource / "packaging" / name).string());
            EXPECT_EQ(check.status, 0) << check.output;
        }
    }
    if (!haveTool("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
    const Shell check =
        shell("appstreamcli validate --no-net " + (kSource / "packaging/vortane.metainfo.xml").string());
    EXPECT_EQ(check.status, 0) << check.output;
}

// The package is built from this build folder into a temporary folder and
// only ever taken apart there: nothing is installed on the machine running
// the test, and a vortane package installed on it is never touched.
class DebianPackage : public ::testing::Test {
protected:
    // Built once for all the cases of this program.
    static void SetUpTestSuite() {
        // The reason is stored rather than skipped here, so that each case's SetUp reports it as
        // that case's skip.
        if (!haveTool("dpkg-deb")) {
            s_skip = "dpkg-deb is not available";
            return;
        }
        if (!fs::exists(kBuild / "bin/vortane")) {
            s_skip = "the program is not built (no GUI build)";
            return;
        }
        // Held by pointer so that the folder outlives individual cases until TearDownTestSuite
        // deletes it.
        s_work = new test::TempDir;
        const std::string work = s_work->path().string();
        // cpack runs in the work folder with -B pointing there too, so the package and its
        // intermediate files land outside the build and source folders.
        const Shell built = shell("cd " + work + " && " + std::string(QX17_CPACK_COMMAND) + " -G DEB --config " +
                                  (kBuild / "CPackConfig.cmake").string() + " -B " + work);
        // Kept so that SetUp can print cpack's output when no .deb appeared.
        s_buildOutput = built.output;
        for (const auto& file : fs::directory_iterator(s_work->path()))
            if (file.path().extension() == ".deb") s_deb = file.path();
    }
    static void TearDownTestSuite() {
        delete s_work;
        s_work = nullptr;
    }

    void SetUp() override {
        if (!s_skip.empty()) GTEST_SKIP() << s_skip;
        // A cpack run that produced no .deb fails every case, and each failure shows cpack's
        // output.
        ASSERT_FALSE(s_deb.empty()) << "cpack made no package:\n" << s_buildOutput;
        m_deb = s_deb;
    }

    // Runs a command with a home of its own, so no file of the user running
    // the test (settings, skins of their own) takes part.
    Shell run(const std::string& command) const {
        // Unsetting the XDG config and data variables makes the programs fall back to paths
        // derived from HOME, which points into this case's scratch folder.
        return shell("env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME=" + (m_work / "home").string() + " " + command);
    }

    // Suite-wide state, filled once by SetUpTestSuite and read by each case's SetUp.
    inline static test::TempDir* s_work = nullptr;
    inline static fs::path s_deb;
    inline static std::string s_skip;
    inline static std::string s_buildOutput;

    test::TempDir m_work;  // this case's own scratch folder
    // Copy of the suite's package path, taken in SetUp after checking that it exists.
    fs::path m_deb;
};

TEST_F(DebianPackage, HoldsEveryFileUnderTheSystemFoldersOwnedByRoot) {
    // Each expected path is matched as a substring of the listing. The udev rule is given without
    // its leading folders, so any of the allowed roots below satisfies it.
    const Shell contents = shell("dpkg-deb -c " + m_deb.string());
    ASSERT_EQ(contents.status, 0) << contents.output;
    for (const char* path :
         {"./usr/bin/vortane", "./usr/bin/qx17ctl", "./usr/share/vortane/Skins/Default/",
          "./usr/share/vortane/Skins/Crimson/", "./usr/share/applications/vortane.desktop",
          "./etc/xdg/autostart/vortane.desktop", "./usr/share/metainfo/io.github.vortane.Vortane.metainfo.xml",
          "./usr/share/icons/hicolor/48x48/apps/vortane.png", "./usr/share/icons/hicolor/256x256/apps/vortane.png",
          "./usr/share/man/man1/vortane.1.gz", "./usr/share/man/man1/qx17ctl.1.gz",
          "udev/rules.d/70-vortane-qx17.rules"})
        EXPECT_NE(contents.output.find(path), std::string::npos) << path << " is not in the package";

    // Every entry: root's, and in a folder a package may use (never /usr/local,
    // never the build folder).
    std::istringstream lines(contents.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path;
        // dpkg-deb -c prints tar-style columns in this order. A path containing spaces would be
        // cut at the first space.
        fields >> mode >> owner >> size >> date >> time >> path;
        SCOPED_TRACE(line);
        EXPECT_EQ(owner, "root/root");
        // Only the archive root "./" and paths under ./usr/ or ./etc/ pass; the next check further
        // excludes anything under ./usr/local.
        EXPECT_TRUE(path == "./" || path.rfind("./usr/", 0) == 0 || path.rfind("./etc/", 0) == 0);
        EXPECT_EQ(path.rfind("./usr/local", 0), std::string::npos);
        if (path == "./usr/bin/vortane" || path == "./usr/bin/qx17ctl") {
            // Both installed programs must be executable by everyone and writable only by root.
            EXPECT_EQ(mode, "-rwxr-xr-x");
        }
    }
}

TEST_F(DebianPackage, ControlDataNamesItsScriptsAndConfigurationFiles) {
    // Without a member name, -I prints the control fields plus the list of control members, so the
    // script and conffiles names are found in that listing.
    const Shell control = shell("dpkg-deb -I " + m_deb.string());
    ASSERT_EQ(control.status, 0) << control.output;
    for (const char* field : {"Package: vortane", "Architecture: amd64", "Depends: ", "Recommends: udev", "postinst",
                              "postrm", "conffiles"})
        EXPECT_NE(control.output.find(field), std::string::npos) << field << "\n" << control.output;
    // Naming the conffiles member prints only its contents. The autostart entry must be listed
    // there, and no path under /usr may be.
    const Shell conffiles = shell("dpkg-deb -I " + m_deb.string() + " conffiles");
    EXPECT_NE(conffiles.output.find("/etc/xdg/autostart/vortane.desktop\n"), std::string::npos) << conffiles.output;
    EXPECT_EQ(conffiles.output.find("/usr/"), std::string::npos) << "files under /usr are not configuration\n"
                                                                 << conffiles.output;
}

// The maintainer scripts run against a udevadm of our own that records its
// arguments: the rule is reloaded on configure, remove and purge.
TEST_F(DebianPackage, MaintainerScriptsReloadTheUdevRule) {
    const fs::path control = m_work / "control";
    // -e extracts the control members, maintainer scripts included, into this case's folder.
    ASSERT_EQ(shell("dpkg-deb -e " + m_deb.string() + " " + control.string()).status, 0);
    const fs::path bin = m_work / "fakebin";
    const fs::path calls = m_work / "udevadm-calls";
    fs::create_directories(bin);
    {
        std::ofstream udevadm(bin / "udevadm");
        // Each call appends its arguments as one line to the calls file.
        udevadm << "#!/bin/sh\necho \"$*\" >> '" << calls.string() << "'\n";
    }
    // owner_all adds execute permission, without which the shell could not run the file found
    // through PATH.
    fs::permissions(bin / "udevadm", fs::perms::owner_all);
    // The recording folder comes first in PATH, so the scripts call it instead of the system's
    // udevadm.
    const std::string path = "PATH=" + bin.string() + ":/usr/bin:/bin ";
    // The record of one reload: reload the rules, then trigger a change event limited to hidraw
    // devices.
    const std::string reload = "control --reload-rules\ntrigger --subsystem-match=hidraw --action=change\n";

    // configure, remove and purge must reload exactly once; abort-upgrade and upgrade must not
    // call udevadm at all.
    const struct {
        const char* script;
        const char* argument;
        bool reloads;
    } cases[] = {{"postinst", "configure", true},
                 {"postinst", "abort-upgrade", false},
                 {"postrm", "remove", true},
                 {"postrm", "purge", true},
                 {"postrm", "upgrade", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.argument);
        // Clearing the record per case confines the check to this script's calls. With no calls,
        // readText finds no file and returns "", which matches the no-reload expectation.
        fs::remove(calls);
        // sh -e stops at the first failing command, so a script must also exit 0 for arguments on
        // which it does nothing.
        const Shell ran = shell(path + "sh -e " + (control / c.script).string() + " " + c.argument);
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_EQ(readText(calls), c.reloads ? reload : "");
    }
}

TEST_F(DebianPackage, InstalledFilesWorkFromAnUnpackedTree) {
    const fs::path root = m_work / "root";
    // -x unpacks only the file tree, with no maintainer scripts run, into a root inside this
    // case's folder.
    const Shell unpacked = shell("dpkg-deb -x " + m_deb.string() + " " + root.string());
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    const fs::path usr = root / "usr";

    const Shell help = run((usr / "bin/vortane").string() + " --help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("Usage: vortane"), std::string::npos);
    const std::string config = (m_work / "config").string();
    // The config folder is one nothing has written, and show must still report a 1000 Hz rate.
    const Shell show = run((usr / "bin/qx17ctl").string() + " show --config-dir " + config);
    EXPECT_EQ(show.status, 0) << show.output;
    EXPECT_NE(show.output.find("Report rate: 1000 Hz"), std::string::npos) << show.output;
    // The unpacked programs find the skins of their own tree, not an installed copy.
    const Shell doctor = run((usr / "bin/qx17ctl").string() + " doctor --simulate --config-dir " + config);
    // doctor names every skin folder it looks in on one line, then the skins found.
    const std::size_t skinsLine = doctor.output.find("skins in ");
    ASSERT_NE(skinsLine, std::string::npos) << doctor.output;
    // Cuts the line from "skins in " up to its newline. If it is the last line with no newline,
    // find returns npos and substr takes the rest of the output.
    const std::string line = doctor.output.substr(skinsLine, doctor.output.find('\n', skinsLine) - skinsLine);
    // The unpacked tree's own skin folder must be among the folders searched.
    EXPECT_NE(line.find((usr / "share/vortane/Skins").string()), std::string::npos) << line;
    // Exactly these two skins, in this order, must end the line.
    EXPECT_TRUE(line.ends_with(": Crimson, Default")) << line;

    if (haveTool("desktop-file-validate")) {
        // Validates the unpacked copies, so the installed names and locations are checked as well
        // as the source files.
        for (const char* entry : {"usr/share/applications/vortane.desktop", "etc/xdg/autostart/vortane.desktop"}) {
            const Shell check = shell("desktop-file-validate " + (root / entry).string());
            EXPECT_EQ(check.status, 0) << check.output;
        }
    }
    if (haveTool("appstreamcli")) {
        const Shell meta = shell("appstreamcli validate --no-net " +
                                 (usr / "share/metainfo/io.github.vortane.Vortane.metainfo.xml").string());
        EXPECT_EQ(meta.status, 0) << meta.output;
    }
}

}  // namespace
}  // namespace qx17
