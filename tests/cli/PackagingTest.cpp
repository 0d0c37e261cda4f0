/*
 * Checks the packaging against the programs themselves. The man pages must name every subcommand
 * and long option that the help texts list. The desktop entries and the metainfo must hold their
 * key lines and pass the external validators when those are installed. A Debian package built by
 * CPack must install, run and purge. External tools run through `shell`, which merges stderr into
 * the output and returns the exit status. A test skips when it lacks root, a tool or the GUI
 * build. The package test arms a PackageRemover before installing, so a failed assertion still
 * triggers a purge.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "cli/Cli.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

namespace fs = std::filesystem;

// Both paths come from compile definitions and point at the source tree and the build tree.
const fs::path kSource = QX17_SOURCE_DIR;
const fs::path kBuild = QX17_BUILD_DIR;

struct Shell {
    // The status stays -1 when popen fails or the child does not exit normally.
    int status = -1;
    std::string output;  // stdout and stderr together
};

Shell shell(const std::string& command) {
    Shell result;
    // Appending 2>&1 makes `output` hold both streams in the order the child wrote them.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// `command -v` exits 0 only when the name resolves to something the shell can run.
bool haveTool(const std::string& name) { return shell("command -v " + name).status == 0; }

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// args is taken by value, so appending --help does not touch the caller's vector: {} gives the
// top-level help and {"macro"} gives "macro --help". The exit status is ignored because only the
// stdout text is wanted.
std::string ctlHelp(std::vector<std::string> args) {
    std::ostringstream out, err;
    args.push_back("--help");
    cli::runCli(args, out, err);
    return out.str();
}

// The long options a help text lists ("--config-dir"), without --help.
std::set<std::string> longOptions(const std::string& help) {
    // Every "--" is a candidate. One preceded by a lowercase letter or hyphen is skipped, as is
    // one not followed by a lowercase letter, so "---" and a bare "--" are dropped. The name runs
    // over lowercase letters and hyphens, so "--sensor 4" gives "--sensor" and a digit ends a
    // name. The set removes repeats.
    std::set<std::string> options;
    const auto isName = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        if (at > 0 && isName(help[at - 1])) continue;
        std::size_t end = at + 2;
        if (end >= help.size() || help[end] < 'a' || help[end] > 'z') continue;
        while (end < help.size() && isName(help[end])) ++end;
        // The comparison is against the whole token, so only exactly "--help" is left out.
        if (help.compare(at, end - at, "--help") != 0) options.insert(help.substr(at, end - at));
    }
    return options;
}

// roff writes "-" as "\-" in option names.
std::string roff(const std::string& option) {
    // For example, "--config-dir" becomes "\-\-config\-dir", which is how the page has to spell it
    // for find to match.
    std::string text;
    for (char c : option) text += c == '-' ? std::string("\\-") : std::string(1, c);
    return text;
}

TEST(Packaging, ManPagesCoverEveryCommandAndOption) {
    const std::string page = readText(kSource / "packaging/man/qx17ctl.1");
    const std::string help = ctlHelp({});
    const std::size_t list = help.find("Subcommands:");
    ASSERT_NE(list, std::string::npos) << help;
    // The first getline below skips the heading line. Every non-blank line after it counts as a
    // command, and its first word is taken as the command name.
    std::istringstream lines(help.substr(list));
    std::string line;
    std::getline(lines, line);
    int commands = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        ++commands;
        SCOPED_TRACE(command);
        // A subcommand counts as covered when the page has it after a .BR or .BI macro.
        EXPECT_TRUE(page.find(".BR " + command) != std::string::npos || page.find(".BI " + command) != std::string::npos)
            << "qx17ctl.1 has no entry for " << command;
        // Each subcommand's own help is scanned, and every long option it lists must appear in the
        // page in roff form.
        for (const std::string& option : longOptions(ctlHelp({command})))
            EXPECT_NE(page.find(roff(option)), std::string::npos) << "qx17ctl.1 does not name " << option;
    }
    // Requiring at least nine commands keeps the loop from passing when it finds nothing to check.
    EXPECT_GE(commands, 9);

    const fs::path vortane = kBuild / "bin/vortane";
    // The GUI half of the test needs the vortane binary, and it is skipped when that binary was
    // not built.
    if (!fs::exists(vortane)) GTEST_SKIP() << "the program is not built (no GUI build)";
    const std::string vortanePage = readText(kSource / "packaging/man/vortane.1");
    for (const std::string& option : longOptions(shell(vortane.string() + " --help").output))
        EXPECT_NE(vortanePage.find(roff(option)), std::string::npos) << "vortane.1 does not name " << option;
}

TEST(Packaging, DesktopFilesAndMetainfoAreValid) {
    const std::string entry = readText(kSource / "packaging/vortane.desktop");
    const std::string autostart = readText(kSource / "packaging/vortane-autostart.desktop");
    // The leading and trailing newlines in each pattern make it match a whole line, not part of a
    // longer value.
    for (const std::string* file : {&entry, &autostart}) {
        EXPECT_NE(file->find("[Desktop Entry]\n"), std::string::npos);
        EXPECT_NE(file->find("\nExec=vortane\n"), std::string::npos);
        EXPECT_NE(file->find("\nIcon=vortane\n"), std::string::npos);
    }
    EXPECT_NE(autostart.find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);
    // The desktop-file validators are optional: without them only the line checks above run.
    if (haveTool("desktop-file-validate")) {
        for (const char* name : {"vortane.desktop", "vortane-autostart.desktop"}) {
            const Shell check = shell("desktop-file-validate " + (kSource / "packaging" / name).string());
            EXPECT_EQ(check.status, 0) << check.output;
        }
    }
    if (!haveTool("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
    const Shell check = shell("appstreamcli validate --no-net " + (kSource / "packaging/vortane.metainfo.xml").string());
    EXPECT_EQ(check.status, 0) << check.output;
}

// Removes the package whatever happens to the test, so the machine is left
// as it was found.
struct PackageRemover {
    ~PackageRemover() {
        // The destructor runs on every exit from the test, including an ASSERT failure, so an
        // armed remover always purges.
        if (armed) shell("dpkg --purge vortane");
    }
    bool armed = false;
};

TEST(Packaging, TheDebianPackageInstallsWorksAndRemovesCleanly) {
    if (::geteuid() != 0) GTEST_SKIP() << "installing a package needs root";
    if (!haveTool("dpkg") || !haveTool("dpkg-deb")) GTEST_SKIP() << "dpkg is not available";
    if (!fs::exists(kBuild / "bin/vortane")) GTEST_SKIP() << "the program is not built (no GUI build)";
    // If vortane is already installed the test skips, so it never purges a package it did not
    // install itself.
    if (shell("dpkg-query -W -f='${Status}' vortane").output.find("installed") != std::string::npos)
        GTEST_SKIP() << "a vortane package is already installed; it is left alone";

    test::TempDir work;
    // CPack runs inside the temporary folder, and its output goes there via -B, so the .deb is
    // found by scanning that folder.
    const Shell built = shell("cd " + work.path().string() + " && " + std::string(QX17_CPACK_COMMAND) + " -G DEB --config " +
                              (kBuild / "CPackConfig.cmake").string() + " -B " + work.path().string());
    ASSERT_EQ(built.status, 0) << built.output;
    fs::path deb;
    for (const auto& file : fs::directory_iterator(work.path()))
        if (file.path().extension() == ".deb") deb = file.path();
    ASSERT_FALSE(deb.empty()) << built.output;

    const Shell contents = shell("dpkg-deb -c " + deb.string());
    // The listing text is searched once for each path. The udev rules entry is matched as a
    // fragment, so its leading directory may vary.
    for (const char* path : {"./usr/bin/vortane", "./usr/bin/qx17ctl", "./usr/share/vortane/Skins/Default/",
                             "./usr/share/applications/vortane.desktop", "./etc/xdg/autostart/vortane.desktop",
                             "./usr/share/metainfo/io.github.vortane.Vortane.metainfo.xml",
                             "./usr/share/icons/hicolor/48x48/apps/vortane.png",
                             "./usr/share/icons/hicolor/256x256/apps/vortane.png",
                             "./usr/share/man/man1/vortane.1.gz", "./usr/share/man/man1/qx17ctl.1.gz",
                             "udev/rules.d/70-vortane-qx17.rules"})
        EXPECT_NE(contents.output.find(path), std::string::npos) << path << " is not in the package";
    const Shell control = shell("dpkg-deb -I " + deb.string());
    EXPECT_NE(control.output.find("postinst"), std::string::npos);
    EXPECT_NE(control.output.find("postrm"), std::string::npos);

    // The remover is armed before `dpkg -i`, so even a failed install is purged afterwards.
    PackageRemover remover;
    remover.armed = true;
    const Shell installed = shell("dpkg -i " + deb.string());
    ASSERT_EQ(installed.status, 0) << installed.output;

    const Shell help = shell("/usr/bin/vortane --help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("Usage: vortane"), std::string::npos);
    // The config folder does not exist yet inside the work folder. `show` must still exit 0 and
    // report the 1000 Hz report rate.
    const std::string config = (work / "config").string();
    const Shell show = shell("/usr/bin/qx17ctl show --config-dir " + config);
    EXPECT_EQ(show.status, 0) << show.output;
    EXPECT_NE(show.output.find("Report rate: 1000 Hz"), std::string::npos) << show.output;
    // Only the skins line of `doctor` is checked; its exit status is not.
    const Shell doctor = shell("/usr/bin/qx17ctl doctor --simulate --config-dir " + config);
    EXPECT_NE(doctor.output.find("skins in /usr/share/vortane/Skins: Crimson, Default"), std::string::npos)
        << doctor.output;
    if (haveTool("appstreamcli")) {
        const Shell meta = shell("appstreamcli validate --no-net /usr/share/metainfo/io.github.vortane.Vortane.metainfo.xml");
        EXPECT_EQ(meta.status, 0) << meta.output;
    }

    // The remover is disarmed before the explicit purge, so its status can be checked and the
    // destructor does not purge a second time.
    remover.armed = false;
    const Shell purged = shell("dpkg --purge vortane");
    EXPECT_EQ(purged.status, 0) << purged.output;
    // After the purge, none of these installed paths may remain.
    for (const char* path : {"/usr/bin/vortane", "/usr/bin/qx17ctl", "/usr/share/vortane",
                             "/etc/xdg/autostart/vortane.desktop", "/usr/share/applications/vortane.desktop"})
        EXPECT_FALSE(fs::exists(path)) << path << " is left behind";
}

}  // namespace
}  // namespace qx17
