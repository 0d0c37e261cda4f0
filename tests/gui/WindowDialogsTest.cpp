// The dialogs as the main window uses them: the skin dialog behind the
// title-bar skin button, and the assignment dialogs behind the seam the
// button page calls, with what they return ending on the simulated mouse.

#include "DialogTestSkin.h"
#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "buttons/ButtonCodes.h"
#include "buttons/KeyTables.h"
#include "buttons/qt/CComboDialog.h"
#include "buttons/qt/CFireKeyDialog.h"
#include "buttons/qt/CMacroDialog.h"
#include "buttons/qt/ChoiceListDialog.h"
#include "buttons/qt/QtAssignmentDialogs.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/simulated/SimulatedDevice.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "skins/qt/CSkinsDialog.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/MainWindowRegions.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <fstream>

namespace qx17 {
namespace {

// The Crimson skin's page colour differs from the default skin's, so one pixel at kPageSpot tells
// which skin is drawing the page.
const QColor kCrimsonBasic{150, 20, 30};
const QPoint kPageSpot{600, 90};  // page background, away from every region

// Three pixels in from the corner puts the click inside the region, not on its edge.
QPoint inside(const Region& r) { return {r.left + 3, r.top + 3}; }
void click(QWidget& widget, QPoint point) { QTest::mouseClick(&widget, Qt::LeftButton, {}, point); }

// Answers the colour chooser with a fixed colour, or cancels.
class ScriptedColourChooser final : public ColourChooser {
public:
    // Each request's starting colour is recorded; an empty answer acts as a cancel.
    std::optional<Rgb> chooseColour(Rgb initial) override {
        asked.push_back(initial);
        return answer;
    }
    std::optional<Rgb> answer;
    std::vector<Rgb> asked;
};

class WindowDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeDialogSkin(m_dir / "Skins", QStringLiteral("Default"));
        test::writeDialogSkin(m_dir / "Skins", QStringLiteral("Crimson"));
        // Only Crimson's Basic page picture is replaced, so the two skins differ just in that
        // colour.
        test::writeSolidPng(m_dir / "Skins" / "Crimson" / "BasicSet2.png", test::kSkinWidth, test::kSkinHeight,
                            kCrimsonBasic);
        std::filesystem::create_directories(m_dir / "config");
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "str.ini", factoryLabelFile()).ok());
        // The argument's two values are passed as they stand; the test needs only the simulated
        // mouse the backends provide.
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        // The backends live in the fixture, declared before m_window, so members destroyed in
        // reverse order remove the window first and the enumerator it references outlives it.
        m_backends = std::move(*backends);
    }

    void start() {
        // The old window is destroyed first, so calling start a second time acts as a restart that
        // reads the settings the first window saved.
        m_window.reset();
        MainWindowContext context{m_dir / "config", m_dir / "Skins", *m_backends.enumerator, nullptr,
                                  m_sleeper,        m_messages,      nullDebugLog(),         m_tray};
        // The user folder is listed first, and the listing test expects the user's skins to come
        // first.
        context.skinFolders = {m_dir / "user-skins", m_dir / "Skins"};
        context.colourChooser = &m_chooser;
        context.assignmentDialogs = &m_dialogs;
        m_window = std::make_unique<CHidMouseDlg>(std::move(context));
        // The dialogs are attached to the new window and its style before initialise, so the
        // button page uses them from the start.
        m_dialogs.attach(m_window.get(), m_window->style());
        m_window->initialise();
        m_window->showFromNotificationArea();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    std::string stored(const char* key) { return readProfileString(m_dir / "config" / "str.ini", "Skins", key); }
    // The whole window is grabbed on each call, so the pixel reflects the latest repaint.
    QColor seen(QPoint point) { return m_window->grab().toImage().pixelColor(point); }
    void openSkinDialog(const std::function<void(CSkinsDialog&)>& drive) {
        // The handler is set up before the click that opens the dialog, so it can drive the dialog
        // once it appears.
        test::whenModalOpens([drive](QDialog& dialog) {
            auto* skins = qobject_cast<CSkinsDialog*>(&dialog);
            ASSERT_NE(skins, nullptr);
            drive(*skins);
        });
        click(*m_window, inside(mainwindow::kSkins));
    }
    void chooseSkin(CSkinsDialog& dialog, const QString& name) {
        click(dialog, inside(CSkinsDialog::kHeader));
        DropDownList* list = dialog.skins()->list();
        ASSERT_NE(list, nullptr);
        // An exact, single match is required, so a name listed twice fails the test.
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        test::clickRow(*list, list->row(found[0]));
    }

    test::TempDir m_dir;
    test::RecordingSleeper m_sleeper;
    test::RecordingMessageSink m_messages;
    NotificationArea m_tray{true, false};
    DeviceBackends m_backends;
    ScriptedColourChooser m_chooser;
    // The assignment dialogs read their macro names from record.ini in the config folder.
    QtAssignmentDialogs m_dialogs{m_messages, m_dir / "config" / "record.ini"};
    std::unique_ptr<CHidMouseDlg> m_window;
};

