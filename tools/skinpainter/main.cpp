// Paints the default skins and the program icon.
//
//   qx17_skinpainter SKINS_DIR ICONS_DIR   write SKINS_DIR/<variant>/*.png and the icons
//   qx17_skinpainter --check SKINS_DIR     verify every variant: each image present, decodable,
//                                          of the listed size; every frame rectangle inside its window
//   qx17_skinpainter --preview SKINS_DIR/<variant> OUT.png
//                                          compose both pages with hover states for a visual check

#include "Palette.h"
#include "SkinPainter.h"
#include "skins/SkinGeometry.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qx17::skin;

namespace {

// Builds a QString from the view's bytes with an explicit length, so the view does not need a
// terminating null.
QString fileName(std::string_view file) { return QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())); }

// The name of an image's double-density form: "/main.png" -> "/main@2x.png".
QString doubleName(std::string_view file) {
    QString name = fileName(file);
    return name.insert(name.size() - 4, QStringLiteral("@2x"));
}

bool opaque(const QImage& image) {
    // Converts first so that any source format, with or without an alpha channel, can be read as
    // 32-bit ARGB words with qAlpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < argb.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(row));
        for (int col = 0; col < argb.width(); ++col) {
            // Stops at the first pixel that is not fully opaque. An image with no pixels never
            // enters the loop and counts as opaque.
            if (qAlpha(line[col]) != 255) {
                return false;
            }
        }
    }
    return true;
}

bool writeVariant(const QString& root, const Palette& palette) {
    // Each palette gets its own subdirectory of the root, named after the palette, e.g.
    // SKINS_DIR/<name>; mkpath also creates missing parents and succeeds if the directory already
    // exists.
    const QString dir = root + QLatin1Char('/') + palette.name;
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return false;
    }
    // Every image once as listed and once at twice the density, for screens
    // scaled by more than 1 (the program picks the "@2x" file there).
    for (const int scale : {1, 2}) {
        // A new painter for each density, because the scale is fixed when the painter is built and
        // every image it paints carries it.
        const SkinPainter painter(palette, scale);
        for (const ImageSpec& spec : kImages) {
            const QImage image = painter.paint(spec.file);
            // The painted size must be the listed logical size times the scale: an entry listed as
            // 16x16 must come out 32x32 on the second pass. A mismatch stops the whole variant,
            // and files already written stay on disk.
            if (image.width() != spec.width * scale || image.height() != spec.height * scale) {
                std::fprintf(stderr, "%s painted at %dx%d, listed as %dx%d (x%d)\n", std::string(spec.file).c_str(),
                             image.width(), image.height(), spec.width, spec.height, scale);
                return false;
            }
            // The first pass writes the listed name and the second writes the "@2x" name, into the
            // same directory.
            const QString path = dir + (scale == 1 ? fileName(spec.file) : doubleName(spec.file));
            // Opaque images are stored without alpha: smaller, quicker to decode,
            // and drawn by a plain copy.
            const QImage::Format format = opaque(image) ? QImage::Format_RGB32 : QImage::Format_ARGB32;
            // Converting to RGB32 drops the alpha channel only for images the check just found
            // fully opaque, so no transparency is lost.
            if (!image.convertToFormat(format).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return false;
            }
        }
    }
    return true;
}

