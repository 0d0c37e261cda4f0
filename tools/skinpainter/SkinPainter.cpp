/*
 * Renders every skin image file for one palette at one device pixel ratio. The constructor paints
 * the shared window chrome once into m_chrome. paint() maps a file name to the builder for that
 * image. The page images start as copies of m_chrome. The title and page buttons are cut from
 * m_chrome at their own positions, so their backgrounds match the window underneath them.
 * drawChromeButtons puts the normal-state buttons back onto each page by calling paint(). Dialogs,
 * controls and the icon start from blank transparent images instead.
 */
#include "SkinPainter.h"

#include "PaintKit.h"
#include "skins/SkinGeometry.h"

#include <QConicalGradient>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace qx17::skin {

using kit::mix;
using kit::toRectF;
using kit::withAlpha;

namespace {

// An empty image of `width` x `height` logical pixels, `scale` device pixels
// each: painting on it uses logical coordinates either way.
QImage blank(int width, int height, qreal scale = 1) {
    // The device size is the logical size times scale, rounded. For 105 × 21 at scale 1.5 that
    // gives 158 × 32. The pixel ratio then lets painters keep working in logical units.
    QImage image(qRound(width * scale), qRound(height * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined data, so it is cleared to transparent. Any part that is not
    // painted stays see-through.
    image.fill(Qt::transparent);
    return image;
}

// Small line pictograms for the cards and the right side of the dialogs.
void pictogramKeyboard(QPainter& p, const QRectF& r, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 4, 4);
    // The inner area, 4 px in from the frame, is split into 8 columns and 3 rows. For a 60 × 30
    // rectangle each cell is 6.5 × 7.33, and each key is 2 px smaller.
    const double kw = (r.width() - 8) / 8.0;
    const double kh = (r.height() - 8) / 3.0;
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(c, 170));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 8; ++col) {
            p.drawRoundedRect(QRectF(r.left() + 4 + col * kw + 1, r.top() + 4 + row * kh + 1, kw - 2, kh - 2), 1, 1);
        }
    }
    // The bottom row is a single wide bar over columns 2 to 5.
    p.drawRoundedRect(QRectF(r.left() + 4 + 2 * kw + 1, r.top() + 4 + 2 * kh + 1, 4 * kw - 2, kh - 2), 1, 1);
    p.restore();
}

void pictogramNote(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    // The two heads are filled ellipses. The brush is cleared before the stem, so the polyline
    // joining both stems and the beam is not filled as a polygon.
    p.drawEllipse(QPointF(c.x() - s * 0.28, c.y() + s * 0.3), s * 0.14, s * 0.11);
    p.drawEllipse(QPointF(c.x() + s * 0.26, c.y() + s * 0.22), s * 0.14, s * 0.11);
    QPolygonF stem;
    stem << QPointF(c.x() - s * 0.15, c.y() + s * 0.3) << QPointF(c.x() - s * 0.15, c.y() - s * 0.32)
         << QPointF(c.x() + s * 0.39, c.y() - s * 0.42) << QPointF(c.x() + s * 0.39, c.y() + s * 0.22);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(stem);
    p.restore();
}

void pictogramGrid(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const double cell = s / 3.0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Alternating alpha by (row + col) parity gives a checker of brighter and dimmer
            // cells. Each cell is inset 1.5 px so gaps show between them.
            p.setBrush(withAlpha(colour, (row + col) % 2 ? 150 : 230));
            p.drawRoundedRect(
                QRectF(c.x() - s / 2 + col * cell + 1.5, c.y() - s / 2 + row * cell + 1.5, cell - 3, cell - 3), 2, 2);
        }
    }
    p.restore();
}

void pictogramGlobe(QPainter& p, const QPointF& c, double r, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    const double h = r * 0.5;
    // The two latitude lines lie at ±r/2, and their half-length sqrt(r² − h²) puts the ends on the
    // circle. For r = 17 that is about 14.72.
    const double w = std::sqrt(r * r - h * h);
    p.drawLine(QPointF(c.x() - w, c.y() - h), QPointF(c.x() + w, c.y() - h));
    p.drawLine(QPointF(c.x() - w, c.y() + h), QPointF(c.x() + w, c.y() + h));
    p.restore();
}

void pictogramClock(QPainter& p, const QPointF& c, double r, const QColor& colour, double width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // The stem and the crown above the dial are placed in multiples of the pen width, so they keep
    // their spacing at both drawn sizes.
    p.drawLine(QPointF(c.x(), c.y() - r - width * 1.5), QPointF(c.x(), c.y() - r - width * 3.5));
    p.drawLine(QPointF(c.x() - r * 0.35, c.y() - r - width * 3.5), QPointF(c.x() + r * 0.35, c.y() - r - width * 3.5));
    p.drawLine(c, QPointF(c.x(), c.y() - r * 0.62));
    p.drawLine(c, QPointF(c.x() + r * 0.45, c.y() + r * 0.2));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6.0;
        // i counts steps of 30° from 3 o'clock. Every third tick (3, 6, 9 and 12 o'clock) starts
        // further in, at 0.72·r, and so is longer.
        const double inner = (i % 3 == 0) ? 0.72 : 0.82;
        p.drawLine(QPointF(c.x() + std::cos(a) * r * inner, c.y() + std::sin(a) * r * inner),
                   QPointF(c.x() + std::cos(a) * r * 0.9, c.y() + std::sin(a) * r * 0.9));
    }
    p.restore();
}

void pictogramMacro(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    // Three event lines with a loop arrow: a recorded sequence that repeats.
    for (int i = 0; i < 3; ++i) {
        const double y = c.y() - s * 0.3 + i * s * 0.3;
        // The middle line stops at 0.05·s and the others at 0.2·s, which leaves room for the loop.
        p.drawLine(QPointF(c.x() - s * 0.5, y), QPointF(c.x() + s * (i == 1 ? 0.05 : 0.2), y));
    }
    QPainterPath loop;
    loop.moveTo(c.x() + s * 0.3, c.y() - s * 0.35);
    // The arc starts at the top of its rectangle and sweeps 270° clockwise. The two short strokes
    // after it form an arrowhead at (0.3·s, 0.35·s) from the centre.
    loop.arcTo(QRectF(c.x() + s * 0.1, c.y() - s * 0.35, s * 0.45, s * 0.7), 90, -270);
    p.drawPath(loop);
    p.drawLine(QPointF(c.x() + s * 0.3, c.y() + s * 0.35), QPointF(c.x() + s * 0.4, c.y() + s * 0.27));
    p.drawLine(QPointF(c.x() + s * 0.3, c.y() + s * 0.35), QPointF(c.x() + s * 0.4, c.y() + s * 0.43));
    p.restore();
}

void pictogramPalette(QPainter& p, const QPointF& c, double r, const Palette& pal, bool large) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath board;
    board.addEllipse(c, r, r * 0.82);
    QPainterPath thumb;
    thumb.addEllipse(QPointF(c.x() + r * 0.38, c.y() + r * 0.38), r * 0.2, r * 0.16);
    // Subtracting the thumb hole makes it a real hole in the path, so the background shows through
    // in both the filled and the unfilled variant.
    board = board.subtracted(thumb);
    p.setPen(QPen(pal.accent, large ? 2.0 : 1.3));
    // The small variant uses a fully transparent brush, so only the outline and the dots show on
    // title buttons.
    p.setBrush(large ? QColor(30, 33, 39) : QColor(0, 0, 0, 0));
    p.drawPath(board);
    // The dot colours are fixed and do not depend on the palette.
    const QColor dots[] = {QColor(0, 208, 230), QColor(236, 48, 64), QColor(250, 190, 40), QColor(90, 220, 110),
                           QColor(150, 110, 255)};
    const double dr = r * 0.14;
    const QPointF at[] = {{-0.45, -0.25}, {-0.05, -0.48}, {0.38, -0.3}, {-0.5, 0.2}, {-0.1, 0.3}};
    // The large variant shows all five dots, and the small one only the first three.
    for (int i = 0; i < (large ? 5 : 3); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(dots[i]);
        p.drawEllipse(QPointF(c.x() + at[i].x() * r, c.y() + at[i].y() * r), dr, dr);
    }
    p.restore();
}