// ---------------------------------------------------------------------------
// Skin dialog

TEST_F(WindowDialogsTest, OkChangesSkinAndTextColourAtOnceAndForTheNextStart) {
    start();
    ASSERT_EQ(seen(kPageSpot), test::kBasicColor);
    const QColor before = m_window->style().textColor;
    m_chooser.answer = Rgb{1, 2, 3};
    // The chosen skin and colour must take effect at once on OK, and again at the next start.
    openSkinDialog([this](CSkinsDialog& dialog) {
        EXPECT_EQ(dialog.skins()->display()->text(), "Default");
        chooseSkin(dialog, "Crimson");
        click(dialog, inside(CSkinsDialog::kSwatch));
        EXPECT_EQ(dialog.swatch()->palette().color(QPalette::Window), QColor(1, 2, 3));
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    // The chooser starts from the current colour.
    EXPECT_EQ(m_chooser.asked,
              (std::vector<Rgb>{{static_cast<std::uint8_t>(before.red()), static_cast<std::uint8_t>(before.green()),
                                 static_cast<std::uint8_t>(before.blue())}}));
    // Besides the page colour and text colour, OK must have stored the skin name and each colour
    // channel in the Skins section of str.ini.
    EXPECT_EQ(seen(kPageSpot), kCrimsonBasic);
    EXPECT_EQ(m_window->style().textColor, QColor(1, 2, 3));
    EXPECT_EQ(stored("Path"), "Crimson");
    EXPECT_EQ(stored("RColor"), "1");
    EXPECT_EQ(stored("GColor"), "2");
    EXPECT_EQ(stored("BColor"), "3");

    start();
    EXPECT_EQ(seen(kPageSpot), kCrimsonBasic);
    EXPECT_EQ(m_window->style().textColor, QColor(1, 2, 3));
    EXPECT_TRUE(m_messages.messages.empty());
}

// A 1x1 main picture gave a window of one pixel at the next start; one far
// larger than the screen put every control out of reach. The dialog refuses
// both with the reason and keeps the current skin.
TEST_F(WindowDialogsTest, ASkinTheWindowCannotBeDrawnInIsRefusedAndTheCurrentOneKept) {
    // A 1x1 main picture and a 3000x2000 one give two skins the window cannot be drawn in.
    test::writeDialogSkin(m_dir / "Skins", QStringLiteral("Tiny"));
    test::writeSolidPng(m_dir / "Skins" / "Tiny" / "main.png", 1, 1, Qt::red);
    test::writeDialogSkin(m_dir / "Skins", QStringLiteral("Vast"));
    test::writeSolidPng(m_dir / "Skins" / "Vast" / "main.png", 3000, 2000, Qt::red);
    start();
    // The whole settings file is kept so each refusal can be checked to leave it byte for byte
    // unchanged.
    const auto file = readWholeFile(m_dir / "config" / "str.ini");
    ASSERT_TRUE(file.ok());
    const struct {
        const char* skin;
        const char* said;
    } cases[] = {
        {"Tiny",
         "The skin \"Tiny\" cannot be used: its main picture is 1x1 pixels, smaller than the 875x645 the "
         "window's controls need. The current skin is kept."},
        {"Vast", "The skin \"Vast\" cannot be used: its main picture is 3000x2000 pixels, larger than the screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        m_messages.messages.clear();
        openSkinDialog([&](CSkinsDialog& dialog) {
            chooseSkin(dialog, c.skin);
            // The display is expected to keep showing Default right after the refused skin is
            // picked.
            EXPECT_EQ(dialog.skins()->display()->text(), "Default");
            click(dialog, inside(AssignmentDialogFrame::kOkRect));
        });
        ASSERT_EQ(m_messages.messages.size(), 1u);
        // Only part of each message is matched, so the rest of its wording may vary.
        EXPECT_NE(m_messages.messages[0].text.find(c.said), std::string::npos) << m_messages.messages[0].text;
        EXPECT_EQ(seen(kPageSpot), test::kBasicColor);
        EXPECT_EQ(*readWholeFile(m_dir / "config" / "str.ini"), *file);
    }
}

TEST_F(WindowDialogsTest, CancelAfterPickingChangesNothing) {
    start();
    const auto file = readWholeFile(m_dir / "config" / "str.ini");
    ASSERT_TRUE(file.ok());
    m_chooser.answer = Rgb{9, 9, 9};
    openSkinDialog([this](CSkinsDialog& dialog) {
        chooseSkin(dialog, "Crimson");
        click(dialog, inside(CSkinsDialog::kSwatch));
        // Closing after picking both a skin and a colour must leave the page and the settings file
        // as they were.
        click(dialog, inside(AssignmentDialogFrame::kCloseRect));
    });
    EXPECT_EQ(seen(kPageSpot), test::kBasicColor);
    EXPECT_EQ(*readWholeFile(m_dir / "config" / "str.ini"), *file);
}

TEST_F(WindowDialogsTest, StoredNamesMatchIgnoringCaseAndNeverLeaveTheSkinFolders) {
    // The stored name differs from the folder's only in case and must still select Crimson.
    ASSERT_TRUE(writeProfileString(m_dir / "config" / "str.ini", "Skins", "Path", "cRIMSON").ok());
    start();
    EXPECT_EQ(seen(kPageSpot), kCrimsonBasic);
    // A user skin beside the shipped ones is listed once, the user's own first.
    test::writeDialogSkin(m_dir / "user-skins", QStringLiteral("crimson"));
    test::writeDialogSkin(m_dir / "user-skins", QStringLiteral("Mine"));
    openSkinDialog([](CSkinsDialog& dialog) {
        click(dialog, inside(CSkinsDialog::kHeader));
        QStringList names;
        for (int i = 0; i < dialog.skins()->list()->count(); ++i) names << dialog.skins()->list()->item(i)->text();
        // The user's crimson stands in for the shipped Crimson, so three names are listed, not
        // four.
        EXPECT_EQ(names, (QStringList{"Mine", "crimson", "Default"}));
        click(dialog, inside(AssignmentDialogFrame::kCancelRect));
    });

    // A path or a skin that is gone: the shipped Default instead.
    for (const char* path : {"../Skins/Crimson", "Gone"}) {
        ASSERT_TRUE(writeProfileString(m_dir / "config" / "str.ini", "Skins", "Path", path).ok());
        start();
        EXPECT_EQ(seen(kPageSpot), test::kBasicColor) << path;
    }
}

TEST_F(WindowDialogsTest, WithoutItsBackgroundTheSkinDialogKeepsSkinAndColourOnOk) {
    // Without skins.png the dialog has no background, and the test expects one error report and no
    // skin list.
    std::filesystem::remove(m_dir / "Skins" / "Default" / "skins.png");
    start();
    const QColor before = m_window->style().textColor;
    const std::string red = stored("RColor");
    openSkinDialog([](CSkinsDialog& dialog) {
        EXPECT_FALSE(dialog.backgroundLoaded());
        click(dialog, inside(CSkinsDialog::kHeader));  // nothing there to open
        EXPECT_EQ(dialog.skins(), nullptr);
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "error");
    EXPECT_EQ(m_messages.messages[0].caption, "Skins Dialog Load background image failed!!!");
    EXPECT_EQ(stored("Path"), "Default");
    EXPECT_EQ(stored("RColor"), red);
    EXPECT_EQ(m_window->style().textColor, before);
    EXPECT_EQ(seen(kPageSpot), test::kBasicColor);
}

// ---------------------------------------------------------------------------
// Assignment dialogs through the button page's seam, to the mouse

// What the button page stores for each answer (the record's fields for one slot).
void storeSingleKey(KeyConfig& k, std::size_t s, const SingleKeyChoice& c) {
    // This mirrors what the button page stores for a single key: the function kind and the key's
    // usage code.
    k.functionKind[s] = static_cast<std::uint8_t>(FunctionKind::SingleKey);
    k.singleKeyCode[s] = keyUsageOfName(c.keyName);
}

TEST_F(WindowDialogsTest, EachDialogsAnswerEndsOnTheMouseAsItsButtonCode) {
    // Three macros with no items give the macro dialog three names to list.
    std::ofstream(m_dir / "config" / "record.ini") << "[One]\nItemCount=0\n[Two]\nItemCount=0\n[Three]\nItemCount=0\n";
    start();
    AssignmentDialogs& dialogs = m_window->assignmentDialogs();
    // Each answer is written into one slot of the first key configuration, slots 0 to 5 in order.
    KeyConfig& keys = m_window->settings().record.keyConfig1;

    test::whenModalOpens([](QDialog& d) {
        auto& dialog = dynamic_cast<ChoiceListDialog&>(d);
        click(dialog, inside(ChoiceListDialog::kArea));
        test::clickRow(*dialog.choice()->list(), 2);  // "Calculator"
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    const auto windows = dialogs.chooseWindowsFunction();
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->text, "Calculator");
    keys.functionKind[0] = static_cast<std::uint8_t>(FunctionKind::Windows);
    keys.windowsIndex[0] = static_cast<std::uint8_t>(windows->position);
    keys.windowsCode[0] = windowsFunctionCodeAt(windows->position);
    keys.windowsClass[0] = windowsFunctionClassAt(windows->position);

    test::whenModalOpens([](QDialog& d) {
        auto& dialog = dynamic_cast<ChoiceListDialog&>(d);
        click(dialog, inside(ChoiceListDialog::kArea));
        test::clickRow(*dialog.choice()->list(), 3);  // "Play/Pause"
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    const auto media = dialogs.chooseMultimediaKey();
    ASSERT_TRUE(media);
    keys.functionKind[1] = static_cast<std::uint8_t>(FunctionKind::Multimedia);
    keys.mediaIndex[1] = static_cast<std::uint8_t>(media->position);
    // Only the low byte of the multimedia usage is stored in this field.
    keys.mediaCode[1] = static_cast<std::uint8_t>(multimediaUsageAt(media->position) & 0xFF);

    test::whenModalOpens([](QDialog& d) {
        auto& dialog = dynamic_cast<CFireKeyDialog&>(d);
        click(dialog, inside(CFireKeyDialog::kKeyArea));
        test::clickRow(*dialog.keys()->list(), 39);  // "R-CTRL"
        dialog.speedField()->setFocus();
        dialog.speedField()->selectAll();
        QTest::keyClicks(dialog.speedField(), "10");
        dialog.countField()->setFocus();
        dialog.countField()->selectAll();
        // A count of 0 is expected to mean firing until the button is released.
        QTest::keyClicks(dialog.countField(), "0");
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    const auto fire = dialogs.chooseFireKey();
    ASSERT_TRUE(fire);
    keys.functionKind[2] = static_cast<std::uint8_t>(FunctionKind::FireKey);
    keys.fireKeyIndex[2] = static_cast<std::uint8_t>(fire->position);
    keys.fireKeyCode[2] = fireKeyCodeAt(fire->position);
    keys.fireKeySpeed[2] = fire->speed;
    keys.fireKeyTimes[2] = fire->count;

    test::whenModalOpens([](QDialog& dialog) {
        test::tapPhysicalKey(KEY_F5, Qt::Key_F5, &dialog);
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    const auto single = dialogs.chooseSingleKey();
    ASSERT_TRUE(single);
    storeSingleKey(keys, 3, *single);

    test::whenModalOpens([](QDialog& d) {
        auto& dialog = dynamic_cast<CComboDialog&>(d);
        click(dialog, inside(CComboDialog::kModifierArea));
        test::clickRow(*dialog.modifiers()->list(), 1);  // "Left Shift"
        dialog.key1Field()->setFocus();
        test::tapPhysicalKey(KEY_A, Qt::Key_A, &dialog);
        dialog.key2Field()->setFocus();
        test::tapPhysicalKey(KEY_KP7, Qt::Key_7, &dialog);
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    const auto combo = dialogs.chooseComboKey();
    ASSERT_TRUE(combo);
    keys.functionKind[4] = static_cast<std::uint8_t>(FunctionKind::ComboKey);
    keys.comboModifier[4] = modifierBitOfName(combo->modifierName);
    keys.comboKey1[4] = keyUsageOfName(combo->key1Name);
    keys.comboKey2[4] = keyUsageOfName(combo->key2Name);

    test::whenModalOpens([](QDialog& d) {
        auto& dialog = dynamic_cast<CMacroDialog&>(d);
        click(dialog, inside(CMacroDialog::kTickBoxes[2]));
        click(dialog, inside(CMacroDialog::kArea));
        test::clickRow(*dialog.macros()->list(), 2);  // "Three"
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
    });
    const auto macro = dialogs.chooseMacroKey();
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro->macroName, "Three");
    keys.functionKind[5] = static_cast<std::uint8_t>(FunctionKind::MacroKey);
    keys.macroNumber[5] = static_cast<std::uint8_t>(macro->macroIndex);
    // The stored repeat mode is one less than the dialog's answer.
    keys.macroRepeatMode[5] = static_cast<std::uint8_t>(macro->repeatMode - 1);

    // Cancel answers nothing.
    test::whenModalOpens([](QDialog& dialog) { click(dialog, inside(AssignmentDialogFrame::kCancelRect)); });
    // Cancel must return an empty answer, and nothing is stored.
    EXPECT_FALSE(dialogs.chooseSingleKey());

    // Apply writes the key configuration to the simulated mouse, whose memory is read back below.
    click(*m_window, inside(mainwindow::kApply));
    const auto& matrix = m_backends.simulated->mouse().memory().keyMatrices[0];
    auto entry = [&](int slot) {
        // Each slot takes four bytes, so slot 2 starts at byte 8.
        const auto at = static_cast<std::size_t>(slot) * 4;
        return ButtonCode{matrix[at], matrix[at + 1], matrix[at + 2], matrix[at + 3]};
    };
    EXPECT_EQ(entry(0), (ButtonCode{0x03, 0x00, 0x92, 0x01}));  // Calculator, consumer 0x0192
    EXPECT_EQ(entry(1), (ButtonCode{0x03, 0x00, 0xCD, 0x00}));  // Play/Pause, consumer 0x00CD
    EXPECT_EQ(entry(2), (ButtonCode{0x0A, 0xE4, 10, 0}));       // fire Right Ctrl, speed 10, until released
    EXPECT_EQ(entry(3), (ButtonCode{0x00, 0x00, 0x3E, 0x00}));  // F5
    EXPECT_EQ(entry(4), (ButtonCode{0x00, 0x02, 0x04, 0x5F}));  // Left Shift + A + Num 7
    EXPECT_EQ(entry(5), (ButtonCode{0x09, 0x02, 0x03, 0x00}));  // macro 3, until released
    // No message may have been raised anywhere along the way.
    EXPECT_TRUE(m_messages.messages.empty());
}

}  // namespace
}  // namespace qx17
