// The assignment dialogs and the delay dialog, driven by clicks and keys as a
// user would, in a small solid-colour skin.

#include "DialogTestSkin.h"
#include "TestSkin.h"
#include "buttons/EvdevKeyNaming.h"
#include "buttons/qt/CComboDialog.h"
#include "buttons/qt/CFireKeyDialog.h"
#include "buttons/qt/CMacroDialog.h"
#include "buttons/qt/CMediaDialog.h"
#include "buttons/qt/CSingleDialog.h"
#include "buttons/qt/CWindowsDialog.h"
#include "macros/qt/CDelayTimeDialog.h"
#include "settings/IniFile.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <fstream>
#include <memory>

namespace qx17 {
namespace {

using test::kButtonNormalColor;
using test::kButtonOverColor;

// Three pixels in from the region's top-left corner, so clicks and pixel reads fall inside the
// button.
QPoint inside(const Region& r) { return {r.left + 3, r.top + 3}; }

class DialogTest : public ::testing::Test {
protected:
    // Each test gets a fresh skin in its own temporary directory and English captions.
    void SetUp() override {
        test::writeDialogSkin(m_dir / "Skins");
        test::setDialogStyle(m_style, m_dir / "Skins" / "Default", Language::English);
    }
    // Built anew on every call from the m_style member, so a change such as the language switch in
    // the choice-list test applies to dialogs built after it.
    DialogSkin skin() { return {m_style, m_messages, nullptr}; }
    void click(QWidget& dialog, QPoint point) { QTest::mouseClick(&dialog, Qt::LeftButton, {}, point); }
    QColor seen(QWidget& dialog, QPoint point) { return dialog.grab().toImage().pixelColor(point); }
    // The field gets the focus first, so the typed keys pass through its own input checks and a
    // later focus change can trigger its focus-out check.
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    test::TempDir m_dir;
    SkinStyle m_style;
    test::RecordingMessageSink m_messages;
    // Only the single-key and combo dialogs take the naming, which turns physical keys into the
    // names they show.
    EvdevKeyNaming m_naming;
};

// ---------------------------------------------------------------------------
// The frame

struct FrameCase {
    // name is for SCOPED_TRACE. make builds one dialog for a skin and a naming. image is the
    // dialog's background file, and caption is the text of the message expected when that file is
    // missing.
    const char* name;
    std::function<std::unique_ptr<AssignmentDialogFrame>(const DialogSkin&, const KeyNaming&)> make;
    const char* image;
    const char* caption;
};

// Seven dialogs share one frame. The macro dialog gets a path where no record.ini exists, since
// the frame tests need no macros.
const FrameCase kFrames[] = {
    {"single", [](auto& s, auto& n) { return std::make_unique<CSingleDialog>(s, n); }, "single-key.png",
     "Single Key Dialog Load background image failed!!!"},
    {"combo", [](auto& s, auto& n) { return std::make_unique<CComboDialog>(s, n); }, "combo-key.png",
     "Combo Dialog Load background image failed!!!"},
    {"fire", [](auto& s, auto&) { return std::make_unique<CFireKeyDialog>(s); }, "fire-key.png",
     "FireKey Dialog Load background image failed!!!"},
    {"media", [](auto& s, auto&) { return std::make_unique<CMediaDialog>(s); }, "media-key.png",
     "Media Dialog Load background image failed!!!"},
    {"windows", [](auto& s, auto&) { return std::make_unique<CWindowsDialog>(s); }, "windows-key.png",
     "Windows Dialog Load background image failed!!!"},
    {"macro", [](auto& s, auto&) { return std::make_unique<CMacroDialog>(s, "/nonexistent/record.ini"); },
     "macro-key.png", "Macro Key Dialog Load background image failed!!!"},
    {"delay", [](auto& s, auto&) { return std::make_unique<CDelayTimeDialog>(s); }, "delay-time.png",
     "DelayTime Dialog Load background image failed!!!"},
};

TEST_F(DialogTest, EveryDialogTakesItsBackgroundsSizeAndAnswersOkCancelAndClose) {
    // A new dialog is built for each of the three buttons, because every click closes the dialog
    // it hits.
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        for (const Region& region :
             {AssignmentDialogFrame::kOkRect, AssignmentDialogFrame::kCancelRect, AssignmentDialogFrame::kCloseRect}) {
            auto dialog = c.make(skin(), m_naming);
            ASSERT_TRUE(test::showAndActivate(*dialog));
            EXPECT_EQ(dialog->size(), QSize(test::kDialogWidth, test::kDialogHeight));
            // A point away from every button must show the background colour of the solid dialog
            // skin.
            EXPECT_EQ(seen(*dialog, {5, 200}), test::kDialogColor);
            click(*dialog, inside(region));
            EXPECT_FALSE(dialog->isVisible());
            // Only OK accepts; Cancel and the close box both reject.
            const bool ok = region.left == AssignmentDialogFrame::kOkRect.left;
            EXPECT_EQ(dialog->result(), ok ? QDialog::Accepted : QDialog::Rejected);
        }
    }
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(DialogTest, AMissingBackgroundIsReportedAndLeavesOnlyOkCancelAndClose) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        // Each case removes its own background image before building the dialog, so that image is
        // missing when the frame loads it.
        std::filesystem::remove(m_dir / "Skins" / "Default" / c.image);
        m_messages.messages.clear();
        auto dialog = c.make(skin(), m_naming);
        // Building the dialog posts exactly one message, with the text "error" and the dialog's
        // own caption.
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].text, "error");
        EXPECT_EQ(m_messages.messages[0].caption, c.caption);
        EXPECT_FALSE(dialog->backgroundLoaded());
        // Without a background the dialog creates no child controls at all.
        EXPECT_TRUE(dialog->findChildren<QWidget*>().isEmpty());
        ASSERT_TRUE(test::showAndActivate(*dialog));
        // No key capture: keys neither name anything nor close the dialog.
        test::tapPhysicalKey(KEY_A, Qt::Key_A, dialog.get());
        click(*dialog, inside(AssignmentDialogFrame::kOkRect));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(m_messages.messages.size(), 1u);  // painting reports nothing more
    }
}