void pictogramPulse(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF wave;
    // A flat line, one high and one low spike, a smaller bump, then flat again, across a total
    // width of s.
    wave << QPointF(c.x() - s / 2, c.y()) << QPointF(c.x() - s * 0.22, c.y())
         << QPointF(c.x() - s * 0.1, c.y() - s * 0.4) << QPointF(c.x() + s * 0.05, c.y() + s * 0.4)
         << QPointF(c.x() + s * 0.18, c.y() - s * 0.15) << QPointF(c.x() + s * 0.26, c.y())
         << QPointF(c.x() + s / 2, c.y());
    p.drawPolyline(wave);
    p.restore();
}

void pictogramPointer(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF arrow;
    // The arrow is defined in unit coordinates and mapped below. x is scaled by 0.6·s and y by
    // 0.9·s, with the tip at (c.x − 0.1·s, c.y − 0.45·s).
    arrow << QPointF(0, 0) << QPointF(0, 0.78) << QPointF(0.2, 0.6) << QPointF(0.34, 0.92) << QPointF(0.46, 0.86)
          << QPointF(0.32, 0.56) << QPointF(0.58, 0.56);
    for (QPointF& pt : arrow) {
        pt = QPointF(c.x() - s * 0.1 + pt.x() * s * 0.6, c.y() - s * 0.45 + pt.y() * s * 0.9);
    }
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(withAlpha(colour, 50));
    p.drawPolygon(arrow);
    // Motion lines trailing the pointer.
    p.setPen(QPen(withAlpha(colour, 160), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double y = c.y() - s * 0.25 + i * s * 0.2;
        // Each of the three trailing lines moves 3 px further right than the one above it, so the
        // group slants.
        p.drawLine(QPointF(c.x() - s * 0.5 + i * 3, y), QPointF(c.x() - s * 0.22 + i * 3, y));
    }
    p.restore();
}

void pictogramWheel(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(withAlpha(colour, 40));
    const QRectF wheel(c.x() - s * 0.12, c.y() - s * 0.3, s * 0.24, s * 0.6);
    // Corner radii of half the wheel width make a pill shape.
    p.drawRoundedRect(wheel, s * 0.12, s * 0.12);
    for (int i = 1; i < 4; ++i) {
        const double y = wheel.top() + wheel.height() * i / 4.0;
        p.drawLine(QPointF(wheel.left() + 3, y), QPointF(wheel.right() - 3, y));
    }
    // Up and down arrows beside the wheel.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double ax = c.x() + s * 0.38;
    const double a = s * 0.11;
    QPolygonF up;
    up << QPointF(ax - a, c.y() - s * 0.12) << QPointF(ax + a, c.y() - s * 0.12)
       << QPointF(ax, c.y() - s * 0.12 - a * 1.3);
    QPolygonF down;
    down << QPointF(ax - a, c.y() + s * 0.12) << QPointF(ax + a, c.y() + s * 0.12)
         << QPointF(ax, c.y() + s * 0.12 + a * 1.3);
    p.drawPolygon(up);
    p.drawPolygon(down);
    p.setPen(QPen(colour, 1.4));
    // A single shaft joins the bases of the two arrowheads.
    p.drawLine(QPointF(ax, c.y() - s * 0.12), QPointF(ax, c.y() + s * 0.12));
    p.restore();
}

void pictogramDoubleClick(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(colour, 120), 1.4));
    p.drawEllipse(QPointF(c.x() - s * 0.12, c.y() - s * 0.12), s * 0.34, s * 0.34);
    p.setPen(QPen(withAlpha(colour, 200), 1.6));
    p.drawEllipse(QPointF(c.x() - s * 0.12, c.y() - s * 0.12), s * 0.2, s * 0.2);
    // restore() runs before the pointer is drawn, because pictogramPointer saves and sets up its
    // own state.
    p.restore();
    // The pointer is scaled to 75 % and moved down and to the right, so its tip rests inside the
    // rings, which are centred up and to the left.
    pictogramPointer(p, QPointF(c.x() + s * 0.12, c.y() + s * 0.12), s * 0.75, colour);
}

void pictogramCrosshair(QPainter& p, const QPointF& c, double r, const Palette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    kit::glow(p, c, r * 1.5, pal.accent, 50);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(pal.accent, 120), 1.2));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(pal.accent, 2.2));
    p.drawEllipse(c, r * 0.62, r * 0.62);
    p.setPen(QPen(pal.accent, 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        // The spokes run from 0.3·r to 1.18·r, crossing the inner ring and extending past the
        // outer one.
        p.drawLine(QPointF(c.x() + std::cos(a) * r * 0.3, c.y() + std::sin(a) * r * 0.3),
                   QPointF(c.x() + std::cos(a) * r * 1.18, c.y() + std::sin(a) * r * 1.18));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accentGlow);
    p.drawEllipse(c, r * 0.08, r * 0.08);
    // Burst marks: the button fires again and again.
    p.setPen(QPen(withAlpha(pal.accent, 200), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // Three chevrons start 1.45·r right of the centre, 9 px apart, each 5 px deep.
        const double x = c.x() + r * 1.45 + i * 9;
        p.drawLine(QPointF(x, c.y() - r * 0.28), QPointF(x + 5, c.y()));
        p.drawLine(QPointF(x + 5, c.y()), QPointF(x, c.y() + r * 0.28));
    }
    p.restore();
}

void pictogramMedia(QPainter& p, const QPointF& c, double r, const Palette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    kit::glow(p, c, r * 1.5, pal.accent, 45);
    p.setPen(QPen(pal.accent, 2.2));
    p.setBrush(QColor(24, 27, 32));
    p.drawEllipse(c, r, r);
    QPolygonF play;
    play << QPointF(c.x() - r * 0.28, c.y() - r * 0.42) << QPointF(c.x() + r * 0.46, c.y())
         << QPointF(c.x() - r * 0.28, c.y() + r * 0.42);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accent);
    p.drawPolygon(play);
    // Level bars beside the disc.
    const double heights[] = {0.5, 0.9, 0.65, 1.1, 0.4};
    for (int i = 0; i < 5; ++i) {
        // Bars stand on the common baseline c.y + 0.7·r. Their heights are fractions of 0.8·r, and
        // their alpha rises from 120 to 220 from left to right.
        const double h = heights[i] * r * 0.8;
        p.setBrush(withAlpha(pal.accent, 120 + 25 * i));
        p.drawRoundedRect(QRectF(c.x() + r * 1.35 + i * 9, c.y() + r * 0.7 - h, 5, h), 2, 2);
    }
    p.restore();
}

void pictogramAppWindow(QPainter& p, const QRectF& r, const Palette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    kit::glow(p, r.center(), r.width() * 0.7, pal.accent, 40);
    p.setPen(QPen(pal.accent, 2.0));
    p.setBrush(QColor(24, 27, 32));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(pal.accent, 70));
    // A 14 px title strip in translucent accent sits inside the 2 px border. Three dots 9 px apart
    // sit on it.
    p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 14), 5, 5);
    p.setBrush(pal.accent);
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(r.left() + 10 + i * 9, r.top() + 8), 2.5, 2.5);
    }
    // The grid is half the window height and sits 8 px below the centre, which keeps it clear of
    // the title strip.
    pictogramGrid(p, QPointF(r.center().x(), r.center().y() + 8), r.height() * 0.5, pal.accent);
    p.restore();
}

}  // namespace