bool writeIcons(const QString& dir) {
    // The icon directory is created separately from the skin directories and may be anywhere.
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return false;
    }
    // The sizes of the hicolor icon theme that desktops look up most.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Files are named vortane-<size>.png, e.g. vortane-48.png, all in one flat directory.
        const QString path = QStringLiteral("%1/vortane-%2.png").arg(dir).arg(size);
        // Icons are painted only with the default palette, whatever skin variants exist, and are
        // always saved with an alpha channel, even if fully opaque.
        if (!SkinPainter::appIcon(size, defaultPalette()).convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// Rectangles that must lie inside the window they belong to.
bool checkFrames() {
    // The window rectangles start at the origin, so "inside the window" means within 0..width and
    // 0..height.
    const Rect mainWindow{0, 0, kMainWidth, kMainHeight};
    const Rect dialogWindow{0, 0, kDialogWidth, kDialogHeight};
    const std::vector<Rect> mainRects{
        chrome::kSkinsButton,     chrome::kHideButton,  chrome::kCloseButton,  chrome::kPrevPage,
        chrome::kNextPage,        chrome::kPageTitle,   chrome::kOk,           chrome::kApply,
        chrome::kCancel,          chrome::kWebAddress,  basic::kDevicePanel,   basic::kKeyPanel,
        basic::kRatePanel,        basic::kDpiPanel,     basic::kLightPanel,    advanced::kSpeedCard,
        advanced::kScrollCard,    advanced::kClickCard, advanced::kMacroPanel, advanced::kPointerDefault,
        advanced::kEventSelector,
    };
    // Pairs of (panel, control). Only the first and last member of each evenly spaced row or
    // column is listed: if both ends lie inside the panel, the members between them do too.
    const std::vector<std::pair<Rect, Rect>> inPanel{
        {basic::kKeyPanel, basic::kKeyBox1},
        {basic::kKeyPanel, Rect{basic::kKeyBox1.left, basic::kKeyBox1.top + 6 * basic::kKeyBoxPitch,
                                basic::kKeyBox1.right, basic::kKeyBox1.bottom + 6 * basic::kKeyBoxPitch}},
        {basic::kKeyPanel, basic::kModeA},
        {basic::kKeyPanel, basic::kModeB},
        {basic::kKeyPanel, basic::kKeyDefault},
        {basic::kRatePanel, basic::kRateSlots.front()},
        {basic::kRatePanel, basic::kRateSlots.back()},
        {basic::kLightPanel, basic::kLightHeaders.front()},
        {basic::kLightPanel, basic::kLightHeaders.back()},
        {advanced::kMacroPanel, advanced::kMacroList},
        {advanced::kMacroPanel, advanced::kEventList},
        {advanced::kMacroPanel, advanced::kEventSelector},
        {advanced::kMacroPanel, advanced::kMacroButtons.back()},
        {advanced::kMacroPanel, advanced::kRecordStart},
        {advanced::kMacroPanel, advanced::kRecordStop},
    };
    // Dialog controls are checked against one dialog size, shared by every dialog kind.
    const std::vector<Rect> dialogRects{
        dialog::kOk,
        dialog::kCancel,
        dialog::kClose,
        dialog::kFireSpeedText,
        dialog::kFireCountText,
        dialog::kChoice.area,
        dialog::kRepeatPanel,
        dialog::kDelayEntry,
        dialog::kSkinsSwatch,
        Rect{42, 146, 151, 306},  // the longest drop-down list, Windows functions
    };
    // Every failing rectangle is reported instead of stopping at the first, so one run lists all
    // misplaced frames.
    bool ok = true;
    for (const Rect& r : mainRects) {
        if (!mainWindow.contains(r)) {
            std::fprintf(stderr, "rectangle (%d,%d)-(%d,%d) outside the main window\n", r.left, r.top, r.right,
                         r.bottom);
            ok = false;
        }
    }
    for (const auto& [outer, inner] : inPanel) {
        if (!outer.contains(inner)) {
            std::fprintf(stderr, "control (%d,%d)-(%d,%d) outside its panel\n", inner.left, inner.top, inner.right,
                         inner.bottom);
            ok = false;
        }
    }
    for (const Rect& r : dialogRects) {
        if (!dialogWindow.contains(r)) {
            std::fprintf(stderr, "rectangle (%d,%d)-(%d,%d) outside the dialog\n", r.left, r.top, r.right, r.bottom);
            ok = false;
        }
    }
    return ok;
}

// Largest difference between the alpha channels of two images of one size.
int alphaDifference(const QImage& a, const QImage& b) {
    // Both sides are converted to one format so that the alpha of each pixel can be compared
    // directly. The caller must make sure the sizes match, because the loops run over the first
    // image's size only.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // Keeps the worst difference: a pixel fully opaque in one state and fully clear in the
            // other gives 255, and identical masks give 0.
            worst = std::max(worst, std::abs(qAlpha(px[col]) - qAlpha(py[col])));
        }
    }
    return worst;
}

