// The single-key dialog under a real X server: keys sent through XTest
// (xdotool) must arrive with the names of the key-name table, whatever the
// keyboard layout says. The test starts this test program again under
// xvfb-run with the xcb platform, where the dialog runs; it is skipped where
// xvfb-run or xdotool is missing.

#include "DialogTestSkin.h"
#include "buttons/EvdevKeyNaming.h"
#include "buttons/qt/CSingleDialog.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qx17 {
namespace {

constexpr const char* kChildVariable = "QX17_REAL_X_CHILD";

// Sends one key through XTest and lets the dialog see its press and release.
void sendKey(const QString& keysym) {
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keysym}), 0) << qPrintable(keysym);
    QTest::qWait(300);
}

TEST(RealXKeyTest, SingleKeyDialogNamesKeysSentThroughXTest) {
    if (std::getenv(kChildVariable)) GTEST_SKIP() << "the child run";
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfbRun.isEmpty() || xdotool.isEmpty()) GTEST_SKIP() << "needs xvfb-run and xdotool";

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    // The X libraries keep buffers until exit; under the leak checker of a
    // sanitizer build that would fail a child whose test passed.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                          QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=RealXKeyTest.ChildUnderRealX")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "child did not finish";
    const QString output = QString::fromUtf8(child.readAll());
    if (output.contains(QStringLiteral("could not connect to display")) ||
        output.contains(QStringLiteral("xvfb-run: error")))
        GTEST_SKIP() << "no X server could be started:\n" << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(RealXKeyTest, ChildUnderRealX) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only inside SingleKeyDialogNamesKeysSentThroughXTest";
    test::TempDir dir;
    test::writeDialogSkin(dir / "Skins");
    SkinStyle style;
    test::setDialogStyle(style, dir / "Skins" / "Default", Language::English);
    test::RecordingMessageSink messages;
    EvdevKeyNaming naming;
    CSingleDialog dialog({style, messages, nullptr}, naming);
    ASSERT_TRUE(test::showAndActivate(dialog));
    // Without a window manager the keyboard follows the pointer.
    const QPoint centre = dialog.mapToGlobal(dialog.rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    QTest::qWait(200);

    sendKey(QStringLiteral("F5"));
    EXPECT_EQ(dialog.keyName(), "F5");
    sendKey(QStringLiteral("Control_R"));
    EXPECT_EQ(dialog.keyName(), "Right Ctrl");
    sendKey(QStringLiteral("KP_7"));
    EXPECT_EQ(dialog.keyName(), "Num 7");
    EXPECT_TRUE(dialog.isVisible());

    // Under a German layout "z" sits where the US layout has "Y": the name
    // follows the key's position, not the layout's letter.
    if (QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("de")}) == 0) {
        QTest::qWait(300);
        sendKey(QStringLiteral("z"));
        EXPECT_EQ(dialog.keyName(), "Y");
        QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
    } else {
        sendKey(QStringLiteral("a"));
        EXPECT_EQ(dialog.keyName(), "A");
    }
    // After a key the focus is on OK: Enter confirms the key named last.
    const QString last = dialog.keyName();
    sendKey(QStringLiteral("Return"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.keyName(), last);
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace qx17