TEST_F(DialogTest, OkCancelAndCloseShowTheirHoverImagesAfterTheHoverTime) {
    CSingleDialog dialog(skin(), m_naming);
    ASSERT_TRUE(test::showAndActivate(dialog));
    const QPoint ok = inside(AssignmentDialogFrame::kOkRect);
    const QPoint cancel = inside(AssignmentDialogFrame::kCancelRect);
    EXPECT_EQ(seen(dialog, ok), kButtonNormalColor);
    QTest::mouseMove(&dialog, ok);
    // 40 ms gives the hover time long enough to pass before the pixel is read.
    QTest::qWait(40);
    EXPECT_TRUE(dialog.isHot(AssignmentDialogFrame::Element::Ok));
    EXPECT_EQ(seen(dialog, ok), kButtonOverColor);
    QTest::mouseMove(&dialog, cancel);
    QTest::qWait(40);
    EXPECT_EQ(seen(dialog, ok), kButtonNormalColor);
    EXPECT_EQ(seen(dialog, cancel), kButtonOverColor);
    QTest::mouseMove(&dialog, {5, 200});
    QTest::qWait(40);
    EXPECT_EQ(seen(dialog, cancel), kButtonNormalColor);
    // Moving onto the background clears the hot state as well as the hover image.
    EXPECT_FALSE(dialog.isHot(AssignmentDialogFrame::Element::Cancel));
}

// ---------------------------------------------------------------------------
// Single-key dialog

TEST_F(DialogTest, SingleKeyOkWithoutAKeyGivesTheEmptyName) {
    CSingleDialog dialog(skin(), m_naming);
    ASSERT_TRUE(test::showAndActivate(dialog));
    click(dialog, inside(AssignmentDialogFrame::kOkRect));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // With no key pressed, OK accepts and the name is empty.
    EXPECT_EQ(dialog.keyName(), QString());
}

