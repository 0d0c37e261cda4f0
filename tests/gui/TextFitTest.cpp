// Texts that do not fit their place: a skinned text is set smaller or
// shortened with an ellipsis, never cut through a glyph; a drop-down list
// grows until its longest entry reads in full.

#include "DialogTestSkin.h"
#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "buttons/qt/CWindowsDialog.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "skins/qt/SkinFonts.h"
#include "skins/qt/SkinText.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/UiTexts.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/DropDownList.h"
#include "ui/qt/MainWindowRegions.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

// Columns of `image` that hold any ink (brighter than `threshold`).
std::pair<int, int> inkColumns(const QImage& image, int threshold = 0) {
    // With no ink at all the result is {width, -1}, which passes both a first >= left and a last <
    // right check.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > threshold) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(TextFitTest, TooWideTextsShrinkOrEndInAnEllipsisInsideTheirRectangle) {
    const SkinFonts russian = skinFontsFor(Language::Russian);
    struct Case {
        QString text;
        QFont font;
        int width;
        TextAlign align;
    };
    const Case cases[] = {
        // The lighting value field, the Advanced title and a label of the key column.
        {QStringLiteral("Стандартный режим"), russian.normal, 68, TextAlign::Centre},
        {QString::fromUtf8(uiTexts(Language::Russian).advancedSettings.data()), russian.title, 120, TextAlign::Left},
        {QStringLiteral("Combo Key-Left Ctrl+Right Shift+Num Enter"), russian.normal, 60, TextAlign::Left},
        {QStringLiteral("OK"), russian.normal, 100, TextAlign::Centre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FittedText fitted = fitSkinText(c.text, c.font, c.width);
        // Strictly less than the width counts as fitting, so text exactly as wide as the rectangle
        // must be shrunk or shortened.
        const bool fits = QFontMetrics(c.font).horizontalAdvance(c.text) < c.width;
        if (fits)
            EXPECT_EQ(fitted.text, c.text);
        else
            EXPECT_TRUE(fitted.font.pixelSize() < c.font.pixelSize() || fitted.text.endsWith(QChar(0x2026)));
        // Shrinking never goes below 10 pixels, so very long text has to be shortened rather than
        // made tiny.
        EXPECT_GE(fitted.font.pixelSize(), 10);

        // Drawn without a clip, the fitted text stays inside the rectangle:
        // the clip of the real drawing then cuts nothing.
        QImage image(c.width + 80, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The image is 80 pixels wider than the rectangle, leaving 40 pixels of empty margin on
        // each side, so any overflow lands as ink in a margin.
        const Region rect{40, 5, 40 + c.width, 35};
        {
            QPainter painter(&image);
            int flags = Qt::AlignVCenter | Qt::TextSingleLine;
            flags |= c.align == TextAlign::Left ? Qt::AlignLeft : Qt::AlignHCenter;
            painter.setFont(fitted.font);
            painter.setPen(Qt::white);
            painter.drawText(rect.rect(), flags, fitted.text);
        }
        const auto [first, last] = inkColumns(image);
        EXPECT_GE(first, rect.left);
        // The right edge is exclusive, so the last ink column must lie before it.
        EXPECT_LT(last, rect.right);
    }
}

TEST(TextFitTest, AListGrowsUntilItsLongestEntryReadsInFull) {
    QWidget window;
    window.resize(400, 300);
    const QFont font = skinFontsFor(Language::Russian).normal;
    const QStringList entries{QStringLiteral("Медиаплеер"), QStringLiteral("Браузер - Избранное"),
                              QStringLiteral("RGB Fixed On")};
    // The window is 400 wide, so at left 330 a list growing rightwards would pass its edge; it
    // must grow while still staying within x 0 to 400.
    for (const int left : {20, 330}) {
        SCOPED_TRACE(left);
        DropDownList list(&window, {left, 10, left + 60, 200}, entries, font, {});
        EXPECT_GE(list.x(), 0);
        EXPECT_LE(list.x() + list.width(), window.width());
        const QFontMetrics metrics(list.font());
        for (int row = 0; row < list.count(); ++row)
            EXPECT_GE(list.contentsRect().width(), metrics.horizontalAdvance(list.item(row)->text()));
    }
    // A list its entries fit keeps the rectangle it was given.
    DropDownList narrow(&window, {20, 10, 220, 200}, {QStringLiteral("1"), QStringLiteral("2")}, font, {});
    // The rectangle is given as left, top, right, bottom; QRect takes width and height, so 220-20
    // = 200 and 200-10 = 190.
    EXPECT_EQ(narrow.geometry(), QRect(20, 10, 200, 190));
}

TEST(TextFitTest, ADialogsChoiceDisplayShowsALongEntryWithoutCuttingIt) {
    test::TempDir dir;
    test::writeDialogSkin(dir / "Skins");
    for (const Language language : {Language::English, Language::Russian, Language::SimplifiedChinese}) {
        SkinStyle style;
        test::setDialogStyle(style, dir / "Skins" / "Default", language);
        test::RecordingMessageSink messages;
        CWindowsDialog dialog({style, messages, nullptr});
        // toggle opens the choice's list, so the list pointer is filled in.
        dialog.choice()->toggle();
        DropDownList* list = dialog.choice()->list();
        ASSERT_NE(list, nullptr);
        // Every entry, the longest ones ("Browser-My Favorites") among them.
        for (int row = 0; row < list->count(); ++row) {
            const QString entry = list->item(row)->text();
            SCOPED_TRACE(entry.toStdString());
            // The display may shorten or shrink the entry, while shownText must keep it whole.
            dialog.choice()->setShownText(entry);
            const QLabel& display = *dialog.choice()->display();
            EXPECT_EQ(dialog.choice()->shownText(), entry) << "the full text stays for assistive technology";
            const QFontMetrics metrics(display.font());
            // The drawn text's bounding width must fit the label's contents, so nothing is cut.
            EXPECT_LE(metrics.boundingRect(display.text()).width(), display.contentsRect().width());
            // At least one of three must hold: the entry is shown whole, ends in an ellipsis, or
            // uses a smaller font than the dialog's.
            EXPECT_TRUE(display.text() == entry || display.text().endsWith(QChar(0x2026)) ||
                        display.font().pixelSize() < dialog.font().pixelSize());
        }
    }
}

TEST(TextFitTest, EveryLightingListShowsItsEntriesInFullInEveryLanguage) {
    for (const char* language : {"EN", "RUS", "CHS"}) {
        SCOPED_TRACE(language);
        test::TempDir dir;
        test::writeTestSkin(dir / "Skins");
        std::filesystem::create_directories(dir / "config");
        ASSERT_TRUE(writeFileAtomically(dir / "config" / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(dir / "config" / "str.ini", factoryLabelFile()).ok());
        // The language code is written into str.ini before the window starts, so the window opens
        // in that language.
        ASSERT_TRUE(writeProfileString(dir / "config" / "str.ini", "Skins", "Lan", language).ok());
        test::RecordingSleeper sleeper;
        test::RecordingMessageSink messages;
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        NotificationArea tray(true, false);
        CHidMouseDlg window({dir / "config", std::filesystem::path(QX17_BUILD_SKINS_DIR), *backends->enumerator,
                             backends->monitor.get(), sleeper, messages, nullDebugLog(), tray});
        window.initialise();
        window.showFromNotificationArea();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* page = dynamic_cast<BasicPage*>(window.shownPage());
        ASSERT_NE(page, nullptr);
        // Each lighting mode has its own parameter and effect lists.
        for (int mode = 0; mode < 3; ++mode) {
            for (int i = 0; i < kLightingLists; ++i) {
                const Region& header = basicpage::kLightingHeaders[static_cast<std::size_t>(i)];
                // Clicking a list's header opens that list.
                QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(header.left + 5, header.top + 5));
                DropDownList* list = page->lightingList(static_cast<LightingList>(i));
                if (!list) continue;  // a list this mode does not have
                // Each row as painted against its text painted unclipped in
                // the list's font: a shortened or cut row has less ink.
                QApplication::processEvents();
                // The viewport is grabbed once per list, after pending events, so the rows are
                // fully painted.
                const QImage shown = list->viewport()->grab().toImage();
                for (int row = 0; row < list->count(); ++row) {
                    const QString text = list->item(row)->text();
                    const QRect cell = list->visualItemRect(list->item(row));
                    // Rows only partly in view would give a cut ink span, so they are skipped.
                    if (!list->viewport()->rect().contains(cell)) continue;  // scrolled out of sight
                    // The reference image is three cells wide and the text starts one cell in, so
                    // it is never clipped and its ink span is the full text.
                    QImage reference(cell.width() * 3, cell.height(), QImage::Format_RGB32);
                    reference.fill(Qt::black);
                    {
                        QPainter painter(&reference);
                        painter.setFont(list->font());
                        painter.setPen(Qt::white);
                        painter.drawText(reference.rect().adjusted(cell.width(), 0, 0, 0),
                                         Qt::AlignLeft | Qt::AlignVCenter, text);
                    }
                    // Light text on the list's dark rows, hovered or not.
                    const auto [refFirst, refLast] = inkColumns(reference, 128);
                    const auto [first, last] = inkColumns(shown.copy(cell), 128);
                    // The shown ink may be at most 2 pixels narrower than the reference; a
                    // shortened or clipped row loses more than that.
                    EXPECT_GE(last - first, refLast - refFirst - 2)
                        << text.toStdString() << " in a list " << list->width() << " wide";
                }
                if (i == 0) {
                    // Picking row `mode` in the first list selects the mode whose lists the next
                    // header clicks open.
                    test::clickRow(*list, mode);  // the next mode's lists
                } else {
                    // Any other list is closed by clicking its header again.
                    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(header.left + 5, header.top + 5));
                }
                // Events are processed so the list has closed before the next header is clicked.
                QApplication::processEvents();
            }
        }
    }
}

}  // namespace
}  // namespace qx17