int check(const QString& root) {
    // Frame rectangles come from the geometry header alone, so they are checked once, whatever the
    // number of variants.
    bool ok = checkFrames();
    for (const Palette& palette : {defaultPalette(), crimsonPalette()}) {
        const QString dir = root + QLatin1Char('/') + palette.name;
        // Each hover pair must have exactly the same alpha mask, because the program draws the two
        // states over each other and keeps every stroke. Any difference, even 1, fails.
        for (const auto& [first, second] : kStatePairs) {
            const QImage a(dir + fileName(first));
            const QImage b(dir + fileName(second));
            // The pair is skipped when the first file cannot be loaded or the two sizes differ.
            // The mask comparison then does not run for that pair.
            if (!a.isNull() && a.size() == b.size() && alphaDifference(a, b) > 0) {
                std::fprintf(stderr, "%s: %s and %s differ in shape (alpha off by %d)\n", qPrintable(dir),
                             std::string(first).c_str(), std::string(second).c_str(), alphaDifference(a, b));
                ok = false;
            }
        }
        for (const ImageSpec& spec : kImages) {
            const QString path = dir + fileName(spec.file);
            const QImage image(path);
            // QImage gives a null image both when the file is absent and when it cannot be
            // decoded, so the two cases share one message.
            if (image.isNull()) {
                std::fprintf(stderr, "%s: missing or not a PNG\n", qPrintable(path));
                ok = false;
            } else if (image.width() != spec.width || image.height() != spec.height) {
                std::fprintf(stderr, "%s: %dx%d, expected %dx%d\n", qPrintable(path), image.width(), image.height(),
                             spec.width, spec.height);
                ok = false;
            }
            const QString doublePath = dir + doubleName(spec.file);
            const QImage twice(doublePath);
            // The double-density file is checked for every listed image, independently of whether
            // the single-density one passed.
            if (twice.isNull() || twice.width() != 2 * spec.width || twice.height() != 2 * spec.height) {
                std::fprintf(stderr, "%s: missing or not %dx%d\n", qPrintable(doublePath), 2 * spec.width,
                             2 * spec.height);
                ok = false;
            }
        }
    }
    // Exit status 0 only when the frames, pairs and images of every variant all passed; otherwise
    // 1.
    return ok ? 0 : 1;
}