TEST_F(DialogTest, SingleKeyNamesThePhysicalKeyOfTheLastKeyEvent) {
    CSingleDialog dialog(skin(), m_naming);
    ASSERT_TRUE(test::showAndActivate(dialog));
    // The Qt key says "Q" (an AZERTY layout) but the key sits where US "A" is.
    test::sendPhysicalKey(QEvent::KeyPress, KEY_A, Qt::Key_Q, &dialog);
    EXPECT_EQ(dialog.keyName(), "A");
    // The shown name follows the last key event and is named from the scan code.
    EXPECT_EQ(dialog.nameDisplay()->text(), "A");
    // Shift down, A down and up, Shift up: the release of Shift comes last.
    test::sendPhysicalKey(QEvent::KeyPress, KEY_LEFTSHIFT, Qt::Key_Shift, &dialog);
    test::tapPhysicalKey(KEY_A, Qt::Key_A, &dialog);
    EXPECT_EQ(dialog.keyName(), "A");
    test::sendPhysicalKey(QEvent::KeyRelease, KEY_LEFTSHIFT, Qt::Key_Shift, &dialog);
    // The release of Shift is the last key event, so it names the key even though A was pressed
    // while Shift was held.
    EXPECT_EQ(dialog.keyName(), "Shift");
    test::tapPhysicalKey(KEY_KP7, Qt::Key_7, &dialog);
    // The keypad key is told apart from the top-row 7.
    EXPECT_EQ(dialog.keyName(), "Num 7");
    test::tapPhysicalKey(KEY_RIGHTCTRL, Qt::Key_Control, &dialog);
    EXPECT_EQ(dialog.keyName(), "Right Ctrl");
}

TEST_F(DialogTest, EnterAndEscapeAreNamedAndNeitherAcceptNorCancel) {
    CSingleDialog dialog(skin(), m_naming);
    ASSERT_TRUE(test::showAndActivate(dialog));
    // Through the platform's own key path (no scan code offscreen): the Qt key names it.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.keyName(), "Enter");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Escape is named like any other key instead of cancelling, and the dialog stays open.
    EXPECT_EQ(dialog.keyName(), "Esc");
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.keyName(), "F1");
    click(dialog, inside(AssignmentDialogFrame::kOkRect));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK keeps the name of the last key before the click.
    EXPECT_EQ(dialog.keyName(), "F1");
}

// ---------------------------------------------------------------------------
// Combo-key dialog

TEST_F(DialogTest, ComboKeyFieldsTakeTheKeyOnlyWhileFocused) {
    CComboDialog dialog(skin(), m_naming);
    ASSERT_TRUE(test::showAndActivate(dialog));
    dialog.setFocus();
    // With the dialog itself focused, neither field takes the key.
    test::tapPhysicalKey(KEY_F5, Qt::Key_F5, &dialog);
    EXPECT_EQ(dialog.key1Name(), QString());
    EXPECT_EQ(dialog.key2Name(), QString());

    dialog.key1Field()->setFocus();
    test::tapPhysicalKey(KEY_F5, Qt::Key_F5, &dialog);
    // A field takes the key only while it has the focus.
    EXPECT_EQ(dialog.key1Field()->text(), "F5");
    dialog.key2Field()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // named, the dialog stays
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.key2Name(), "Enter");
    EXPECT_EQ(dialog.key1Name(), "F5");

    click(dialog, inside(AssignmentDialogFrame::kOkRect));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.modifierName(), QString());  // none chosen
}