SkinPainter::SkinPainter(Palette palette, qreal scale) : m_pal(std::move(palette)), m_scale(scale) {
    // chrome() reads m_pal and m_scale, so it can run only after both members are set. Every later
    // cut() copies from this image.
    m_chrome = chrome();
}

QImage SkinPainter::paint(std::string_view file) const {
    // Names are compared exactly, leading slash included. Any name not listed here gives a null
    // QImage.
    if (file == "/main.png") return mainCanvas();
    if (file == "/BasicSet2.png") return basicPage();
    if (file == "/AdvancedSet2.png") return advancedPage();
    if (file == "/skins.png") return dialog(DialogKind::Skins);
    if (file == "/combo-key.png") return dialog(DialogKind::ComboKey);
    if (file == "/delay-time.png") return dialog(DialogKind::DelayTime);
    if (file == "/fire-key.png") return dialog(DialogKind::FireKey);
    if (file == "/macro-key.png") return dialog(DialogKind::MacroKey);
    if (file == "/media-key.png") return dialog(DialogKind::MediaKey);
    if (file == "/single-key.png") return dialog(DialogKind::SingleKey);
    if (file == "/windows-key.png") return dialog(DialogKind::WindowsKey);
    if (file == "/button-normal.png") return textButton(false);
    if (file == "/button-over.png") return textButton(true);
    // Title and page buttons are cut from the chrome at the same positions drawChromeButtons later
    // draws them at, so each button blends into the title bar behind it.
    if (file == "/button-min-normal.png")
        return titleButton(chrome::kHideButton.left, chrome::kHideButton.top, '-', false);
    if (file == "/button-min-over.png")
        return titleButton(chrome::kHideButton.left, chrome::kHideButton.top, '-', true);
    if (file == "/button-close-normal.png")
        return titleButton(chrome::kCloseButton.left, chrome::kCloseButton.top, 'x', false);
    if (file == "/button-close-over.png")
        return titleButton(chrome::kCloseButton.left, chrome::kCloseButton.top, 'x', true);
    if (file == "/button-Skins-normal.png")
        return titleButton(chrome::kSkinsButton.left, chrome::kSkinsButton.top, 's', false);
    if (file == "/button-Skins-over.png")
        return titleButton(chrome::kSkinsButton.left, chrome::kSkinsButton.top, 's', true);
    if (file == "/button-PrePage-normal.png")
        return pageButton(chrome::kPrevPage.left, chrome::kPrevPage.top, -1, false);
    if (file == "/button-PrePage-over.png") return pageButton(chrome::kPrevPage.left, chrome::kPrevPage.top, -1, true);
    if (file == "/button-NextPage-normal.png")
        return pageButton(chrome::kNextPage.left, chrome::kNextPage.top, 1, false);
    if (file == "/button-NextPage-over.png") return pageButton(chrome::kNextPage.left, chrome::kNextPage.top, 1, true);
    if (file == "/DropdownBox-normal.png") return dropdownBox(false);
    if (file == "/DropdownBox-over.png") return dropdownBox(true);
    // The report-rate segment is 70 px wide with no inset. The speed-slider segment is 24 px with
    // a 1 px transparent column at each end.
    if (file == "/slider-RP-light.png") return bar(70, 11, 0, true);
    if (file == "/slider-RP-dark.png") return bar(70, 11, 0, false);
    if (file == "/slider-light.png") return bar(24, 11, 1, true);
    if (file == "/slider-dark.png") return bar(24, 11, 1, false);
    if (file == "/slider-DPI-light.png") return dpiStep(true);
    if (file == "/slider-DPI-dark.png") return dpiStep(false);
    if (file == "/Pane.png") return tickBox(false);
    if (file == "/PaneMakingTick.png") return tickBox(true);
    return {};
}

// ---------------------------------------------------------------- chrome

QImage SkinPainter::cut(int x, int y, int width, int height) const {
    // The logical rectangle is scaled and rounded to device pixels. At scale 2, an 18 × 18 title
    // button becomes 36 × 36. The pixel ratio is set again so painting on the cut stays in logical
    // units.
    QImage image =
        m_chrome.copy(qRound(x * m_scale), qRound(y * m_scale), qRound(width * m_scale), qRound(height * m_scale));
    image.setDevicePixelRatio(m_scale);
    return image;
}

QImage SkinPainter::chrome() const {
    // Painting order is body, header band, footer and title bar last, so the title bar sits above
    // the body texture.
    QImage image = blank(kMainWidth, kMainHeight, m_scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    kit::windowBody(p, kMainWidth, kMainHeight, m_pal);

    // Header band: a touch lighter than the body, speed lines on the right.
    const QRectF header = toRectF(chrome::kHeader);
    QLinearGradient hg(header.topLeft(), header.bottomLeft());
    hg.setColorAt(0, QColor(30, 34, 40, 230));
    hg.setColorAt(1, QColor(22, 25, 30, 200));
    p.fillRect(header.adjusted(1, 0, -1, 0), hg);
    p.save();
    p.setClipRect(header.adjusted(1, 0, -1, 0));
    // Seven slanted stripes start at x = 560 and repeat every 46 px. Each is 2 px wider and 3
    // steps more opaque than the last (alpha 6 to 24). The clip cuts them off at the header's
    // edges.
    for (int i = 0; i < 7; ++i) {
        const double x = 560 + i * 46;
        QPolygonF stripe;
        stripe << QPointF(x + 60, header.top()) << QPointF(x + 60 + 14 + i * 2, header.top())
               << QPointF(x + 14 + i * 2, header.bottom()) << QPointF(x, header.bottom());
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(m_pal.accent, 6 + i * 3));
        p.drawPolygon(stripe);
    }
    p.restore();
    // A dark line on the header's last row. An accent underline from x 14 to 520 sits on the row
    // below and fades out to the right.
    p.fillRect(QRectF(1, header.bottom() - 1, kMainWidth - 2, 1), QColor(8, 9, 11));
    QLinearGradient underline(14, 0, 520, 0);
    underline.setColorAt(0, withAlpha(m_pal.accent, 190));
    underline.setColorAt(0.5, withAlpha(m_pal.accent, 70));
    underline.setColorAt(1, withAlpha(m_pal.accent, 0));
    p.fillRect(QRectF(14, header.bottom(), 506, 1), underline);

    // Footer band under the web address and OK / Apply / Cancel.
    const QRectF footer = toRectF(chrome::kFooter);
    p.fillRect(footer.adjusted(1, 0, -1, -1), body::kFooter);
    p.fillRect(QRectF(1, footer.top(), kMainWidth - 2, 1), QColor(44, 49, 57));
    // A lighter line on the footer's top row, with a translucent dark line above it, gives the
    // footer a bevelled top edge.
    p.fillRect(QRectF(1, footer.top() - 1, kMainWidth - 2, 1), QColor(0, 0, 0, 90));
    // productMark reads only accent and accentGlow, so this grey palette draws a dim mark whatever
    // the skin colour is.
    kit::productMark(p, QPointF(28, footer.center().y() + 2), 6,
                     Palette{m_pal.name, QColor(80, 88, 100), QColor(60, 66, 76), QColor(110, 118, 130)});

    kit::titleBar(p, kMainWidth, chrome::kTitleBarHeight, m_pal, true);
    return image;
}

