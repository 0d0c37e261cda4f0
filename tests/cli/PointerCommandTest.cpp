/*
 * Tests the `pointer` subcommand two ways. Argument checking and the "none" backend run in-process
 * through cli::runCli. The built executable runs against a GSettings keyfile, KDE config files and
 * a private X server. Each backend test keeps its environment in the command line, pointing config
 * homes at a temporary folder or the display at its own server. An exit status of 4 means the
 * desktop could not take every requested setting, while 1 marks a usage error. A test skips when
 * its tools or schemas are absent.
 */
#include "cli/Cli.h"

#include "support/PrivateXServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <sstream>

namespace qx17 {
namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// This wrapper shares its name with cli::runCli and captures both of its streams as strings.
CliRun runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Runs a shell line in a child; its stdout and exit status.
CliRun shell(const std::string& line) {
    CliRun result{-1, {}, {}};
    // stderr goes to /dev/null, so `out` holds stdout alone.
    FILE* pipe = ::popen((line + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.out += buffer;
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool onPath(const char* program) { return shell(std::string("command -v ") + program).status == 0; }

// Each bad assignment follows "pointer set --backend none". Each must exit 1 with exactly one
// "qx17ctl: " line on stderr and nothing on stdout.
TEST(PointerCommand, BadAssignmentsAreUsageErrorsBeforeAnythingIsWritten) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"speed=0"}, "speed=0: a level is 1..11"},
        {{"speed=12"}, "speed=12: a level is 1..11"},
        {{"double-click=6ms"}, "double-click=6ms: a level is 1..11"},
        {{"scroll=screen"}, "scroll=screen: scroll is a level 1..11 or page"},
        {{"precision=yes"}, "precision=yes: precision is on or off"},
        {{"speed"}, "speed: expected name=value"},
        {{"wheel=3"}, "wheel=3: the settings are speed, scroll, double-click and precision"},
        {{"speed=3", "speed=4"}, "speed=4: given twice"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"pointer", "set", "--backend", "none"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, std::string("qx17ctl: ") + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    // `set` with no assignments, and a backend name that is not recognised, are usage errors too.
    EXPECT_EQ(runCli({"pointer", "set"}).status, 1);
    EXPECT_EQ(runCli({"pointer", "--backend", "windows"}).status, 1);
}

TEST(PointerCommand, ADesktopThatTakesNothingSaysSoAndExitsFour) {
    // With the "none" backend, `show` still exits 0 and lists every setting as not available.
    const CliRun show = runCli({"pointer", "--backend", "none"});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out,
              "backend: none (this desktop takes no pointer settings)\n"
              "pointer precision: not a setting of this desktop\n"
              "pointer speed: not a setting of this desktop\n"
              "wheel scroll lines: not a setting of this desktop\n"
              "double-click time: not a setting of this desktop\n");
    // `set` exits 4 here. The message lists the settings in the fixed display order (speed, then
    // scroll lines), not in argument order.
    const CliRun set = runCli({"pointer", "set", "--backend", "none", "scroll=page", "speed=3"});
    EXPECT_EQ(set.status, 4);
    EXPECT_EQ(set.err,
              "qx17ctl: this desktop has no setting for pointer speed or wheel scroll lines; not changed "
              "(backend: none (this desktop takes no pointer settings))\n");
}

// The built tool on GNOME's real schemas, kept in a keyfile in a temporary
// folder; the session's own settings are never touched.
TEST(PointerCommand, OnGnomeWritesWhatGsettingsReadsAndShowsItsValuesAsLevels) {
    if (!onPath("gsettings")) GTEST_SKIP() << "the gsettings tool is not installed";
    test::TempDir home;
    // The keyfile backend and a temporary XDG_CONFIG_HOME keep every write inside `home`.
    // XDG_CURRENT_DESKTOP is what selects the GNOME backend.
    const std::string env = "env GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME='" + home.path().string() +
                            "' XDG_CURRENT_DESKTOP=ubuntu:GNOME ";
    const std::string ctl = env + QX17CTL_PATH + " pointer ";
    const auto get = [&](const char* key) {
        return shell(env + "gsettings get org.gnome.desktop.peripherals.mouse " + key).out;
    };
    // If showing the gsettings backend fails, the schemas are missing and the test skips rather
    // than fails.
    if (shell(ctl + "--backend gsettings").status != 0) GTEST_SKIP() << "the GNOME schemas are not installed";

    // In GSettings terms, speed level 1 is stored as -1.0, double-click level 6 as 550 ms, and
    // precision on as the 'adaptive' profile.
    EXPECT_EQ(shell(ctl + "set speed=1 double-click=6 precision=on").status, 0);
    EXPECT_EQ(get("speed"), "-1.0\n");
    EXPECT_EQ(get("double-click"), "550\n");
    EXPECT_EQ(get("accel-profile"), "'adaptive'\n");
    // GNOME has no wheel lines: said, and the rest written.
    EXPECT_EQ(shell(ctl + "set speed=6 scroll=page").status, 4);
    // Even with scroll=page refused, speed=6 is written, as 0.0.
    EXPECT_EQ(get("speed"), "0.0\n");

    // Values written straight through gsettings must be read back as levels: 500 ms shows as level
    // 6, and the 'flat' profile shows precision off.
    ASSERT_EQ(shell(env + "gsettings set org.gnome.desktop.peripherals.mouse double-click 500").status, 0);
    ASSERT_EQ(shell(env + "gsettings set org.gnome.desktop.peripherals.mouse accel-profile flat").status, 0);
    const CliRun shown = shell(ctl);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out,
              "backend: GSettings (org.gnome.desktop.peripherals.mouse)\n"
              "pointer precision: off\n"
              "pointer speed: 10 (level 6)\n"
              "wheel scroll lines: not a setting of this desktop\n"
              "double-click time: 500 ms (level 6)\n");
}