TEST_F(DialogTest, ComboModifierListBlocksTheKeyFields) {
    CComboDialog dialog(skin(), m_naming);
    ASSERT_TRUE(test::showAndActivate(dialog));
    dialog.key1Field()->setFocus();
    // Opening the modifier list disables both key fields, so keys pressed while it is open name
    // nothing.
    click(dialog, inside(CComboDialog::kModifierArea));
    ASSERT_TRUE(dialog.modifiers()->isOpen());
    EXPECT_FALSE(dialog.key1Field()->isEnabled());
    EXPECT_FALSE(dialog.key2Field()->isEnabled());
    EXPECT_EQ(dialog.modifiers()->list()->count(), 8);
    test::tapPhysicalKey(KEY_G, Qt::Key_G, &dialog);
    EXPECT_EQ(dialog.key1Name(), QString());

    // Row 4 is "Right Ctrl". Choosing it closes the list, re-enables the fields, and gives its
    // position as the value.
    test::clickRow(*dialog.modifiers()->list(), 4);
    EXPECT_FALSE(dialog.modifiers()->isOpen());
    EXPECT_TRUE(dialog.key1Field()->isEnabled());
    EXPECT_EQ(dialog.modifierName(), "Right Ctrl");
    EXPECT_EQ(dialog.modifiers()->display()->text(), "Right Ctrl");
    EXPECT_EQ(dialog.modifierPosition(), 4);
}

// ---------------------------------------------------------------------------
// Fire-key dialog

TEST_F(DialogTest, FireKeyOkWithoutChangesGivesTheInitialValues) {
    CFireKeyDialog dialog(skin());
    ASSERT_TRUE(test::showAndActivate(dialog));
    // Without changes the fields show 32 and 1, and the key list starts on its first entry, "A".
    EXPECT_EQ(dialog.speedField()->text(), "32");
    EXPECT_EQ(dialog.countField()->text(), "1");
    click(dialog, inside(AssignmentDialogFrame::kOkRect));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.keyPosition(), 0);
    EXPECT_EQ(dialog.keyText(), "A");
    EXPECT_EQ(dialog.speed(), 32);
    EXPECT_EQ(dialog.count(), 1);
}

TEST_F(DialogTest, FireKeySpeedIsCheckedWhenItsFieldLosesTheFocus) {
    struct Case {
        const char* typed;
        const char* shown;
        int speed;
    };
    // The speed is checked only when the field loses the focus. 255 and the digit left from "x7"
    // are kept; 4, 300, an empty field and the overlong number all turn into 5. Letters are
    // refused as they are typed.
    for (const Case& c : {Case{"4", "5", 5}, Case{"300", "5", 5}, Case{"255", "255", 255}, Case{"", "5", 5},
                          Case{"x7", "7", 7}, Case{"99999999999", "5", 5}}) {
        SCOPED_TRACE(c.typed);
        CFireKeyDialog dialog(skin());
        ASSERT_TRUE(test::showAndActivate(dialog));
        dialog.speedField()->clear();
        type(dialog.speedField(), c.typed);
        // Moving the focus to the count field is what triggers the speed check.
        dialog.countField()->setFocus();  // the speed field loses the focus
        EXPECT_EQ(dialog.speedField()->text(), c.shown);
        EXPECT_EQ(dialog.speed(), c.speed);
    }
}

TEST_F(DialogTest, FireKeySpeedTypedThenOkIsCheckedToo) {
    CFireKeyDialog dialog(skin());
    ASSERT_TRUE(test::showAndActivate(dialog));
    dialog.speedField()->clear();
    type(dialog.speedField(), "4");
    // The focus never left the speed field, so OK itself must run the same check and turn 4 into
    // 5.
    click(dialog, inside(AssignmentDialogFrame::kOkRect));  // the focus never left the field
    EXPECT_EQ(dialog.speed(), 5);
    EXPECT_EQ(dialog.speedField()->text(), "5");
}

