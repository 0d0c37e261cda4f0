// The window and other programs sharing the settings folder: a change made
// outside (real files, the real watcher) is reloaded when the window has no
// edits of its own and asked about when it has; Apply never writes over
// another program's change unasked, and the window's own saves ask nothing.
// Cancel puts back the record and the labels together.

#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/simulated/SimulatedDevice.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/MainWindowRegions.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using namespace mainwindow;

QPoint inside(const Region& region) { return {region.left + 2, region.top + 2}; }

class SettingsFolderWatchTest : public ::testing::Test {
protected:
    void start(bool trayPresent = true) {
        test::writeTestSkin(m_dir / "Skins");
        std::filesystem::create_directories(folder());
        ASSERT_TRUE(writeFileAtomically(folder() / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(folder() / "str.ini", factoryLabelFile()).ok());
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        m_backends = std::move(*backends);
        m_tray = std::make_unique<NotificationArea>(trayPresent, false);
        MainWindowContext context{folder(),  m_dir / "Skins", *m_backends.enumerator, m_backends.monitor.get(),
                                  m_sleeper, m_messages,      nullDebugLog(),         *m_tray};
        context.askReload = [this](const QString& question) {
            m_questions.push_back(question);
            return m_answerReload;
        };
        m_window = std::make_unique<CHidMouseDlg>(std::move(context));
        m_window->initialise();
        emit m_tray->activated();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    std::filesystem::path folder() const { return m_dir / "config"; }
    SettingsRecord& record() { return m_window->settings().record; }
    SettingsRecord fileRecord() {
        SettingsState state;
        test::RecordingMessageSink ignored;
        loadConfigFile(folder() / "config.bin", state, ignored);
        return state.record;
    }
    // Another program's save: config.bin with a new report rate and a label.
    void changeOutside(std::uint8_t rateCode, const std::string& label) {
        SettingsRecord changed = fileRecord();
        changed.reportRateCode = rateCode;
        ASSERT_TRUE(writeFileAtomically(folder() / "config.bin", configFileBytes(changed, 1)).ok());
        ASSERT_TRUE(writeProfileString(folder() / "str.ini", "Setting-EN", "Item1", label).ok());
    }
    void click(QPoint point) { QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point); }

    test::TempDir m_dir;
    test::RecordingSleeper m_sleeper;
    test::RecordingMessageSink m_messages;
    DeviceBackends m_backends;
    std::unique_ptr<NotificationArea> m_tray;
    std::unique_ptr<CHidMouseDlg> m_window;
    std::vector<QString> m_questions;
    bool m_answerReload = false;
};

TEST_F(SettingsFolderWatchTest, AnOutsideChangeIsReloadedWhenTheWindowHasNoEditsAndApplyKeepsIt) {
    start();
    changeOutside(2, "Outside");
    ASSERT_TRUE(QTest::qWaitFor([&] { return record().reportRateCode == 2; }, 5000)) << "the change was not seen";
    EXPECT_EQ(m_window->labels()[0], "Outside");
    EXPECT_EQ(m_window->settings().appliedSnapshot, record()) << "the reloaded state is the one Cancel returns to";
    EXPECT_TRUE(m_questions.empty());

    click(inside(kApply));
    EXPECT_EQ(fileRecord().reportRateCode, 2);
    EXPECT_EQ(readProfileString(folder() / "str.ini", "Setting-EN", "Item1"), "Outside");
    EXPECT_EQ(m_backends.simulated->mouse().memory().reportRateCode, 2);
}

TEST_F(SettingsFolderWatchTest, WithEditsTheUserChoosesBetweenReloadAndKeepingTheirs) {
    for (const bool reload : {true, false}) {
        SCOPED_TRACE(reload ? "reload" : "keep mine");
        start();
        m_answerReload = reload;
        record().pointerSpeed = 9;  // an edit not yet applied
        changeOutside(2, "Outside");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_questions.empty(); }, 5000)) << "the user was not asked";
        EXPECT_TRUE(m_questions.front().contains(QString::fromStdString(folder().string())));
        EXPECT_EQ(record().reportRateCode, reload ? 2 : factoryRecord().reportRateCode);
        EXPECT_EQ(record().pointerSpeed, reload ? factoryRecord().pointerSpeed : 9);
        QTest::qWait(300);
        EXPECT_EQ(m_questions.size(), 1u) << "asked once per change";

        // Keeping theirs, the user's Apply writes their settings: they were told.
        click(inside(kApply));
        EXPECT_EQ(fileRecord(), record());
        EXPECT_EQ(m_questions.size(), 1u);
        m_window.reset();
        m_questions.clear();
    }
}

TEST_F(SettingsFolderWatchTest, ApplyRightAfterAnOutsideChangeAsksBeforeWritingAnything) {
    start();
    m_answerReload = true;
    record().pointerSpeed = 9;
    const MouseMemory before = m_backends.simulated->mouse().memory();
    changeOutside(2, "Outside");
    click(inside(kApply));  // before the watcher's notice is handled
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(fileRecord().reportRateCode, 2) << "the other program's change stays";
    EXPECT_EQ(m_backends.simulated->mouse().memory(), before) << "nothing was sent";
    EXPECT_EQ(record().reportRateCode, 2);
}

TEST_F(SettingsFolderWatchTest, TheWindowsOwnSavesAreNoOutsideChange) {
    start();
    record().reportRateCode = 4;
    click(inside(kApply));
    ASSERT_EQ(fileRecord().reportRateCode, 4);
    record().pointerSpeed = 9;  // an edit after the save: a false alarm would ask
    QTest::qWait(500);
    m_window->checkOutsideChange();
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(record().pointerSpeed, 9);
}

// Without a notification area and a window manager the window cannot hide:
// after Cancel it must show, and Apply must save, the labels that go with the
// restored record.
TEST_F(SettingsFolderWatchTest, CancelRestoresTheLabelsWithTheRecord) {
    start(false);
    const Labels applied = m_window->labels();
    const SettingsRecord appliedRecord = record();
    click(inside(basicpage::kKeyDefault));
    record().keyConfig1.functionKind[2] = 7;
    m_window->labels()[2] = "Edited";
    click(inside(kCancel));
    EXPECT_EQ(record(), appliedRecord);
    EXPECT_EQ(m_window->labels(), applied);
    if (m_window->isVisible() && !m_window->isMinimized()) {
        EXPECT_FALSE(m_window->redrawPending()) << "the restored labels are drawn at once";
        click(inside(kApply));
        EXPECT_EQ(readProfileString(folder() / "str.ini", "Setting-EN", "Item3"), applied[2]);
    }
}

}  // namespace
}  // namespace qx17
