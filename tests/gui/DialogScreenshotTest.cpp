// Renders every dialog in both shipped skins and all four languages (lists
// open where there is one) into PNG files for the documentation, and checks
// that the skins hold every image the dialogs draw.

#include "DialogTestSkin.h"
#include "buttons/EvdevKeyNaming.h"
#include "buttons/qt/CComboDialog.h"
#include "buttons/qt/CFireKeyDialog.h"
#include "buttons/qt/CMacroDialog.h"
#include "buttons/qt/CMediaDialog.h"
#include "buttons/qt/CSingleDialog.h"
#include "buttons/qt/CWindowsDialog.h"
#include "macros/qt/CDelayTimeDialog.h"
#include "skins/qt/CSkinsDialog.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <fstream>

namespace qx17 {
namespace {

// Writes a picture of every assignment dialog for each shipped skin and each of the four
// languages, and collects them on one contact sheet per pair. Each Shot holds a name, a factory
// for a fresh dialog and a staging step that replays user input, often opening the dialog's list.
// The test shows each dialog, stages it, waits briefly, grabs it and saves a single PNG, then
// draws the grab into a five-by-two grid. Any message the dialogs raise, such as a report of a
// missing skin image, becomes a test failure at the end.
struct Shot {
    const char* name;
    std::function<std::unique_ptr<AssignmentDialogFrame>()> make;
    std::function<void(AssignmentDialogFrame&)> stage;  // what the user has done before the picture
};

QPoint inside(const Region& r) { return {r.left + 3, r.top + 3}; }
// Clicks in the widget's own coordinates.
void click(QWidget& w, QPoint p) { QTest::mouseClick(&w, Qt::LeftButton, {}, p); }

TEST(DialogScreenshotTest, RendersEveryDialogInBothSkinsAndAllLanguages) {
    const std::filesystem::path skins = QX17_BUILD_SKINS_DIR;
    // The skin images are painted by the build; without them the test skips.
    if (!std::filesystem::exists(skins / "Default" / "single-key.png")) GTEST_SKIP() << "skins not painted yet";
    test::TempDir dir;
    // The macro dialog reads this file; each of the three sections holds zero items.
    std::ofstream(dir / "record.ini")
        << "[Rapid fire]\nItemCount=0\n[Build order]\nItemCount=0\n[Reload]\nItemCount=0\n";
    const QString out = QStringLiteral(QX17_SCREENSHOT_DIR "/dialogs");
    QDir().mkpath(out);
    EvdevKeyNaming naming;
    CancellingColourChooser chooser;
    test::RecordingMessageSink messages;

    const std::pair<Language, const char*> languages[] = {{Language::English, "EN"},
                                                          {Language::SimplifiedChinese, "CHS"},
                                                          {Language::TraditionalChinese, "CHT"},
                                                          {Language::Russian, "RUS"}};
    for (const char* skinName : {"Default", "Crimson"}) {
        for (const auto& [language, code] : languages) {
            SkinStyle style;
            test::setDialogStyle(style, skins / skinName, language);
            // The text colour is set after setDialogStyle, so it overrides whatever that call
            // chose.
            style.textColor = QColor(230, 230, 230);
            const DialogSkin skin{style, messages, nullptr};
            const Shot shots[] = {
                {"single-key", [&] { return std::make_unique<CSingleDialog>(skin, naming); },
                 [](auto& d) { test::tapPhysicalKey(KEY_F5, Qt::Key_F5, &d); }},
                {"combo-key", [&] { return std::make_unique<CComboDialog>(skin, naming); },
                 [](auto& d) {
                     // Types A into the first key field, then clicks the modifier area so the
                     // modifier list is open in the picture.
                     auto& combo = static_cast<CComboDialog&>(d);
                     combo.key1Field()->setFocus();
                     test::tapPhysicalKey(KEY_A, Qt::Key_A, &d);
                     click(d, inside(CComboDialog::kModifierArea));
                 }},
                {"combo-key-fields", [&] { return std::make_unique<CComboDialog>(skin, naming); },
                 [](auto& d) {
                     // Picks modifier row 1, then A and keypad 7 in the two key fields; the
                     // physical code and the Qt key are given as a pair.
                     auto& combo = static_cast<CComboDialog&>(d);
                     click(d, inside(CComboDialog::kModifierArea));
                     test::clickRow(*combo.modifiers()->list(), 1);
                     combo.key1Field()->setFocus();
                     test::tapPhysicalKey(KEY_A, Qt::Key_A, &d);
                     combo.key2Field()->setFocus();
                     test::tapPhysicalKey(KEY_KP7, Qt::Key_7, &d);
                 }},
                {"fire-key-fields", [&] { return std::make_unique<CFireKeyDialog>(skin); },
                 [](auto& d) {
                     // Replaces the whole count with "0", so the picture shows how the dialog
                     // handles that input.
                     auto& fire = static_cast<CFireKeyDialog&>(d);
                     fire.countField()->setFocus();
                     fire.countField()->selectAll();
                     QTest::keyClicks(fire.countField(), "0");
                 }},
                {"fire-key", [&] { return std::make_unique<CFireKeyDialog>(skin); },
                 [](auto& d) { click(d, inside(CFireKeyDialog::kKeyArea)); }},
                {"media-key", [&] { return std::make_unique<CMediaDialog>(skin); },
                 [](auto& d) { click(d, inside(ChoiceListDialog::kArea)); }},
                {"windows-key", [&] { return std::make_unique<CWindowsDialog>(skin); },
                 [](auto& d) { click(d, inside(ChoiceListDialog::kArea)); }},
                {"macro-key", [&] { return std::make_unique<CMacroDialog>(skin, dir / "record.ini"); },
                 [](auto& d) {
                     // Ticks box 1 first, then opens the macro list.
                     click(d, inside(CMacroDialog::kTickBoxes[1]));
                     click(d, inside(CMacroDialog::kArea));
                 }},
                {"delay-time", [&] { return std::make_unique<CDelayTimeDialog>(skin); },
                 [](auto& d) { QTest::keyClicks(static_cast<CDelayTimeDialog&>(d).entry(), "250"); }},
                {"skins",
                 [&] {
                     // The dialog gets the skins folder and the current skin's name.
                     return std::make_unique<CSkinsDialog>(skin, chooser, std::vector<std::filesystem::path>{skins},
                                                           QString::fromLatin1(skinName));
                 },
                 [](auto& d) { click(d, inside(CSkinsDialog::kHeader)); }},
            };
            // Ten shots fit a grid of five columns and two rows: shot i lands at column i % 5, row
            // i / 5, so the macro dialog, i = 7, sits at column 2 of row 1.
            QImage sheet(5 * test::kDialogWidth, 2 * test::kDialogHeight, QImage::Format_RGB32);
            sheet.fill(Qt::black);
            QPainter painter(&sheet);
            for (std::size_t i = 0; i < std::size(shots); ++i) {
                // Labels any failure with skin, language and dialog.
                SCOPED_TRACE(std::string(skinName) + " " + code + " " + shots[i].name);
                auto dialog = shots[i].make();
                // A dialog that cannot be shown stops the whole test, not just this shot.
                ASSERT_TRUE(test::showAndActivate(*dialog));
                shots[i].stage(*dialog);
                // The short wait lets the staged input repaint before the grab.
                QTest::qWait(20);
                const QImage image = dialog->grab().toImage();
                // Every dialog must keep the fixed dialog size, or it would not fill its cell on
                // the sheet.
                EXPECT_EQ(image.size(), QSize(test::kDialogWidth, test::kDialogHeight));
                EXPECT_TRUE(image.save(QStringLiteral("%1/%2-%3-%4.png").arg(out, skinName, code, shots[i].name)));
                painter.drawImage(static_cast<int>(i % 5) * test::kDialogWidth,
                                  static_cast<int>(i / 5) * test::kDialogHeight, image);
            }
            // The painter must finish before the sheet is saved.
            painter.end();
            EXPECT_TRUE(sheet.save(QStringLiteral("%1/sheet-%2-%3.png").arg(out, skinName, code)));
        }
    }
    // Each message recorded over all skins and languages is reported with its caption and text.
    for (const Message& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

}  // namespace
}  // namespace qx17