TEST_F(DialogTest, FireKeyCountIsCheckedOnEveryChange) {
    CFireKeyDialog dialog(skin());
    ASSERT_TRUE(test::showAndActivate(dialog));
    dialog.countField()->clear();
    // An emptied field reads as 0 instead of being refused.
    EXPECT_EQ(dialog.count(), 0);  // empty reads as 0
    type(dialog.countField(), "25");
    EXPECT_EQ(dialog.count(), 25);
    // Adding 6 to "25" would make 256. Because the check runs on every change, the field at once
    // shows "1" instead.
    type(dialog.countField(), "6");  // 256
    EXPECT_EQ(dialog.countField()->text(), "1");
    EXPECT_EQ(dialog.count(), 1);
    dialog.countField()->clear();
    type(dialog.countField(), "0");
    EXPECT_EQ(dialog.count(), 0);
    // Sign and letter keys are refused, so "0" stays.
    type(dialog.countField(), "-+a");  // digits only
    EXPECT_EQ(dialog.countField()->text(), "0");
}

TEST_F(DialogTest, FireKeyListOpensClosesAndChooses) {
    CFireKeyDialog dialog(skin());
    ASSERT_TRUE(test::showAndActivate(dialog));
    DialogDropDown& keys = *dialog.keys();
    click(dialog, inside(CFireKeyDialog::kKeyArea));
    ASSERT_TRUE(keys.isOpen());
    // While the key list is open, the speed field is disabled.
    EXPECT_FALSE(dialog.speedField()->isEnabled());
    EXPECT_EQ(keys.list()->count(), 61);
    // A second click on the key area closes the list, so the area toggles it.
    click(dialog, inside(CFireKeyDialog::kKeyArea));
    EXPECT_FALSE(keys.isOpen());
    EXPECT_TRUE(dialog.speedField()->isEnabled());

    click(dialog, inside(CFireKeyDialog::kKeyArea));
    click(dialog, {300, 100});  // elsewhere
    EXPECT_FALSE(keys.isOpen());

    click(dialog, inside(CFireKeyDialog::kKeyArea));
    DropDownList& list = *keys.list();
    // The pointer selects the entry under it; the wheel over the dialog scrolls three lines.
    QTest::mouseMove(list.viewport(), list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(list.currentRow(), 2);
    const int top = list.verticalScrollBar()->value();
    // One notch of -120 sent to the dialog, not to the list, scrolls the open list down three
    // rows.
    QWheelEvent wheel({300, 100}, dialog.mapToGlobal(QPoint(300, 100)), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&dialog, &wheel);
    EXPECT_EQ(list.verticalScrollBar()->value(), top + 3);

    // Row 39 of the 61 entries is "R-CTRL". The click closes the list and puts the text into the
    // display.
    test::clickRow(list, 39);
    EXPECT_FALSE(keys.isOpen());
    EXPECT_EQ(dialog.keyPosition(), 39);
    EXPECT_EQ(dialog.keyText(), "R-CTRL");
    EXPECT_EQ(keys.display()->text(), "R-CTRL");
}

// ---------------------------------------------------------------------------
// Multimedia-key and Windows-function dialogs

TEST_F(DialogTest, ChoiceListsStartOnTheFirstEntryAndTakeTheClickedOne) {
    {
        CMediaDialog dialog(skin());
        ASSERT_TRUE(test::showAndActivate(dialog));
        // The media dialog starts on its first entry, "Next", as its position 0.
        EXPECT_EQ(dialog.text(), "Next");
        click(dialog, inside(ChoiceListDialog::kArea));
        ASSERT_EQ(dialog.choice()->list()->count(), 7);
        test::clickRow(*dialog.choice()->list(), 3);
        EXPECT_EQ(dialog.position(), 3);
        EXPECT_EQ(dialog.text(), "Play/Pause");
    }
    {
        // Set before this dialog is built, so its entries are the Russian ones.
        m_style.language = Language::Russian;
        CWindowsDialog dialog(skin());
        ASSERT_TRUE(test::showAndActivate(dialog));
        EXPECT_EQ(dialog.position(), 0);
        EXPECT_EQ(dialog.text(), "Медиаплеер");
        click(dialog, inside(ChoiceListDialog::kArea));
        ASSERT_EQ(dialog.choice()->list()->count(), 11);
        test::clickRow(*dialog.choice()->list(), 10);
        EXPECT_EQ(dialog.text(), "Браузер - Избранное");
        // Enter is the default OK of these dialogs.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// ---------------------------------------------------------------------------
// Macro-key dialog

TEST_F(DialogTest, MacroKeyListsTheMacrosOfRecordIniInFileOrder) {
    const auto record = m_dir / "record.ini";
    // Three sections with no lines; only the section names and their order matter for the list.
    std::ofstream(record) << "[Jump]\nItemCount=0\n[Reload]\nItemCount=0\n[Build]\nItemCount=0\n";
    CMacroDialog dialog(skin(), record);
    ASSERT_TRUE(test::showAndActivate(dialog));
    // Repeat mode 1 is ticked when the dialog opens. The ticks are exclusive, so clicking the
    // third box unticks the first.
    EXPECT_EQ(dialog.repeatMode(), 1);
    const QPoint tick1 = inside(CMacroDialog::kTickBoxes[0]);
    const QPoint tick3 = inside(CMacroDialog::kTickBoxes[2]);
    EXPECT_EQ(seen(dialog, tick1), test::kTickColor);
    EXPECT_EQ(seen(dialog, tick3), test::kPaneColor);
    click(dialog, tick3);
    EXPECT_EQ(dialog.repeatMode(), 3);
    EXPECT_EQ(seen(dialog, tick1), test::kPaneColor);
    EXPECT_EQ(seen(dialog, tick3), test::kTickColor);

    click(dialog, inside(CMacroDialog::kArea));
    ASSERT_TRUE(dialog.macros()->isOpen());
    EXPECT_EQ(dialog.macros()->list()->count(), 3);
    // Row 2 is the third section in file order, "Build", and its index is the position in the
    // file.
    test::clickRow(*dialog.macros()->list(), 2);
    EXPECT_EQ(dialog.macroIndex(), 2);
    EXPECT_EQ(dialog.macroName(), "Build");
}

TEST_F(DialogTest, MacroKeyWithoutRecordIniOpensAnEmptyListAndOkGivesNoName) {
    CMacroDialog dialog(skin(), m_dir / "record.ini");
    ASSERT_TRUE(test::showAndActivate(dialog));
    click(dialog, inside(CMacroDialog::kArea));
    ASSERT_TRUE(dialog.macros()->isOpen());
    EXPECT_EQ(dialog.macros()->list()->count(), 0);
    // The OK click also closes the open list before accepting.
    click(dialog, inside(AssignmentDialogFrame::kOkRect));  // also closes the list
    EXPECT_FALSE(dialog.macros()->isOpen());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // With no macros, index 0 and an empty name come back, and the repeat mode stays at its first
    // choice.
    EXPECT_EQ(dialog.macroIndex(), 0);
    EXPECT_EQ(dialog.macroName(), QString());
    EXPECT_EQ(dialog.repeatMode(), 1);
}

// ---------------------------------------------------------------------------
// Delay dialog

TEST_F(DialogTest, DelayGivesTheTextAsTypedAndItsNumber) {
    struct Case {
        const char* typed;
        const char* text;
        int value;
    };
    // The text keeps what was typed, with letters dropped, and the value is its number. An empty
    // text gives 0, and leading zeros are kept in the text. 10001 comes back unchanged, since the
    // dialog applies no range; the page turns a short delay into 10 ms itself.
    for (const Case& c : {Case{"", "", 0}, Case{"5", "5", 5}, Case{"0050", "0050", 50}, Case{"10001", "10001", 10001},
                          Case{"1a2", "12", 12}}) {
        SCOPED_TRACE(c.typed);
        CDelayTimeDialog dialog(skin());
        ASSERT_TRUE(test::showAndActivate(dialog));
        type(dialog.entry(), c.typed);
        click(dialog, inside(AssignmentDialogFrame::kOkRect));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.text(), c.text);
        EXPECT_EQ(dialog.value(), c.value);
    }
}

}  // namespace
}  // namespace qx17