TEST(PointerCommand, OnKdeShowsPageScrollAndLevelsFromItsFiles) {
    if (!onPath("kwriteconfig5") || !onPath("kreadconfig5")) GTEST_SKIP() << "libkf5config-bin is not installed";
    test::TempDir home;
    // No display and a bus address that leads nowhere: nothing outside the folder is touched.
    const std::string env =
        "env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "
        "XDG_CONFIG_HOME='" +
        home.path().string() + "' XDG_CURRENT_DESKTOP=KDE ";
    const std::string ctl = env + QX17CTL_PATH + " pointer ";
    // For KDE, speed level 11 shows as 20, scroll level 7 as 7 lines, and double-click level 1 as
    // 900 ms.
    EXPECT_EQ(shell(ctl + "set speed=11 scroll=7 double-click=1 precision=off").status, 0);
    EXPECT_EQ(shell(ctl).out,
              "backend: KDE Plasma (kcminputrc, kdeglobals)\n"
              "pointer precision: off\n"
              "pointer speed: 20 (level 11)\n"
              "wheel scroll lines: 7 lines (level 7)\n"
              "double-click time: 900 ms (level 1)\n");
    // Plasma scrolls by lines only.
    EXPECT_EQ(shell(ctl + "set scroll=page").status, 4);
    // Refusing scroll=page leaves the earlier 7 lines in kdeglobals.
    EXPECT_EQ(shell(env + "kreadconfig5 --file kdeglobals --group KDE --key WheelScrollLines").out, "7\n");
}

TEST(PointerCommand, OnAnX11SessionWritesTheCorePointerThatXsetShows) {
    test::PrivateXServer server;
    // An empty display string means the private server did not start.
    if (server.display().empty() || !onPath("xset")) GTEST_SKIP() << "Xvfb or xset is not installed";
    const std::string env =
        "env -u WAYLAND_DISPLAY DISPLAY=" + server.display() + " XDG_CURRENT_DESKTOP=XFCE XDG_SESSION_TYPE=x11 ";
    const std::string ctl = env + QX17CTL_PATH + " pointer ";
    EXPECT_EQ(shell(ctl + "set speed=11 precision=on").status, 0);
    // Speed level 11 with precision on must appear in xset as acceleration 30/10 with threshold 4.
    EXPECT_NE(shell(env + "xset q").out.find("acceleration:  30/10    threshold:  4"), std::string::npos);
    EXPECT_EQ(shell(ctl).out,
              "backend: X11 (core pointer)\n"
              "pointer precision: on\n"
              "pointer speed: 20 (level 11)\n"
              "wheel scroll lines: not a setting of this desktop\n"
              "double-click time: not a setting of this desktop\n");
}

}  // namespace
}  // namespace qx17