// Every dialog background with its OK / Cancel buttons, close button and
// sample texts at the program's rectangles.
bool dialogSheet(const QString& dir, const QString& out) {
    auto img = [&dir](const char* name) { return QImage(dir + QLatin1String(name)); };
    const char* names[] = {"/single-key.png",  "/combo-key.png", "/fire-key.png",   "/media-key.png",
                           "/windows-key.png", "/macro-key.png", "/delay-time.png", "/skins.png"};
    // Eight dialogs on a sheet of four columns and two rows, each cell padded by 10 px on the
    // right and bottom.
    QImage sheet((kDialogWidth + 10) * 4, (kDialogHeight + 10) * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(60, 60, 60));
    QPainter p(&sheet);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    p.setFont(font);
    // Draws white word-wrapped text, centred unless told otherwise, inside a geometry rectangle
    // converted to the QRect form of left, top, width and height.
    auto text = [&](const Rect& r, const char* s, int align = Qt::AlignCenter) {
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRect(r.left, r.top, r.width(), r.height()), align | Qt::TextWordWrap, QString::fromUtf8(s));
    };
    // Stands in for an edit box or drop-down: a dark filled rectangle with its sample text centred
    // on top.
    auto control = [&](const Rect& r, const char* s) {
        p.fillRect(QRect(r.left, r.top, r.width(), r.height()), QColor(0x28, 0x28, 0x28));
        text(r, s);
    };
    for (int i = 0; i < 8; ++i) {
        p.save();
        // Moves the origin to the dialog's cell, so all dialog rectangles below can be used
        // unchanged. For i = 5, the cell is column 1, row 1.
        p.translate((i % 4) * (kDialogWidth + 10), (i / 4) * (kDialogHeight + 10));
        p.drawImage(0, 0, img(names[i]));
        // The first dialog shows its OK button in the over state and the second its close button,
        // so each hover image appears once on the sheet.
        p.drawImage(dialog::kOk.left, dialog::kOk.top, img(i == 0 ? "/button-over.png" : "/button-normal.png"));
        p.drawImage(dialog::kCancel.left, dialog::kCancel.top, img("/button-normal.png"));
        p.drawImage(dialog::kClose.left, dialog::kClose.top,
                    img(i == 1 ? "/button-close-over.png" : "/button-close-normal.png"));
        text(dialog::kOk, "OK");
        text(dialog::kCancel, "Cancel");
        // The case numbers follow the order of the names array: 0 is the single-key dialog and 7
        // the skins dialog.
        switch (i) {
            case 0:
                text(dialog::kSinglePrompt, "Please enter a key");
                control(dialog::kSingleKeyName, "F5");
                break;
            case 1:
                control(Rect{49, 69, 117, 85}, "Left Ctrl");
                control(dialog::kComboKey1, "A");
                control(dialog::kComboKey2, "");
                break;
            case 2:
                control(Rect{49, 69, 117, 85}, "A");
                text(Rect{10, 100, 171, 120}, "Speed");
                control(dialog::kFireSpeed, "32");
                text(Rect{10, 150, 171, 170}, "Times");
                control(dialog::kFireCount, "1");
                text(dialog::kFireSpeedText, "Speed (value range 5-255, with smaller values faster)");
                text(dialog::kFireCountText,
                     "Times (value range 0-255,0 indicates fire key to end when the key released)");
                break;
            case 3: control(Rect{42, 128, 136, 144}, "Next"); break;
            case 4: control(Rect{42, 128, 136, 144}, "Multimedia Player"); break;
            case 5:
                text(Rect{-8, 112, 201, 128}, "Please select a macro");
                control(Rect{42, 128, 136, 144}, "Combo1");
                // The first repeat option is drawn ticked and the rest unticked, showing both
                // check-box images on the macro dialog.
                for (size_t k = 0; k < dialog::kRepeatBoxes.size(); ++k) {
                    const Rect& b = dialog::kRepeatBoxes[k];
                    p.drawImage(b.left, b.top, img(k == 0 ? "/PaneMakingTick.png" : "/Pane.png"));
                }
                text(Rect{237, 70, 390, 102}, "Repeat a specified number of times or press any key to end");
                text(Rect{237, 120, 390, 152}, "Repeat until press any key to end");
                text(Rect{237, 170, 390, 202}, "Repeat until the key is released");
                break;
            case 6:
                text(Rect{14, 89, 210, 109}, "Please enter a delay");
                text(Rect{14, 109, 210, 129}, "(value range 10-10000)");
                control(dialog::kDelayEntry, "50");
                break;
            case 7:
                text(dialog::kSkinsPrompt, "Please click to set the UI text color");
                p.fillRect(QRect(42, 94, 109, 16), QColor(220, 228, 236));
                control(Rect{42, 128, 136, 144}, "Default");
                break;
            default: break;
        }
        // Undoes the translation, so the next dialog's offset is computed from the sheet's origin
        // and not added to this one.
        p.restore();
    }
    p.end();
    // Writes the sheet only after the painter has ended, so the painting is finished before the
    // image is saved.
    return sheet.save(out, "PNG");
}

