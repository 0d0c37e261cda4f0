// The built program as a user starts it.

#include "app/SingleInstanceLock.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

// Expects the built program to sit in the same folder as this test binary.
QString programPath() { return QCoreApplication::applicationDirPath() + "/vortane"; }

// A run that never started, such as after a failed chown, keeps finished false and exitCode -1.
struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out, err;
};

// Runs the program as an ordinary user (it refuses root) with its own
// runtime and configuration folders.
ProgramRun runProgram(const test::TempDir& dir, const QStringList& args, bool asRoot = false) {
    // XDG_RUNTIME_DIR points at the temp folder, so the program's lock file is created where the
    // test can also hold it (see 207).
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    QStringList all = args;
    // As root, the program is started through setpriv under uid and gid 65534 with no extra
    // groups. The temp folder is given to that user first, so the program can write in it.
    if (::geteuid() == 0 && !asRoot) {
        // The folder must belong to the user the program runs as.
        if (::chown(dir.path().c_str(), 65534, 65534) != 0) return {};
        all = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", programPath()} + args;
        process.start("setpriv", all);
    } else {
        process.start(programPath(), all);
    }
    ProgramRun run;
    run.finished = process.waitForFinished(10000);
    // On a timeout, the process is killed and then waited for, so the exit code and output are
    // read from a process that has ended.
    if (!run.finished) process.kill(), process.waitForFinished();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo(programPath()).isExecutable()) GTEST_SKIP() << "vortane is not built";
    }
    test::TempDir m_dir;
};

TEST_F(ProgramProcessTest, SecondCopyEndsAtOnceWithStatusZero) {
    const QString config = QString::fromStdString((m_dir / "config").string());
    // The first copy, represented by its lock.
    SingleInstanceLock first(m_dir / "KR64_QX17Mutex");
    ASSERT_TRUE(first.acquired());
    if (::geteuid() == 0) {
        // Under root, the lock file is handed to the same user the program is lowered to, so that
        // user can open it.
        ASSERT_EQ(::chown((m_dir / "KR64_QX17Mutex").c_str(), 65534, 65534), 0);
    }
    const ProgramRun run = runProgram(m_dir, {"--simulate", "--config-dir", config});
    ASSERT_TRUE(run.finished) << "a second copy must not stay";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST_F(ProgramProcessTest, StartsShowsTheWindowAndEndsWhenAsked) {
    // The program creates and seeds the folder itself.
    const QString config = QString::fromStdString((m_dir / "config").string());
    // The config folder does not exist beforehand. --exit-when-shown ends the run once the window
    // has appeared.
    const ProgramRun run = runProgram(m_dir, {"--simulate", "--config-dir", config, "--exit-when-shown"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(std::filesystem::exists(m_dir / "config" / "str.ini")) << "first start wrote the labels";
}

TEST_F(ProgramProcessTest, CommandLineMistakesAndHelp) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* inOutput;
    };
    const Case cases[] = {
        {{"--help"}, 0, "--simulate"},
        {{"--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"--sensor", "x"}, 2, "--sensor needs a number"},
        {{"--config-dir"}, 2, "--config-dir needs a value"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(m_dir, c.args);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        // The text may go to either stream, so the test searches both together.
        EXPECT_TRUE((run.out + run.err).contains(c.inOutput)) << (run.out + run.err).toStdString();
    }
}

TEST_F(ProgramProcessTest, RefusesToRunAsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to try";
    // asRoot skips setpriv, so the program really starts as root and must exit with status 1.
    const ProgramRun run = runProgram(m_dir, {"--simulate"}, true);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("refusing to run as root"));
}

}  // namespace
}  // namespace qx17