void SkinPainter::drawChromeButtons(QImage& image) const {
    // Each page builder closes its own painter before calling this, so only one painter is ever
    // active on the image.
    QPainter p(&image);
    // Each call renders the button again, cut from m_chrome. That cut matches the pixels
    // underneath, so the only visible change is the button plate and glyph.
    p.drawImage(chrome::kSkinsButton.left, chrome::kSkinsButton.top, paint("/button-Skins-normal.png"));
    p.drawImage(chrome::kHideButton.left, chrome::kHideButton.top, paint("/button-min-normal.png"));
    p.drawImage(chrome::kCloseButton.left, chrome::kCloseButton.top, paint("/button-close-normal.png"));
    p.drawImage(chrome::kPrevPage.left, chrome::kPrevPage.top, paint("/button-PrePage-normal.png"));
    p.drawImage(chrome::kNextPage.left, chrome::kNextPage.top, paint("/button-NextPage-normal.png"));
}

QImage SkinPainter::mainCanvas() const {
    // copy() gives a separate image, so drawing the page leaves m_chrome unchanged for later cuts.
    QImage image = m_chrome.copy();
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Before a page is chosen the window shows the mouse itself.
        const QPointF centre(kMainWidth / 2.0, 330);
        kit::glow(p, centre, 300, m_pal.accent, 26);
        QRadialGradient floor(QPointF(centre.x(), 505), 160);
        floor.setColorAt(0, withAlpha(m_pal.accent, 60));
        floor.setColorAt(1, withAlpha(m_pal.accent, 0));
        p.save();
        // The translate, scale and translate back squash the circle around y = 505 only. A radius
        // of 160 becomes an ellipse 320 wide and about 57.6 tall.
        p.translate(0, 505);
        p.scale(1.0, 0.18);
        p.translate(0, -505);
        p.setPen(Qt::NoPen);
        p.setBrush(floor);
        p.drawEllipse(QPointF(centre.x(), 505), 160, 160);
        p.restore();
        // The mouse box runs from y 160 to 490, so its tail sits just above the floor glow's
        // centre at 505.
        kit::mouseDrawing(p, QRectF(centre.x() - 95, 160, 190, 330), m_pal, true);

        QFont brand(QStringLiteral("DejaVu Sans"));
        brand.setPixelSize(30);
        brand.setWeight(QFont::Black);
        brand.setLetterSpacing(QFont::AbsoluteSpacing, 7);
        QFont model(brand);
        model.setItalic(true);
        model.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        const QString first = QStringLiteral("VORTANE");
        const QString second = QStringLiteral("QX17");
        const double w1 = QFontMetricsF(brand).horizontalAdvance(first);
        const double w2 = QFontMetricsF(model).horizontalAdvance(second);
        // The two words and the 14 px gap between them are centred together on the window's
        // middle, so the left edge depends on both font widths.
        const double left = centre.x() - (w1 + 14 + w2) / 2;
        p.setFont(brand);
        p.setPen(QColor(228, 232, 238));
        p.drawText(QPointF(left, 566), first);
        p.setFont(model);
        p.setPen(m_pal.accent);
        p.drawText(QPointF(left + w1 + 14, 566), second);
        QLinearGradient rule(centre.x() - 200, 0, centre.x() + 200, 0);
        rule.setColorAt(0, withAlpha(m_pal.accent, 0));
        rule.setColorAt(0.5, withAlpha(m_pal.accent, 180));
        rule.setColorAt(1, withAlpha(m_pal.accent, 0));
        // The rule at y 580 spans 400 px and is brightest in the middle.
        p.fillRect(QRectF(centre.x() - 200, 580, 400, 1), rule);
    }
    drawChromeButtons(image);
    return image;
}

// ---------------------------------------------------------------- Basic page

