// Renders the Basic page with the program's own Default skin for the
// documentation and for a look by eye: every interface language with a
// function list and the DPI sub-list open, each sensor's DPI scale, and a
// lighting list open.

#include "DialogTestSkin.h"
#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/DropDownList.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using namespace basicpage;

// Renders the Basic page into PNG files, one per Shot. Each Shot gives the output file name, the
// interface language, the sensor type handed to the device backends, and which list to leave open.
// render() builds a fresh settings folder for each shot and starts a whole program window over the
// simulated mouse. It then opens the requested list by clicking the page's regions and grabs the
// window. The test skips when the built skins are missing, then saves each image into the
// screenshot folder.
struct Shot {
    const char* file;
    const char* language;
    int sensorType;
    // ModeList: "Standard" chosen, then the mode list open again; EffectList: the effect list open.
    enum { FunctionLists, LightingList, ModeList, EffectList, Nothing } open;
};

// Each call owns its own TempDir, so a language or a choice made for one shot cannot leak into the
// next.
QImage render(const Shot& shot, const std::filesystem::path& skins) {
    test::TempDir config;
    EXPECT_TRUE(writeFileAtomically(config / "config.bin", factoryConfigFile()).ok());
    EXPECT_TRUE(writeFileAtomically(config / "str.ini", factoryLabelFile()).ok());
    // The language key must be written after factoryLabelFile(), because the atomic write replaces
    // str.ini as a whole and would drop an earlier Lan entry.
    EXPECT_TRUE(writeProfileString(config / "str.ini", "Skins", "Lan", shot.language).ok());
    test::RecordingSleeper sleeper;
    test::RecordingMessageSink messages;
    // The sensor type picks the DPI scale the page draws, which is what the sensor-1 to sensor-3
    // shots compare.
    auto backends = makeDeviceBackends({true, shot.sensorType});
    EXPECT_TRUE(backends.ok());
    NotificationArea tray(true, false);
    CHidMouseDlg window({config.path(), skins, *backends->enumerator, backends->monitor.get(), sleeper, messages,
                         nullDebugLog(), tray});
    window.initialise();
    window.showFromNotificationArea();
    // The clicks below and the final grab both need the window on screen, so the exposure is
    // checked rather than assumed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* page = dynamic_cast<BasicPage*>(window.shownPage());
    EXPECT_NE(page, nullptr);
    // A missing BasicPage yields a null QImage, which the test reports against the shot's file
    // name.
    if (!page) return {};
    // Clicks 5 pixels right of and below a region's top-left corner, in window coordinates, so the
    // click lands inside even a small region.
    const auto clickAt = [&](const Region& region) {
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(region.left + 5, region.top + 5));
    };
    // Box 3 opens its function list, and entry 6 is the one that opens the DPI sub-list when
    // hovered.
    if (shot.open == Shot::FunctionLists) {
        clickAt(buttonBox(3));
        DropDownList* list = page->functionList();
        EXPECT_NE(list, nullptr);
        // The first move into the list only enters it; the second one selects.
        const QPoint entry = list ? list->visualItemRect(list->item(6)).center() : QPoint();
        if (list) QTest::mouseMove(list->viewport(), entry - QPoint(3, 0));
        if (list) QTest::mouseMove(list->viewport(), entry);
        QApplication::processEvents();
        EXPECT_NE(page->dpiSubList(), nullptr);
    } else if (shot.open == Shot::LightingList) {
        clickAt(kLightingHeaders[1]);
        EXPECT_NE(page->lightingList(LightingList::Parameter), nullptr);
    } else if (shot.open == Shot::ModeList) {
        clickAt(kLightingHeaders[0]);
        DropDownList* modes = page->lightingList(LightingList::Mode);
        EXPECT_NE(modes, nullptr);
        if (modes) test::clickRow(*modes, 0);
        QApplication::processEvents();
        clickAt(kLightingHeaders[0]);
        EXPECT_NE(page->lightingList(LightingList::Mode), nullptr);
    } else if (shot.open == Shot::EffectList) {
        clickAt(kLightingHeaders[2]);
        EXPECT_NE(page->lightingList(LightingList::Effect), nullptr);
    }
    // Lets the pending repaints run, so that the grab shows the open lists.
    QApplication::processEvents();
    // No shot may raise a message box; one would mean the page refused a click.
    EXPECT_TRUE(messages.messages.empty());
    return window.grab().toImage();
}

TEST(BasicPageScreenshotTest, RendersEveryLanguageAndSensorScale) {
    const std::filesystem::path skins = QX17_BUILD_SKINS_DIR;
    // The images are painted by the build, so a tree without them skips the test instead of
    // failing it.
    if (!std::filesystem::exists(skins / "Default" / "main.png")) GTEST_SKIP() << "skins not painted yet";
    const Shot shots[] = {
        {"basic-page-lists-EN.png", "EN", 0, Shot::FunctionLists},
        {"basic-page-lists-CHS.png", "CHS", 0, Shot::FunctionLists},
        {"basic-page-lists-CHT.png", "CHT", 0, Shot::FunctionLists},
        {"basic-page-lists-RUS.png", "RUS", 0, Shot::FunctionLists},
        {"basic-page-sensor-1.png", "EN", 1, Shot::Nothing},
        {"basic-page-sensor-2.png", "EN", 2, Shot::Nothing},
        {"basic-page-sensor-3.png", "EN", 3, Shot::LightingList},
        // The lighting lists and fields whose texts are longest.
        {"basic-page-modes-RUS.png", "RUS", 0, Shot::ModeList},
        {"basic-page-modes-CHS.png", "CHS", 0, Shot::ModeList},
        {"basic-page-effects-EN.png", "EN", 0, Shot::EffectList},
        {"basic-page-effects-RUS.png", "RUS", 0, Shot::EffectList},
    };
    // QImage::save does not create folders, so the output folder is made first.
    QDir().mkpath(QX17_SCREENSHOT_DIR);
    for (const Shot& shot : shots) {
        const QImage image = render(shot, skins);
        // ASSERT stops the loop at the first failed render; the file name tells which shot failed.
        ASSERT_FALSE(image.isNull()) << shot.file;
        // QX17_SCREENSHOT_DIR must be a string literal, since it is joined to "/" by literal
        // concatenation.
        EXPECT_TRUE(image.save(QStringLiteral(QX17_SCREENSHOT_DIR "/") + QString::fromLatin1(shot.file))) << shot.file;
    }
}

}  // namespace
}  // namespace qx17