// Both pages side by side, with hover images at their rectangles, the way the
// program composes them; used to judge alignment by eye.
int preview(const QString& dir, const QString& out) {
    auto img = [&dir](const char* name) { return QImage(dir + QLatin1String(name)); };
    // Both pages side by side with a 12 px gap, each at the main window's full size.
    QImage sheet(kMainWidth * 2 + 12, kMainHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(60, 60, 60));
    QPainter p(&sheet);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(18);
    title.setBold(true);
    const QColor text(220, 228, 236);
    // Captions are centred vertically and not clipped, so a label longer than its rectangle spills
    // over and can be seen.
    auto caption = [&](const Rect& r, const QString& s, int align) {
        p.setFont(font);
        p.setPen(text);
        p.drawText(QRect(r.left, r.top, r.width(), r.height()), align | Qt::AlignVCenter | Qt::TextDontClip, s);
    };
    auto button = [&](const Rect& r, bool over, const QString& s) {
        p.drawImage(r.left, r.top, img(over ? "/button-over.png" : "/button-normal.png"));
        caption(r, s, Qt::AlignHCenter);
    };
    // The parts shared by both pages: the page title and the OK / Apply / Cancel buttons, with OK
    // in the over state, plus a sample web address.
    auto common = [&](const QString& pageTitle) {
        p.setFont(title);
        p.setPen(text);
        p.drawText(QRect(105, 51, 215, 48), Qt::AlignLeft | Qt::AlignVCenter, pageTitle);
        button(chrome::kOk, true, QStringLiteral("OK"));
        button(chrome::kApply, false, QStringLiteral("Apply"));
        button(chrome::kCancel, false, QStringLiteral("Cancel"));
        caption(chrome::kWebAddress, QStringLiteral("www.example.com"), Qt::AlignHCenter);
    };

    // The first page shows the next-page and close buttons in their over state, drawn over the
    // background at their chrome rectangles.
    p.drawImage(0, 0, img("/BasicSet2.png"));
    p.drawImage(chrome::kNextPage.left, chrome::kNextPage.top, img("/button-NextPage-over.png"));
    p.drawImage(chrome::kCloseButton.left, chrome::kCloseButton.top, img("/button-close-over.png"));
    common(QStringLiteral("Basic Settings"));
    caption(basic::kKeyHeading, QStringLiteral("Key Setting"), Qt::AlignHCenter);
    caption(basic::kRateHeading, QStringLiteral("Report Rate Setting"), Qt::AlignHCenter);
    caption(basic::kDpiHeading, QStringLiteral("DPI Setting"), Qt::AlignHCenter);
    caption(basic::kLightHeading, QStringLiteral("DPI Effect"), Qt::AlignHCenter);
    const char* labels[] = {"Left Click", "Right Click", "Mid Click", "Forward", "Backward", "DPI +", "DPI -"};
    for (int n = 0; n < basic::kKeyBoxCount; ++n) {
        // Each key box lies one pitch below the previous one, the same stepping that checkFrames
        // uses for its last box.
        const Rect box{basic::kKeyBox1.left, basic::kKeyBox1.top + n * basic::kKeyBoxPitch, basic::kKeyBox1.right,
                       basic::kKeyBox1.bottom + n * basic::kKeyBoxPitch};
        // Only the third box (n == 2) uses the over image, to show both drop-down states next to
        // each other.
        p.drawImage(box.left, box.top, img(n == 2 ? "/DropdownBox-over.png" : "/DropdownBox-normal.png"));
        caption(Rect{box.left, box.top, box.left + 20, box.bottom}, QString::number(n + 1), Qt::AlignHCenter);
        caption(Rect{box.left + 24, box.top, box.right, box.bottom}, QLatin1String(labels[n]), Qt::AlignLeft);
    }
    button(basic::kModeA, true, QStringLiteral("Mode A"));
    button(basic::kModeB, false, QStringLiteral("Mode B"));
    button(basic::kKeyDefault, false, QStringLiteral("Default"));
    const char* rates[] = {"125", "250", "500", "1000"};
    for (int i = 0; i < 4; ++i) {
        const Rect& r = basic::kRateSlots[static_cast<size_t>(i)];
        // Only the fourth slot, labelled 1000, is lit; each rate label sits 10 to 30 px below its
        // slot.
        p.drawImage(r.left, r.top, img(i == 3 ? "/slider-RP-light.png" : "/slider-RP-dark.png"));
        caption(Rect{r.left, r.bottom + 10, r.right, r.bottom + 30}, QLatin1String(rates[i]), Qt::AlignHCenter);
    }
    const int levels[] = {3, 6, 9, 11};
    const QColor stageColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 255)};
    for (int k = 0; k < 4; ++k) {
        const int x = basic::kDpiColumnLeft + basic::kDpiColumnPitch * k;
        for (int n = 0; n < basic::kDpiStepCount; ++n) {
            // Step n is lit while n is at most the column's level, so level 3 lights steps 0 to 3,
            // four steps. The fourth column stays fully dark and gets an empty tick box.
            const bool lit = k != 3 && n <= levels[k];
            // Steps stack upward: step 0 is at the bottom position and each further step is one
            // pitch higher.
            p.drawImage(x, basic::kDpiStepBottomTop - basic::kDpiStepPitch * n,
                        img(lit ? "/slider-DPI-light.png" : "/slider-DPI-dark.png"));
        }
        p.fillRect(QRect(x, basic::kDpiSwatchTop, 16, 16), stageColours[k]);
        p.drawImage(x, basic::kDpiTickTop, img(k == 3 ? "/Pane.png" : "/PaneMakingTick.png"));
        caption(Rect{x, basic::kDpiTickTop + 21, x + 16, basic::kDpiTickTop + 37}, QString::number(k + 1),
                Qt::AlignHCenter);
    }
    const char* dpi[] = {"250", "500", "750", "1000", "1250", "1500", "1750", "2000", "2500", "3000", "3500", "4000"};
    for (int i = 0; i < 12; ++i) {
        // Twelve DPI labels, 18 px apart, rising from the row at y 500 for "250" to y 302 for
        // "4000", right-aligned against x 544.
        caption(Rect{514, 500 - 18 * i, 544, 516 - 18 * i}, QLatin1String(dpi[i]), Qt::AlignRight);
    }
    caption(Rect{494, 541, 544, 557}, QStringLiteral("Select"), Qt::AlignRight);
    caption(Rect{494, 523, 544, 539}, QStringLiteral("Color"), Qt::AlignRight);
    const char* lightCaptions[] = {"Mode", "Parameter", "Effect"};
    const char* lightValues[] = {"Neon", "5S", "RGB Flash"};
    for (int i = 0; i < 3; ++i) {
        const Rect& h = basic::kLightHeaders[static_cast<size_t>(i)];
        caption(Rect{697, h.top, 757, h.bottom}, QLatin1String(lightCaptions[i]), Qt::AlignRight);
        p.fillRect(QRect(h.left, h.top, basic::kLightArrowLeft - h.left, h.height()), Qt::black);
        caption(Rect{h.left, h.top, basic::kLightArrowLeft, h.bottom}, QLatin1String(lightValues[i]), Qt::AlignHCenter);
    }

    // Shifts everything that follows by one page width plus the gap, so the second page uses the
    // same main-window rectangles as the first.
    p.translate(kMainWidth + 12, 0);
    p.drawImage(0, 0, img("/AdvancedSet2.png"));
    p.drawImage(chrome::kPrevPage.left, chrome::kPrevPage.top, img("/button-PrePage-over.png"));
    p.drawImage(chrome::kSkinsButton.left, chrome::kSkinsButton.top, img("/button-Skins-over.png"));
    common(QStringLiteral("Advanced Settings"));
    const char* headings[] = {"Mouse Speed", "Scrolling Speed", "Double-Click Speed"};
    const Rect headingRects[] = {advanced::kSpeedHeading, advanced::kScrollHeading, advanced::kClickHeading};
    const int sliderLevels[] = {6, 3, 8};
    for (int i = 0; i < 3; ++i) {
        caption(headingRects[i], QLatin1String(headings[i]), Qt::AlignHCenter);
        const int top = advanced::kSliderTops[static_cast<size_t>(i)];
        for (int n = 0; n < advanced::kSliderSegments; ++n) {
            const int x = advanced::kSliderLeft + advanced::kSliderPitch * n;
            // Segment n is lit while n is below the level, so level 6 lights segments 0 to 5; the
            // DPI columns above use "at most" instead.
            p.drawImage(x, top, img(n < sliderLevels[i] ? "/slider-light.png" : "/slider-dark.png"));
            caption(Rect{x, top + 21, x + 24, top + 41}, QString::number(n + 1), Qt::AlignHCenter);
        }
    }
    p.drawImage(advanced::kPrecisionBox.left, advanced::kPrecisionBox.top, img("/PaneMakingTick.png"));
    caption(Rect{77, 255, 408, 271}, QStringLiteral("Enhance Pointer Precision"), Qt::AlignLeft);
    p.drawImage(advanced::kPageScrollBox.left, advanced::kPageScrollBox.top, img("/Pane.png"));
    caption(Rect{77, 405, 408, 421}, QStringLiteral("Scroll One Screen"), Qt::AlignLeft);
    button(advanced::kPointerDefault, true, QStringLiteral("Default"));
    caption(advanced::kMacroHeading, QStringLiteral("Macro Setting"), Qt::AlignHCenter);
    const char* columns[] = {"Select Macro", "Key Press Sequence", "Record Option"};
    for (int i = 0; i < 3; ++i) {
        caption(advanced::kMacroColumns[static_cast<size_t>(i)], QLatin1String(columns[i]), Qt::AlignHCenter);
    }
    caption(Rect{765, 227, 874, 260}, QStringLiteral("Start Recording"), Qt::AlignLeft);
    caption(Rect{765, 263, 874, 296}, QStringLiteral("Stop Recording"), Qt::AlignLeft);
    caption(Rect{735, 302, 874, 322}, QStringLiteral("Macro Name"), Qt::AlignLeft);
    caption(Rect{735, 342, 874, 362}, QStringLiteral("Loop Times"), Qt::AlignLeft);
    caption(Rect{735, 382, 874, 402}, QStringLiteral("Insert A Mouse Event"), Qt::AlignLeft);
    caption(advanced::kNameBox, QStringLiteral("Combo1"), Qt::AlignHCenter);
    caption(advanced::kLoopBox, QStringLiteral("1"), Qt::AlignHCenter);
    p.fillRect(QRect(735, 402, 104, 14), Qt::black);
    caption(Rect{735, 402, 839, 416}, QStringLiteral("L-Button Click"), Qt::AlignHCenter);
    const char* macroButtons[] = {"New", "Delete", "Confirm"};
    for (int i = 0; i < 3; ++i) {
        // Only the middle button, Delete, is drawn in the over state.
        button(advanced::kMacroButtons[static_cast<size_t>(i)], i == 1, QLatin1String(macroButtons[i]));
    }
    const char* macros[] = {"Combo1", "Reload", "Burst"};
    for (int i = 0; i < 3; ++i) {
        caption(Rect{466, 222 + 16 * i, 590, 238 + 16 * i}, QLatin1String(macros[i]), Qt::AlignLeft);
    }
    const char* events[] = {"A Down", "50 ms", "A Up", "50 ms"};
    for (int i = 0; i < 4; ++i) {
        caption(Rect{596, 222 + 16 * i, 724, 238 + 16 * i}, QLatin1String(events[i]), Qt::AlignLeft);
    }
    p.end();
    // Close-ups of the small images at three times their size.
    auto zoom = [&](const QRect& area, const QString& suffix) {
        // Every ".png" in the output path is replaced by the suffix, e.g. "out.png" becomes
        // "out-zoom-dpi.png".
        const QString path = QString(out).replace(QLatin1String(".png"), suffix);
        // Nearest-pixel scaling by three keeps the pixel edges sharp for inspection, instead of
        // blurring them.
        return sheet.copy(area)
            .scaled(area.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(path, "PNG");
    };
    // The zooms run in order and stop at the first one that fails to save; the later zooms are
    // then not written.
    const bool zoomed = zoom(QRect(240, 140, 320, 160), QStringLiteral("-zoom-keys.png")) &&
                        zoom(QRect(480, 420, 300, 190), QStringLiteral("-zoom-dpi.png")) &&
                        zoom(QRect(kMainWidth + 12 + 20, 140, 330, 140), QStringLiteral("-zoom-pointer.png")) &&
                        zoom(QRect(0, 0, 300, 110), QStringLiteral("-zoom-title.png"));
    // The full preview and the dialog sheet are written only if every zoom was saved. Any failed
    // write gives exit status 1.
    return zoomed && sheet.save(out, "PNG") &&
                   dialogSheet(dir, QString(out).replace(QLatin1String(".png"), QLatin1String("-dialogs.png")))
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Painting needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // An explicitly set platform is kept; otherwise the offscreen platform lets the tool run
        // without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Qt's argument list is used, not argv directly, after the application has taken out the
    // arguments it handles itself.
    const QStringList args = QGuiApplication::arguments();

    // The option forms are matched first, by exact position and count. "--check" with a wrong
    // number of arguments then falls through to the usage message.
    if (args.size() == 3 && args[1] == QLatin1String("--check")) {
        return check(args[2]);
    }
    if (args.size() == 4 && args[1] == QLatin1String("--preview")) {
        return preview(args[2], args[3]);
    }
    // Any other option, or a wrong count, prints usage and exits with 2, apart from the status 1
    // used for failed painting or writing.
    if (args.size() != 3 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr,
                     "usage: qx17_skinpainter SKINS_DIR ICONS_DIR\n"
                     "       qx17_skinpainter --check SKINS_DIR\n"
                     "       qx17_skinpainter --preview SKIN_DIR OUT.png\n");
        return 2;
    }
    // The default variant is written before the crimson one. The first failing variant stops the
    // run, and the icons are then not written.
    for (const Palette& palette : {defaultPalette(), crimsonPalette()}) {
        if (!writeVariant(args[1], palette)) {
            return 1;
        }
    }
    // Icons are written only after both skin variants succeeded.
    return writeIcons(args[2]) ? 0 : 1;
}