void SkinPainter::devicePicture(QPainter& p) const {
    const QRectF panelRect = toRectF(basic::kDevicePanel);
    // The mouse centre is moved 4 px right of the panel centre.
    const double cx = panelRect.center().x() + 4;  // a little room for the side-button callouts
    const QRectF mouse(cx - 66, 262, 132, 236);

    // Cable running up into the panel.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath cable;
    cable.moveTo(cx, mouse.top() + 2);
    // The cable ends 2 px below the header band's bottom, the same bandBottom that kit::panel
    // computes, so it seems to come out from under the band's rule.
    cable.cubicTo(cx, mouse.top() - 30, cx + 30, mouse.top() - 26, cx + 26,
                  basic::kKeyHeading.bottom + kHeaderBandBelowHeading + 2);
    // A 4 px dark stroke with a 2 px grey stroke on top draws the cable as a grey core with dark
    // edges.
    p.setPen(QPen(QColor(8, 9, 11), 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable);
    p.setPen(QPen(QColor(62, 68, 78), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable);

    QRadialGradient floor(QPointF(cx, mouse.bottom() + 10), 90);
    floor.setColorAt(0, withAlpha(m_pal.accent, 70));
    floor.setColorAt(1, withAlpha(m_pal.accent, 0));
    // This squashes the floor glow vertically around its own centre line, as on the main canvas.
    // The save and restore that surround it keep the transform away from mouseDrawing.
    p.translate(0, mouse.bottom() + 10);
    p.scale(1.0, 0.2);
    p.translate(0, -(mouse.bottom() + 10));
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawEllipse(QPointF(cx, mouse.bottom() + 10), 90, 90);
    p.restore();

    kit::mouseDrawing(p, mouse, m_pal, true);

    // Numbered callouts: buttons 1, 4, 5 on the left, 3, 2, 6, 7 on the right.
    struct Callout {
        int button;
        QPointF bubble;
    };
    const double leftX = panelRect.left() + 20;
    const double rightX = panelRect.right() - 20;
    auto anchorY = [&mouse](int button) { return kit::mouseButtonAnchor(mouse, button).y(); };
    // Each bubble's height is taken from its button's anchor plus an offset. The offsets spread
    // the bubbles on each side so that they do not overlap.
    const Callout callouts[] = {
        {1, {leftX, anchorY(1) - 22}},  {4, {leftX, anchorY(4) - 6}},  {5, {leftX, anchorY(5) + 14}},
        {3, {rightX, anchorY(3) - 36}}, {2, {rightX, anchorY(2) - 8}}, {6, {rightX, anchorY(6) + 8}},
        {7, {rightX, anchorY(7) + 38}},
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Callout& c : callouts) {
        const QPointF anchor = kit::mouseButtonAnchor(mouse, c.button);
        // dir points towards the mouse: +1 for bubbles left of the centre and −1 for those on the
        // right.
        const double dir = c.bubble.x() < cx ? 1.0 : -1.0;
        const QPointF elbow(c.bubble.x() + dir * 18, c.bubble.y());
        QPolygonF leader;
        // The leader starts at the bubble's rim (radius 9), runs 18 px sideways to an elbow, and
        // then goes straight to the anchor dot.
        leader << QPointF(c.bubble.x() + dir * 9, c.bubble.y()) << elbow << anchor;
        p.setPen(QPen(withAlpha(m_pal.accent, 150), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(leader);
        p.setPen(Qt::NoPen);
        p.setBrush(m_pal.accentGlow);
        p.drawEllipse(anchor, 2.2, 2.2);
    }
    p.restore();
    // The bubbles are drawn in a second pass, after every leader, so no line is drawn across a
    // bubble.
    for (const Callout& c : callouts) {
        kit::callout(p, c.bubble, c.button, m_pal);
    }

    // Model name in the header band, the only card without a heading of the program.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setWeight(QFont::Black);
    f.setItalic(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(f);
    p.setPen(m_pal.accent);
    // The model name is centred in the heading row across the whole panel width.
    p.drawText(QRectF(panelRect.left(), basic::kKeyHeading.top, panelRect.width(), basic::kKeyHeading.height()),
               Qt::AlignCenter, QStringLiteral("QX17"));
    p.restore();
}

QImage SkinPainter::basicPage() const {
    using namespace basic;
    QImage image = m_chrome.copy();
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);

        // The device panel takes its heading rows from the key heading, so both header bands end
        // at the same height.
        kit::panel(p, kDevicePanel, Rect{kDevicePanel.left, kKeyHeading.top, kDevicePanel.right, kKeyHeading.bottom},
                   m_pal);
        devicePicture(p);

        // Key column. The Mode buttons sit in a recessed segmented track.
        kit::panel(p, kKeyPanel, kKeyHeading, m_pal);
        for (int n = 0; n < kKeyBoxCount; ++n) {
            // Thin rail linking the boxes, visible between them.
            const double y = kKeyBox1.bottom + n * kKeyBoxPitch + 1;
            if (n + 1 < kKeyBoxCount) {
                p.fillRect(QRectF(kKeyBox1.left + 10, y, 1, 2), withAlpha(m_pal.accent, 90));
            }
        }
        // One groove holds both Mode buttons, with 3 px to spare on every side.
        kit::groove(p, QRectF(kModeA.left - 3, kModeA.top - 3, kModeB.right - kModeA.left + 6, kModeA.height() + 6));
        QLinearGradient rule(kKeyPanel.left + 14, 0, kKeyPanel.right - 14, 0);
        rule.setColorAt(0, withAlpha(m_pal.accent, 0));
        rule.setColorAt(0.5, withAlpha(m_pal.accent, 90));
        rule.setColorAt(1, withAlpha(m_pal.accent, 0));
        p.fillRect(QRectF(kKeyPanel.left + 14, kModeA.top - 14, kKeyPanel.width() - 28, 1), rule);

        // Report rate: one groove under the four positions.
        kit::panel(p, kRatePanel, kRateHeading, m_pal);
        const Rect& first = kRateSlots.front();
        const Rect& last = kRateSlots.back();
        // A single groove runs from the first slot to the last with a 4 px margin. A 1 px tick
        // sits 5 to 9 px below the centre of each slot.
        kit::groove(p, QRectF(first.left - 4, first.top - 4, last.right - first.left + 8, first.height() + 8));
        for (const Rect& slot : kRateSlots) {
            const double x = (slot.left + slot.right) / 2.0;
            p.fillRect(QRectF(x - 0.5, slot.bottom + 5, 1, 4), withAlpha(m_pal.accent, 120));
        }
        pictogramPulse(p, QPointF(517, 209.5), 26, m_pal.accent);

        // DPI stages: a recessed column per stage with faint step lines.
        kit::panel(p, kDpiPanel, kDpiHeading, m_pal);
        // topStep is the top of the highest step: with N steps it is the bottom step's top minus
        // (N − 1) pitches.
        const int topStep = kDpiStepBottomTop - kDpiStepPitch * (kDpiStepCount - 1);
        for (int n = 0; n < kDpiStepCount; ++n) {
            const double y = kDpiStepBottomTop - kDpiStepPitch * n + 8;
            // Each faint guide line sits 8 px below a step's top. It runs from x 548 to 22 px past
            // the last column.
            p.fillRect(QRectF(548, y, kDpiColumnLeft + 3 * kDpiColumnPitch + 22 - 548, 1), QColor(255, 255, 255, 9));
        }
        for (int k = 0; k < 4; ++k) {
            const int x = kDpiColumnLeft + kDpiColumnPitch * k;
            // The groove's bottom works out to the bottom step's top + 19. The 16 px step image
            // therefore leaves 3 px of groove below it, and 2 px above the top step.
            kit::groove(p, QRectF(x - 3, topStep - 2, 22, kDpiStepBottomTop + 16 - topStep + 5));
            // Swatch bezel: the swatch itself is a plain coloured rectangle.
            p.setPen(QPen(body::kFieldBorder, 1.0));
            p.setBrush(body::kFieldFill);
            // The 21 × 21 bezel starts 2.5 px before the swatch top, so the program's plain swatch
            // sits inside a framed recess.
            p.drawRoundedRect(QRectF(x - 2.5, kDpiSwatchTop - 2.5, 21, 21), 3, 3);
        }

        // Lighting: three drop-down fields, an RGB ring below them.
        kit::panel(p, kLightPanel, kLightHeading, m_pal);
        for (const Rect& header : kLightHeaders) {
            kit::dropField(p, header, kLightArrowLeft, m_pal);
        }
        const QPointF ring((kLightPanel.left + kLightPanel.right) / 2.0, 512);
        kit::glow(p, ring, 92, m_pal.accent, 40);
        // The conical gradient starts at 90°, which is the top of the ring.
        QConicalGradient rgb(ring, 90);
        const QColor spectrum[] = {QColor(255, 60, 80), QColor(255, 190, 40),  QColor(80, 230, 110),
                                   QColor(0, 208, 230), QColor(120, 100, 255), QColor(255, 60, 200)};
        for (int i = 0; i < 6; ++i) {
            rgb.setColorAt(i / 6.0, withAlpha(spectrum[i], 200));
        }
        // Repeating the first colour at stop 1.0 closes the spectrum, so there is no hard seam
        // where the gradient wraps.
        rgb.setColorAt(1.0, withAlpha(spectrum[0], 200));
        p.setBrush(Qt::NoBrush);
        // The 10 px stroke at radius 52 covers radii 47 to 57. The dark circles at 46.5 and 57.5
        // edge it on both sides, and a faint circle at 40 lights the inside.
        p.setPen(QPen(QBrush(rgb), 10));
        p.drawEllipse(ring, 52, 52);
        p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
        p.drawEllipse(ring, 46.5, 46.5);
        p.drawEllipse(ring, 57.5, 57.5);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
        p.drawEllipse(ring, 40, 40);
        kit::productMark(p, ring, 16, m_pal);
    }
    drawChromeButtons(image);
    return image;
}

// ---------------------------------------------------------------- Advanced page

QImage SkinPainter::advancedPage() const {
    using namespace advanced;
    QImage image = m_chrome.copy();
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);

        const Rect cards[] = {kSpeedCard, kScrollCard, kClickCard};
        const Rect headings[] = {kSpeedHeading, kScrollHeading, kClickHeading};
        for (int i = 0; i < 3; ++i) {
            kit::panel(p, cards[i], headings[i], m_pal);
            const int top = kSliderTops[static_cast<size_t>(i)];
            // The groove spans all slider segments at their pitch, plus 3 px margins, and is 17 px
            // tall.
            kit::groove(p, QRectF(kSliderLeft - 3, top - 3, kSliderPitch * kSliderSegments + 6, 17));
            // The pictogram sits 46 px in from the card's right edge and 36 px below its heading,
            // over a soft glow.
            const QPointF icon(cards[i].right - 46, headings[i].bottom + 36);
            kit::glow(p, icon, 34, m_pal.accent, 30);
            if (i == 0) pictogramPointer(p, icon, 40, m_pal.accent);
            if (i == 1) pictogramWheel(p, icon, 42, m_pal.accent);
            if (i == 2) pictogramDoubleClick(p, icon, 40, m_pal.accent);
        }

        // Macro editor.
        kit::panel(p, kMacroPanel, kMacroHeading, m_pal);
        // One plate spans all three column headings, from the first column's left edge to the
        // third column's right edge.
        const QRectF strip(kMacroColumns[0].left, kMacroColumns[0].top, kMacroColumns[2].right - kMacroColumns[0].left,
                           kMacroColumns[0].height());
        QLinearGradient sg(strip.topLeft(), strip.bottomLeft());
        sg.setColorAt(0, body::kPlateTop);
        sg.setColorAt(1, body::kPlateBottom);
        p.setPen(QPen(body::kPlateBorder, 1.0));
        p.setBrush(sg);
        // The bottom is adjusted by +0.5, not −0.5, so the plate reaches the strip's last row,
        // where the accent line is drawn.
        p.drawRoundedRect(strip.adjusted(0.5, 0.5, -0.5, 0.5), 3, 3);
        p.fillRect(QRectF(strip.left() + 1, strip.bottom() - 1, strip.width() - 2, 1), withAlpha(m_pal.accent, 160));
        for (int i = 1; i < 3; ++i) {
            // Dividers sit on the left edges of the second and third columns, inset 5 px at the
            // top and 3 px at the bottom.
            p.fillRect(QRectF(kMacroColumns[static_cast<size_t>(i)].left, strip.top() + 5, 1, strip.height() - 8),
                       body::kPlateBorder);
        }
        // The two lists: their own background is near black, the frame is ours.
        const QRectF lists(kMacroList.left - 1, kMacroList.top, kEventList.right - kMacroList.left + 2,
                           kMacroList.height() + 1);
        p.setPen(QPen(body::kFieldBorder, 1.0));
        p.setBrush(QColor(6, 6, 6));
        p.drawRect(lists.adjusted(0.5, -0.5, -0.5, -0.5));
        p.fillRect(QRectF(kEventList.left - 1, kEventList.top, 1, kEventList.height()), body::kFieldBorder);

        // Record option column: record and stop buttons have no images of their own.
        const QRectF rec = toRectF(kRecordStart);
        const QRectF stop = toRectF(kRecordStop);
        // Both plates look the same. Only the symbol drawn after them tells record (a glowing red
        // dot) from stop (a 12 × 12 light square).
        for (const QRectF& r : {rec, stop}) {
            QLinearGradient bg(r.topLeft(), r.bottomLeft());
            bg.setColorAt(0, body::kPlateTop);
            bg.setColorAt(1, body::kPlateBottom);
            p.setBrush(bg);
            p.setPen(QPen(body::kPlateBorder, 1.0));
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        kit::glow(p, rec.center(), 16, body::kRecordRed, 90);
        p.setPen(QPen(QColor(255, 130, 130), 1.0));
        p.setBrush(body::kRecordRed);
        p.drawEllipse(rec.center(), 6.5, 6.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(208, 214, 222));
        p.drawRoundedRect(QRectF(stop.center().x() - 6, stop.center().y() - 6, 12, 12), 2, 2);

        kit::field(p, kNameBox);
        kit::field(p, kLoopBox);
        kit::dropField(p, kEventSelector, kEventSelectorArrowLeft, m_pal);

        QLinearGradient rule(kMacroPanel.left + 14, 0, kMacroPanel.right - 14, 0);
        rule.setColorAt(0, withAlpha(m_pal.accent, 0));
        rule.setColorAt(0.5, withAlpha(m_pal.accent, 90));
        rule.setColorAt(1, withAlpha(m_pal.accent, 0));
        // The rule sits 10 px above the macro buttons and fades out at both ends.
        p.fillRect(QRectF(kMacroPanel.left + 14, kMacroButtons[0].top - 10, kMacroPanel.width() - 28, 1), rule);
    }
    drawChromeButtons(image);
    return image;
}

// ---------------------------------------------------------------- dialogs

QImage SkinPainter::dialog(DialogKind kind) const {
    using namespace dialog;
    // Dialogs do not use m_chrome. Each one paints its own body and its own small title bar at
    // dialog size.
    QImage image = blank(kDialogWidth, kDialogHeight, m_scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    kit::windowBody(p, kDialogWidth, kDialogHeight, m_pal);
    kit::titleBar(p, kDialogWidth, kTitleBarHeight, m_pal, false);

    // Bottom edge: dim mark on the left of the OK / Cancel row, accent hairline.
    kit::productMark(p, QPointF(24, (kOk.top + kOk.bottom) / 2.0), 6,
                     Palette{m_pal.name, QColor(80, 88, 100), QColor(60, 66, 76), QColor(110, 118, 130)});
    QLinearGradient edge(0, 0, kDialogWidth, 0);
    edge.setColorAt(0, withAlpha(m_pal.accent, 0));
    edge.setColorAt(0.5, withAlpha(m_pal.accent, 120));
    edge.setColorAt(1, withAlpha(m_pal.accent, 0));
    p.fillRect(QRectF(1, kDialogHeight - 2, kDialogWidth - 2, 1), edge);

    // dim is the accent blended 35 % towards dark grey. For the default accent (0,208,230) that
    // gives (11,147,164).
    const QColor dim = mix(m_pal.accent, QColor(30, 34, 40), 0.35);
    const QRectF art(214, 50, 176, 180);  // right-hand illustration area
    switch (kind) {
        case DialogKind::SingleKey:
            kit::panel(p, Rect{14, 52, 210, 178}, m_pal);
            pictogramKeyboard(p, QRectF(82, 66, 60, 30), dim);
            kit::field(p, kSingleKeyName);
            kit::keyCap(p, QRectF(art.center().x() - 50, art.top() + 24, 100, 96), QStringLiteral("A"), m_pal, true);
            break;
        case DialogKind::ComboKey: {
            kit::panel(p, Rect{14, 52, 168, 200}, m_pal);
            kit::dropField(p, kComboModifier.area, kComboModifier.arrowLeft, m_pal);
            kit::field(p, kComboKey1);
            kit::field(p, kComboKey2);
            // "+" between the three parts of the combination.
            p.setPen(QPen(m_pal.accent, 2.2, Qt::SolidLine, Qt::RoundCap));
            // A plus sign at x 90.5 in each gap between the modifier field and the two key fields.
            for (double y : {102.5, 152.5}) {
                p.drawLine(QPointF(90.5 - 6, y), QPointF(90.5 + 6, y));
                p.drawLine(QPointF(90.5, y - 6), QPointF(90.5, y + 6));
            }
            const double top = art.top() + 56;
            kit::keyCap(p, QRectF(art.left() + 8, top, 54, 46), QStringLiteral("Ctrl"), m_pal, true);
            kit::keyCap(p, QRectF(art.left() + 76, top, 42, 46), QStringLiteral("A"), m_pal, false);
            kit::keyCap(p, QRectF(art.left() + 132, top, 42, 46), QStringLiteral("B"), m_pal, false);
            p.setPen(QPen(m_pal.accent, 2.0, Qt::SolidLine, Qt::RoundCap));
            // The plus signs sit in the middles of the 14 px gaps between the caps (art.left +
            // 62..76 and 118..132).
            for (double x : {art.left() + 69, art.left() + 125}) {
                p.drawLine(QPointF(x - 4, top + 24), QPointF(x + 4, top + 24));
                p.drawLine(QPointF(x, top + 20), QPointF(x, top + 28));
            }
            break;
        }
        case DialogKind::FireKey: {
            kit::dropField(p, kFireKey.area, kFireKey.arrowLeft, m_pal);
            kit::field(p, kFireSpeed);
            kit::field(p, kFireCount);
            // Band behind the two explanations.
            const QRectF band(kFireSpeedText.left - 5, kFireSpeedText.top + 2, kFireSpeedText.width() + 7,
                              kFireCountText.bottom - kFireSpeedText.top - 2);
            p.setPen(QPen(QColor(255, 255, 255, 18), 1.0));
            p.setBrush(QColor(255, 255, 255, 7));
            p.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(m_pal.accent, 200));
            p.drawRoundedRect(QRectF(band.left() + 2, band.top() + 6, 3, band.height() - 12), 1.5, 1.5);
            pictogramCrosshair(p, QPointF(art.center().x() - 16, 112), 42, m_pal);
            break;
        }
        case DialogKind::MediaKey:
            kit::panel(p, Rect{14, 52, 178, 178}, m_pal);
            pictogramNote(p, QPointF(96, 92), 38, dim);
            kit::dropField(p, kChoice.area, kChoice.arrowLeft, m_pal);
            pictogramMedia(p, QPointF(art.center().x() - 26, 128), 40, m_pal);
            break;
        case DialogKind::WindowsKey:
            kit::panel(p, Rect{14, 52, 178, 178}, m_pal);
            pictogramGlobe(p, QPointF(96, 90), 17, dim);
            kit::dropField(p, kChoice.area, kChoice.arrowLeft, m_pal);
            pictogramAppWindow(p, QRectF(art.left() + 24, art.top() + 34, 128, 100), m_pal);
            break;
        case DialogKind::MacroKey: {
            kit::panel(p, Rect{14, kRepeatPanel.top, 200, kRepeatPanel.bottom}, m_pal);
            pictogramMacro(p, QPointF(107, 84), 34, dim);
            kit::dropField(p, kChoice.area, kChoice.arrowLeft, m_pal);
            kit::panel(p, kRepeatPanel, m_pal);
            // Dividers between the three repeat modes.
            for (int i = 0; i < 2; ++i) {
                const double y =
                    (kRepeatBoxes[static_cast<size_t>(i)].bottom + kRepeatBoxes[static_cast<size_t>(i) + 1].top) / 2.0;
                p.fillRect(QRectF(kRepeatPanel.left + 10, y, kRepeatPanel.width() - 20, 1), QColor(255, 255, 255, 14));
            }
            break;
        }
        case DialogKind::DelayTime:
            kit::panel(p, Rect{14, 52, 210, 178}, m_pal);
            pictogramClock(p, QPointF(112, 73), 9, dim, 1.6);
            kit::field(p, kDelayEntry);
            kit::glow(p, QPointF(art.center().x(), 126), 70, m_pal.accent, 40);
            pictogramClock(p, QPointF(art.center().x(), 132), 44, m_pal.accent, 3.0);
            break;
        case DialogKind::Skins:
            kit::panel(p, Rect{8, 52, 186, 178}, m_pal);
            p.setPen(QPen(body::kFieldBorder, 1.0));
            p.setBrush(body::kFieldFill);
            p.drawRoundedRect(toRectF(kSkinsSwatch).adjusted(-2.5, -2.5, 2.5, 2.5), 3, 3);
            kit::dropField(p, kChoice.area, kChoice.arrowLeft, m_pal);
            kit::glow(p, QPointF(art.center().x(), 126), 80, m_pal.accent, 36);
            pictogramPalette(p, QPointF(art.center().x(), 126), 56, m_pal, true);
            break;
    }
    p.end();
    return image;
}

// ---------------------------------------------------------------- controls

QImage SkinPainter::textButton(bool over) const {
    QImage image = blank(105, 21, m_scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel origin and a size one less than the image put the 1 px border on the
    // outermost pixels.
    const QRectF shape(0.5, 0.5, 104, 20);
    QLinearGradient g(0, 0, 0, 21);
    if (over) {
        // On hover the plate leans towards accentDeep, 75 % at the top and 45 % at the bottom, so
        // it darkens downward like the normal gradient.
        g.setColorAt(0, mix(QColor(40, 45, 53), m_pal.accentDeep, 0.75));
        g.setColorAt(1, mix(QColor(26, 29, 34), m_pal.accentDeep, 0.45));
    } else {
        g.setColorAt(0, QColor(54, 60, 70));
        g.setColorAt(1, QColor(36, 40, 47));
    }
    p.setBrush(g);
    p.setPen(QPen(over ? m_pal.accent : QColor(78, 86, 99), 1.0));
    p.drawRoundedRect(shape, 3, 3);
    // Same outline for both states keeps the alpha masks equal; the rest is opaque.
    p.setPen(QPen(over ? withAlpha(m_pal.accentGlow, 110) : QColor(255, 255, 255, 26), 1.0));
    p.drawLine(QPointF(3, 1.5), QPointF(102, 1.5));
    // Only the hover state gets the inner accent ring.
    if (over) {
        p.setPen(QPen(withAlpha(m_pal.accent, 120), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(shape.adjusted(1, 1, -1, -1), 2, 2);
    }
    return image;
}

QImage SkinPainter::titleButton(int x, int y, char glyph, bool over) const {
    // Cut at the button's own chrome position, so the corners outside the rounded plate show the
    // title bar exactly as it lies underneath.
    QImage image = cut(x, y, 18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF plate(1.5, 1.5, 15, 15);
    if (over) {
        // Only the close glyph 'x' uses the red hover plate. The others hover in accentDeep.
        const bool danger = glyph == 'x';
        const QColor base = danger ? body::kCloseRed : m_pal.accentDeep;
        p.setBrush(base);
        p.setPen(QPen(danger ? QColor(246, 96, 104) : m_pal.accent, 1.0));
        p.drawRoundedRect(plate, 3, 3);
    } else {
        p.setBrush(QColor(255, 255, 255, 10));
        p.setPen(QPen(QColor(255, 255, 255, 26), 1.0));
        p.drawRoundedRect(plate, 3, 3);
    }
    const QColor ink = over ? QColor(250, 252, 255) : body::kGlyph;
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    switch (glyph) {
        case '-': p.drawLine(QPointF(5.5, 11.5), QPointF(12.5, 11.5)); break;
        case 'x':
            p.drawLine(QPointF(5.8, 5.8), QPointF(12.2, 12.2));
            p.drawLine(QPointF(12.2, 5.8), QPointF(5.8, 12.2));
            break;
        default: {
            // The palette copy takes ink as its accent, so pictogramPalette draws its outline in
            // the glyph colour. The small variant keeps the board transparent and shows three
            // dots.
            Palette inkPalette = m_pal;
            inkPalette.accent = ink;
            pictogramPalette(p, QPointF(9, 9), 5.6, inkPalette, false);
            break;
        }
    }
    return image;
}

QImage SkinPainter::pageButton(int x, int y, int direction, bool over) const {
    QImage image = cut(x, y, 40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF plate(2.5, 2.5, 35, 35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // A translucent copy of the plate 1.5 px lower, drawn first, forms the drop shadow.
    p.drawRoundedRect(plate.translated(0, 1.5), 7, 7);
    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    if (over) {
        g.setColorAt(0, mix(QColor(44, 49, 58), m_pal.accentDeep, 0.7));
        g.setColorAt(1, mix(QColor(26, 29, 34), m_pal.accentDeep, 0.35));
    } else {
        g.setColorAt(0, QColor(50, 56, 65));
        g.setColorAt(1, QColor(33, 37, 43));
    }
    p.setBrush(g);
    p.setPen(QPen(over ? m_pal.accent : QColor(72, 80, 92), 1.0));
    p.drawRoundedRect(plate, 7, 7);
    if (over) {
        p.save();
        // The clip keeps the hover glow inside the plate's bounding square.
        p.setClipRect(plate);
        kit::glow(p, plate.center(), 22, m_pal.accent, 80);
        p.restore();
    }
    p.setPen(QPen(over ? withAlpha(m_pal.accentGlow, 120) : QColor(255, 255, 255, 22), 1.0));
    p.drawLine(QPointF(plate.left() + 6, plate.top() + 1), QPointF(plate.right() - 6, plate.top() + 1));
    // The chevron moves 1 px towards the side it points to, which balances it optically inside the
    // plate.
    kit::chevron(p, QPointF(20 + direction * 1.0, 20), 7.5, direction, over ? QColor(250, 252, 255) : body::kGlyph,
                 3.0);
    return image;
}

QImage SkinPainter::dropdownBox(bool over) const {
    QImage image = blank(211, 21, m_scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF shape(0.5, 0.5, 210, 20);
    QLinearGradient g(0, 0, 0, 21);
    g.setColorAt(0, over ? mix(QColor(22, 25, 30), m_pal.accentDeep, 0.28) : QColor(22, 25, 30));
    g.setColorAt(1, over ? mix(QColor(14, 16, 19), m_pal.accentDeep, 0.18) : QColor(14, 16, 19));
    p.setBrush(g);
    p.setPen(QPen(over ? m_pal.accent : QColor(64, 71, 83), 1.0));
    p.drawRoundedRect(shape, 3, 3);

    // Number cell: the program writes the button number into the first 20 px.
    QPainterPath cell;
    cell.addRoundedRect(QRectF(1, 1, 19, 19), 2.5, 2.5);
    QLinearGradient cg(0, 0, 0, 21);
    cg.setColorAt(0, over ? mix(QColor(46, 51, 60), m_pal.accent, 0.55) : QColor(50, 56, 66));
    cg.setColorAt(1, over ? mix(QColor(30, 34, 40), m_pal.accentDeep, 0.7) : QColor(36, 40, 47));
    p.setPen(Qt::NoPen);
    p.setBrush(cg);
    p.drawPath(cell);
    // A 1 px divider at x 20 closes the number cell. It turns accent on hover.
    p.fillRect(QRectF(20, 1, 1, 19), over ? m_pal.accent : QColor(64, 71, 83));

    // The down chevron sits near the right end of the 211 px box.
    kit::chevron(p, QPointF(201.5, 11), 3.2, 0, over ? m_pal.accent : body::kGlyph, 1.5);
    if (over) {
        p.setPen(QPen(withAlpha(m_pal.accent, 70), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(shape.adjusted(1, 1, -1, -1), 2, 2);
    }
    return image;
}

QImage SkinPainter::bar(int width, int height, int inset, bool lit) const {
    // inset leaves transparent columns at both ends, so that segments drawn
    // at their full pitch show a gap between them.
    QImage image = blank(width, height, m_scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // For bar(24, 11, 1) the shape starts at x 1.5 and is 21 wide. Its stroke covers columns 1 to
    // 22, and columns 0 and 23 stay transparent.
    const QRectF shape(inset + 0.5, 0.5, width - 2 * inset - 1, height - 1);
    QLinearGradient g(0, 0, 0, height);
    if (lit) {
        g.setColorAt(0, m_pal.accentGlow);
        g.setColorAt(0.45, m_pal.accent);
        g.setColorAt(1, m_pal.accentDeep);
    } else {
        g.setColorAt(0, QColor(48, 53, 62));
        g.setColorAt(1, QColor(32, 36, 42));
    }
    p.setBrush(g);
    p.setPen(QPen(lit ? mix(m_pal.accent, m_pal.accentGlow, 0.4) : QColor(62, 69, 80), 1.0));
    p.drawRoundedRect(shape, 2.5, 2.5);
    p.setPen(QPen(lit ? QColor(255, 255, 255, 120) : QColor(255, 255, 255, 20), 1.0));
    // The top highlight stops 3 px short of each shape end, inside the rounded corners.
    p.drawLine(QPointF(inset + 3, 1.5), QPointF(width - inset - 3, 1.5));
    return image;
}

QImage SkinPainter::dpiStep(bool lit) const {
    QImage image = blank(16, 16, m_scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF shape(0.5, 0.5, 15, 15);
    if (lit) {
        // The radial centre sits 2 px above the middle, so the lit step is brightest slightly
        // toward its top.
        QRadialGradient g(QPointF(8, 6), 11);
        g.setColorAt(0, m_pal.accentGlow);
        g.setColorAt(0.5, m_pal.accent);
        g.setColorAt(1, m_pal.accentDeep);
        p.setBrush(g);
        p.setPen(QPen(mix(m_pal.accent, m_pal.accentGlow, 0.4), 1.0));
    } else {
        QLinearGradient g(0, 0, 0, 16);
        g.setColorAt(0, QColor(46, 51, 60));
        g.setColorAt(1, QColor(30, 34, 40));
        p.setBrush(g);
        p.setPen(QPen(QColor(62, 69, 80), 1.0));
    }
    p.drawRoundedRect(shape, 3, 3);
    p.setPen(QPen(lit ? QColor(255, 255, 255, 110) : QColor(255, 255, 255, 18), 1.0));
    p.drawLine(QPointF(3.5, 1.5), QPointF(12.5, 1.5));
    return image;
}

QImage SkinPainter::tickBox(bool ticked) const {
    QImage image = blank(16, 16, m_scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF shape(0.5, 0.5, 15, 15);
    QLinearGradient g(0, 0, 0, 16);
    if (ticked) {
        g.setColorAt(0, m_pal.accent);
        g.setColorAt(1, m_pal.accentDeep);
    } else {
        g.setColorAt(0, QColor(12, 14, 17));
        g.setColorAt(1, QColor(22, 25, 30));
    }
    p.setBrush(g);
    p.setPen(QPen(ticked ? mix(m_pal.accent, m_pal.accentGlow, 0.4) : QColor(84, 93, 107), 1.0));
    p.drawRoundedRect(shape, 3, 3);
    if (ticked) {
        QPolygonF tick;
        // Three points form a check mark inside the 16 px box, drawn in white over the accent
        // fill.
        tick << QPointF(4.0, 8.3) << QPointF(6.9, 11.2) << QPointF(12.2, 5.0);
        p.setPen(QPen(QColor(255, 255, 255), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(tick);
    }
    return image;
}

// ---------------------------------------------------------------- icon

QImage SkinPainter::appIcon(int size, const Palette& pal) {
    // blank() is called without a scale, so size is in device pixels and the icon does not depend
    // on the painter's scale.
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = size;
    const QRectF tile(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, QColor(44, 49, 58));
    g.setColorAt(1, QColor(16, 18, 22));
    p.setBrush(g);
    // The border width is s/32 with a floor of 1: a 256 px icon gets 8 px and a 16 px icon gets 1
    // px.
    p.setPen(QPen(pal.accent, std::max(1.0, s / 32)));
    p.drawRoundedRect(tile, s * 0.22, s * 0.22);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(tile, s * 0.22, s * 0.22);
    // The glow is clipped to the rounded tile, so the corners outside the tile stay transparent.
    p.setClipPath(clip);
    kit::glow(p, QPointF(s * 0.5, s * 0.55), s * 0.6, pal.accent, 110);
    p.restore();
    const double mw = s * 0.5;
    const double mh = s * 0.78;
    // The mouse box is 50 % × 78 % of the icon, centred and moved 2 % down. At size 64 it is 32 ×
    // 49.92 at (16, 8.32). The plain silhouette is used, which stays readable at small sizes.
    kit::mouseDrawing(p, QRectF((s - mw) / 2, (s - mh) / 2 + s * 0.02, mw, mh), pal, false);
    return image;
}

}  // namespace qx17::skin
