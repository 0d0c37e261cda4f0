/*
 * Free drawing helpers that paint skin parts onto a QPainter owned by the caller, in the caller's
 * logical coordinates. Most helpers wrap their work in save() and restore(), so the caller's pen,
 * brush, clip and render hints survive. windowBody and titleBar fill before saving, and windowBody
 * leaves its border pen and an empty brush set. Geometry given as Rect is turned into QRectF and
 * usually moved by half a pixel, so that 1 px strokes fall on whole pixel rows. MouseFrame maps
 * fractions of a bounding box to points, and both mouseDrawing and mouseButtonAnchor use it, so
 * callout anchors land on the drawn buttons at any size.
 */
#include "PaintKit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace qx17::skin::kit {

// Relies on Rect's own width() and height(), so the QRectF covers exactly the extent that Rect
// reports.
QRectF toRectF(const Rect& r) { return QRectF(r.left, r.top, r.width(), r.height()); }

QColor mix(const QColor& a, const QColor& b, double t) {
    // Each channel, alpha included, is interpolated linearly and rounded to the nearest integer.
    // For example, a red of 0 mixed with 230 at t = 0.35 gives 80.5, which lround turns into 81.
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

// The colour is taken by value, so the caller's QColor keeps its own alpha.
QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

namespace {

// Six vertices at 30°, 90°, … 330° on a circle of radius r. With y pointing down, 90° and 270° are
// straight below and above the centre, so the hexagon has points at top and bottom and is
// sqrt(3)·r wide across its flat sides.
QPainterPath hexagon(const QPointF& c, double r) {
    QPainterPath path;
    for (int i = 0; i < 6; ++i) {
        const double a = (60.0 * i + 30.0) * M_PI / 180.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

}  // namespace

// Fills the whole image from (0,0), so it must be drawn before anything else that should sit on
// the body.
void windowBody(QPainter& p, int width, int height, const Palette& pal) {
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, body::kWindowTop);
    g.setColorAt(1, body::kWindowBottom);
    p.fillRect(QRect(0, 0, width, height), g);

    // Faint hexagon texture: visible as structure, never as a pattern.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // An alpha of 6 on white keeps each hexagon outline barely above the gradient.
    p.setPen(QPen(QColor(255, 255, 255, 6), 1.0));
    p.setBrush(Qt::NoBrush);
    // Because the cells have points at top and bottom, centres sit sqrt(3)·r apart in a row and
    // 1.5·r apart between rows. For r = 15 that is about 25.98 px and 22.5 px.
    const double r = 15.0;
    const double dx = std::sqrt(3.0) * r;
    const double dy = 1.5 * r;
    int row = 0;
    // The loop runs on to height + r, so the last partial row still reaches the bottom edge.
    for (double y = 0; y < height + r; y += dy, ++row) {
        // Odd rows move by half a cell width, which makes the hexagons interlock instead of
        // stacking.
        const double offset = (row % 2) ? dx / 2 : 0;
        // Starting at -dx and running to width + dx covers the cells cut by the left and right
        // edges, including those moved by the odd-row offset.
        for (double x = -dx; x < width + dx; x += dx) {
            p.drawPath(hexagon(QPointF(x + offset, y), r));
        }
    }
    // A cool light falling in from the upper right.
    glow(p, QPointF(width * 0.82, height * 0.18), width * 0.55, pal.accent, 10);
    // The glow is placed at 82 % of the width and 18 % of the height, with a radius of 55 % of the
    // width. For a width of 400 it is centred at (328, height·0.18) with a radius of 220.
    // restore() then drops the antialiasing hint before the border is drawn.
    p.restore();

    p.setPen(QPen(QColor(52, 58, 67), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel origin and the size minus one put a 1 px pen exactly on the outermost pixel
    // ring.
    p.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
}

// The fill starts at (1,1) and is two pixels narrower than the image, so it keeps the outer border
// that windowBody drew. windowBody is therefore expected to run first.
void titleBar(QPainter& p, int width, int height, const Palette& pal, bool large) {
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, body::kTitleTop);
    g.setColorAt(1, body::kTitleBottom);
    p.fillRect(QRect(1, 1, width - 2, height - 1), g);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Dark seam, then an accent hairline that fades out to both sides.
    p.fillRect(QRect(1, height - 1, width - 2, 1), QColor(10, 11, 13));
    QLinearGradient line(0, 0, width, 0);
    // Alpha runs 0 → 200 → 60 → 0 across the width, so the hairline is brightest near the left,
    // where the mark and the name sit.
    line.setColorAt(0.0, withAlpha(pal.accent, 0));
    line.setColorAt(0.18, withAlpha(pal.accent, 200));
    line.setColorAt(0.55, withAlpha(pal.accent, 60));
    line.setColorAt(1.0, withAlpha(pal.accent, 0));
    p.fillRect(QRect(1, height, width - 2, 1), line);

    const double cy = height / 2.0;
    // The mark radius is 7 for the large bar and 6 for the small one, at x 19 and vertically
    // centred.
    productMark(p, QPointF(19, cy), large ? 7.0 : 6.0, pal);

    QFont brand(QStringLiteral("DejaVu Sans"));
    brand.setPixelSize(large ? 13 : 11);
    brand.setWeight(QFont::Black);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, large ? 2.6 : 2.0);
    QFontMetricsF fm(brand);
    // Moving the baseline half of (ascent − descent) below cy centres the glyph box on the bar's
    // middle line.
    const double baseline = cy + (fm.ascent() - fm.descent()) / 2.0;
    p.setFont(brand);
    p.setPen(QColor(226, 230, 235));
    p.drawText(QPointF(34, baseline), QStringLiteral("VORTANE"));
    // The model word starts after the brand word's advance (letter spacing included) plus a gap of
    // 6 px (large) or 5 px (small).
    const double after = 34 + fm.horizontalAdvance(QStringLiteral("VORTANE")) + (large ? 6 : 5);

    // The model font copies the brand font, so it keeps the same family, pixel size and Black
    // weight. It is only made italic and more tightly spaced.
    QFont model(brand);
    model.setItalic(true);
    model.setLetterSpacing(QFont::AbsoluteSpacing, large ? 1.2 : 1.0);
    p.setFont(model);
    p.setPen(pal.accent);
    p.drawText(QPointF(after, baseline), QStringLiteral("QX17"));
    p.restore();
}

void panel(QPainter& p, const Rect& r, const Palette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The inner half-pixel inset puts the 1 px border on the outermost pixels of r.
    const QRectF rf = toRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = 7.0;

    // Soft shadow: a few widening, fading outlines below the card.
    p.setBrush(Qt::NoBrush);
    // The four outlines have alpha 36, 26, 16 and 6. Each grows by i on every side and moves 2 px
    // down, and its corner radius grows with it so the curves stay concentric.
    for (int i = 1; i <= 4; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 46 - 10 * i), 1.0));
        p.drawRoundedRect(rf.adjusted(-i, -i + 2, i, i + 2), radius + i, radius + i);
    }

    QLinearGradient g(rf.topLeft(), rf.bottomLeft());
    g.setColorAt(0, body::kPanelTop);
    g.setColorAt(1, body::kPanelBottom);
    p.setBrush(g);
    p.setPen(QPen(body::kPanelBorder, 1.0));
    p.drawRoundedRect(rf, radius, radius);

    // Top edge catches the light.
    p.setPen(QPen(QColor(255, 255, 255, 16), 1.0));
    // The line runs from left + radius to right − radius, so it stays on the straight part of the
    // top edge and never crosses the rounded corners.
    p.drawLine(QPointF(rf.left() + radius, rf.top() + 1), QPointF(rf.right() - radius, rf.top() + 1));

    // Accent bracket on the lower right corner.
    QPainterPath bracket;
    // The bracket runs 18 px along the bottom edge, turns the corner with a curve that matches the
    // card radius, and runs 18 px up the right edge.
    bracket.moveTo(rf.right() - 18, rf.bottom() - 0.0);
    bracket.lineTo(rf.right() - radius, rf.bottom());
    bracket.quadTo(rf.right(), rf.bottom(), rf.right(), rf.bottom() - radius);
    bracket.lineTo(rf.right(), rf.bottom() - 18);
    p.setPen(QPen(withAlpha(pal.accent, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bracket);
    p.restore();
}

// The plain card is drawn first, and the header band is laid over it. The band ends at bandBottom,
// a fixed distance below heading.bottom.
void panel(QPainter& p, const Rect& r, const Rect& heading, const Palette& pal) {
    panel(p, r, pal);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF rf = toRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    const double bandBottom = heading.bottom + kHeaderBandBelowHeading;
    QPainterPath card;
    // The clip is shrunk a further half pixel, with radius 6.5 against the card's 7, so the band
    // fill stays inside the border and off the rounded corners.
    card.addRoundedRect(rf.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
    p.setClipPath(card);
    QLinearGradient g(0, rf.top(), 0, bandBottom);
    g.setColorAt(0, body::kPlateTop);
    g.setColorAt(1, body::kPlateBottom);
    p.fillRect(QRectF(rf.left(), rf.top(), rf.width(), bandBottom - rf.top()), g);
    // Clipping is turned off so that the separator and the accent rule can reach the card's side
    // borders.
    p.setClipping(false);
    // A dark line on row bandBottom, then an accent rule on the next row that fades from left to
    // right.
    p.fillRect(QRectF(rf.left() + 1, bandBottom, rf.width() - 1, 1), QColor(8, 9, 11));
    QLinearGradient rule(rf.left(), 0, rf.right(), 0);
    rule.setColorAt(0, withAlpha(pal.accent, 220));
    rule.setColorAt(0.55, withAlpha(pal.accent, 50));
    rule.setColorAt(1, withAlpha(pal.accent, 0));
    p.fillRect(QRectF(rf.left() + 1, bandBottom + 1, rf.width() - 1, 1), rule);
    // Light catches the top edge of the band.
    p.setPen(QPen(QColor(255, 255, 255, 22), 1.0));
    p.drawLine(QPointF(rf.left() + 7, rf.top() + 1), QPointF(rf.right() - 7, rf.top() + 1));
    p.restore();
}

void field(QPainter& p, const Rect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The field is grown by 1.5 px on every side, so its border lies just outside the control's
    // rectangle and the control itself covers the dark fill.
    const QRectF rf = toRectF(r).adjusted(-1.5, -1.5, 1.5, 1.5);
    p.setBrush(body::kFieldFill);
    p.setPen(QPen(body::kFieldBorder, 1.0));
    p.drawRoundedRect(rf, 2.5, 2.5);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1.0));
    // A faint light line one pixel under the field's bottom edge makes the field look recessed.
    p.drawLine(QPointF(rf.left() + 2, rf.bottom() + 1), QPointF(rf.right() - 2, rf.bottom() + 1));
    p.restore();
}

void dropField(QPainter& p, const Rect& area, int arrowLeft, const Palette& pal) {
    field(p, area);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The arrow cell runs from arrowLeft to area.right over the full area height. It is filled
    // with the plate gradient on top of the field's dark fill.
    const QRectF cell(arrowLeft, area.top, area.right - arrowLeft, area.height());
    QLinearGradient g(cell.topLeft(), cell.bottomLeft());
    g.setColorAt(0, body::kPlateTop);
    g.setColorAt(1, body::kPlateBottom);
    p.fillRect(cell, g);
    p.setPen(QPen(body::kFieldBorder, 1.0));
    // The divider at arrowLeft − 0.5 falls on the single pixel column just left of the cell.
    p.drawLine(QPointF(arrowLeft - 0.5, area.top), QPointF(arrowLeft - 0.5, area.bottom));
    // Direction 0 draws a downward chevron, moved half a pixel down to centre it optically.
    chevron(p, cell.center() + QPointF(0, 0.5), 3.2, 0, pal.accent, 1.6);
    p.restore();
}

void groove(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(11, 12, 15));
    p.setPen(QPen(QColor(44, 49, 57), 1.0));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    // A dark line just inside the top edge gives the groove its inner shadow.
    p.drawLine(QPointF(r.left() + 3, r.top() + 1.5), QPointF(r.right() - 3, r.top() + 1.5));
    p.restore();
}

// Three stops fade the colour from alpha at the centre, to 2/5 of alpha at 45 % of the radius, to
// transparent at the rim. The integer division rounds down, so alpha 26 gives 10 at the middle
// stop. The ellipse has the same radius as the gradient, so nothing shows a hard edge.
void glow(QPainter& p, const QPointF& centre, double radius, const QColor& colour, int alpha) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, withAlpha(colour, alpha));
    g.setColorAt(0.45, withAlpha(colour, alpha * 2 / 5));
    g.setColorAt(1, withAlpha(colour, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void chevron(QPainter& p, const QPointF& c, double s, int direction, const QColor& colour, double width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF line;
    // Direction 0 gives a V whose arms start s/2 above the centre and meet s/2 below it.
    if (direction == 0) {
        line << QPointF(c.x() - s, c.y() - s / 2) << QPointF(c.x(), c.y() + s / 2) << QPointF(c.x() + s, c.y() - s / 2);
    } else {
        // Only the sign of a non-zero direction matters, so 3 draws the same chevron as 1. The tip
        // lies s/2 to that side of the centre.
        const double d = direction > 0 ? 1.0 : -1.0;
        line << QPointF(c.x() - d * s / 2, c.y() - s) << QPointF(c.x() + d * s / 2, c.y())
             << QPointF(c.x() - d * s / 2, c.y() + s);
    }
    p.drawPolyline(line);
    p.restore();
}

namespace {

// at() maps fractions of the box to points. Fractions outside 0..1 fall outside the box, which is
// how the side buttons and the cap area reach past the outline.
struct MouseFrame {
    QRectF b;
    QPointF at(double fx, double fy) const { return {b.left() + fx * b.width(), b.top() + fy * b.height()}; }
};

// Six cubic segments trace the outline clockwise from the top centre. The outline is
// mirror-symmetric about fx = 0.5 and touches the box sides near fy = 0.55.
QPainterPath mouseBody(const MouseFrame& f) {
    QPainterPath path;
    path.moveTo(f.at(0.5, 0.0));
    path.cubicTo(f.at(0.80, 0.0), f.at(0.98, 0.12), f.at(0.99, 0.34));
    path.cubicTo(f.at(1.0, 0.55), f.at(0.97, 0.80), f.at(0.86, 0.92));
    path.cubicTo(f.at(0.76, 1.0), f.at(0.62, 1.0), f.at(0.5, 1.0));
    path.cubicTo(f.at(0.38, 1.0), f.at(0.24, 1.0), f.at(0.14, 0.92));
    path.cubicTo(f.at(0.03, 0.80), f.at(0.0, 0.55), f.at(0.01, 0.34));
    path.cubicTo(f.at(0.02, 0.12), f.at(0.20, 0.0), f.at(0.5, 0.0));
    path.closeSubpath();
    return path;
}

QRectF centredRect(const MouseFrame& f, double fx, double fy, double fw, double fh) {
    // Both sizes are fractions of the box. For bounds of 190 × 330, fw = 0.12 and fh = 0.15 give a
    // 22.8 × 49.5 rectangle centred on at(fx, fy).
    const double w = fw * f.b.width();
    const double h = fh * f.b.height();
    const QPointF c = f.at(fx, fy);
    return {c.x() - w / 2, c.y() - h / 2, w, h};
}

}  // namespace

// Layers go in this order: side buttons and halo, the shell fill over their inner parts, details
// clipped to the shell, and the outline last.
void mouseDrawing(QPainter& p, const QRectF& bounds, const Palette& pal, bool detail) {
    const MouseFrame f{bounds};
    const QPainterPath bodyPath = mouseBody(f);
    const double w = bounds.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    if (detail) {
        // Side buttons stand out of the left flank.
        p.setPen(QPen(withAlpha(pal.accent, 200), 1.2));
        p.setBrush(QColor(40, 44, 52));
        for (double top : {0.445, 0.545}) {
            // Each side button starts at fx −0.035 and is 0.09·w wide, so about 0.055·w of it lies
            // over the body. The shell fill painted afterwards hides that part and leaves only the
            // protruding edge.
            const QRectF side(f.at(-0.035, top), QSizeF(0.09 * w, 0.085 * bounds.height()));
            p.drawRoundedRect(side, 0.03 * w, 0.03 * w);
        }
        // Accent halo around the shell.
        p.setBrush(Qt::NoBrush);
        // Widths 8, 6, 4 and 2 px go with alpha 14, 28, 42 and 56. The widest, faintest stroke is
        // drawn first, and the shell fill later covers the inner half of every stroke.
        for (int i = 4; i >= 1; --i) {
            p.setPen(QPen(withAlpha(pal.accent, 14 * (5 - i)), 2.0 * i));
            p.drawPath(bodyPath);
        }
    }

    QLinearGradient shell(bounds.topLeft(), bounds.topRight());
    shell.setColorAt(0.0, QColor(50, 55, 64));
    shell.setColorAt(0.45, QColor(30, 33, 39));
    shell.setColorAt(1.0, QColor(40, 44, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(shell);
    p.drawPath(bodyPath);

    p.save();
    // The nested save keeps this clip to the body path. It is removed again before the outline, so
    // the outline can be drawn at its full width.
    p.setClipPath(bodyPath);
    // Specular highlight on the upper left of the shell.
    glow(p, f.at(0.32, 0.22), 0.55 * w, QColor(255, 255, 255), detail ? 34 : 40);
    if (detail) {
        // Buttons: a lighter cap above the palm seam.
        QPainterPath palmSeam;
        // The seam curve reaches beyond the box (−0.05 to 1.05) so it meets the clipped outline on
        // both flanks. capArea then closes it along a line above the top of the box.
        palmSeam.moveTo(f.at(-0.05, 0.40));
        palmSeam.quadTo(f.at(0.5, 0.47), f.at(1.05, 0.40));
        QPainterPath capArea = palmSeam;
        capArea.lineTo(f.at(1.05, -0.05));
        capArea.lineTo(f.at(-0.05, -0.05));
        capArea.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 10));
        p.drawPath(capArea);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(8, 9, 11), 2.2));
        p.drawPath(palmSeam);
        p.setPen(QPen(withAlpha(pal.accent, 90), 1.0));
        // A copy of the seam 1.5 px lower, in translucent accent, gives the dark groove a lit
        // lower lip.
        p.drawPath(palmSeam.translated(0, 1.5));
        p.setPen(QPen(QColor(8, 9, 11), 2.0));
        p.drawLine(f.at(0.5, 0.0), f.at(0.5, 0.10));
        // Wheel with grip ribs.
        const QRectF wheel = centredRect(f, 0.5, 0.17, 0.12, 0.15);
        p.setPen(QPen(QColor(8, 9, 11), 1.5));
        p.setBrush(QColor(22, 24, 28));
        p.drawRoundedRect(wheel, wheel.width() / 2, wheel.width() / 2);
        p.setPen(QPen(withAlpha(pal.accent, 210), 1.2));
        // The five ribs sit at 1/6 to 5/6 of the wheel height, each inset 3 px from the wheel's
        // sides.
        for (int i = 1; i < 6; ++i) {
            const double y = wheel.top() + wheel.height() * i / 6.0;
            p.drawLine(QPointF(wheel.left() + 3, y), QPointF(wheel.right() - 3, y));
        }
        // DPI buttons behind the wheel.
        p.setPen(QPen(QColor(8, 9, 11), 1.2));
        p.setBrush(QColor(46, 51, 60));
        p.drawRoundedRect(centredRect(f, 0.5, 0.295, 0.08, 0.03), 2, 2);
        p.drawRoundedRect(centredRect(f, 0.5, 0.338, 0.08, 0.03), 2, 2);
        // Lit product mark on the palm.
        glow(p, f.at(0.5, 0.72), 0.28 * w, pal.accent, 70);
        productMark(p, f.at(0.5, 0.72), 0.085 * w, pal);
    } else {
        // The small silhouette uses a thicker centre split, w/40 but at least 1 px, and a solid
        // accent wheel, so it stays readable at icon sizes.
        p.setPen(QPen(QColor(8, 9, 11), std::max(1.0, w / 40)));
        p.drawLine(f.at(0.5, 0.0), f.at(0.5, 0.36));
        p.setPen(Qt::NoPen);
        p.setBrush(pal.accent);
        const QRectF wheel = centredRect(f, 0.5, 0.18, 0.14, 0.16);
        p.drawRoundedRect(wheel, wheel.width() / 2, wheel.width() / 2);
    }
    p.restore();

    p.setBrush(Qt::NoBrush);
    // The outline scales with small drawings: w/18 with a floor of 1.2. A 32 px wide icon mouse
    // gets about 1.78 px.
    p.setPen(QPen(pal.accent, detail ? 1.6 : std::max(1.2, w / 18)));
    p.drawPath(bodyPath);
    p.restore();
}

QPointF mouseButtonAnchor(const QRectF& bounds, int button) {
    const MouseFrame f{bounds};
    // Each anchor matches a part drawn by mouseDrawing. Buttons 4 and 5 sit at fy 0.487 and 0.587,
    // which is each side button's top (0.445 or 0.545) plus about half its 0.085 height. Buttons 6
    // and 7 use the centre heights of the two small buttons behind the wheel. Any other number
    // gets the centre of the box.
    switch (button) {
        case 1: return f.at(0.26, 0.20);
        case 2: return f.at(0.74, 0.20);
        case 3: return f.at(0.5, 0.11);
        case 4: return f.at(0.005, 0.487);
        case 5: return f.at(0.005, 0.587);
        case 6: return f.at(0.54, 0.295);
        case 7: return f.at(0.54, 0.338);
        default: return f.at(0.5, 0.5);
    }
}

void productMark(QPainter& p, const QPointF& c, double r, const Palette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // The pen width is 0.34·r, so ring, tail and dot scale together with the radius.
    p.setPen(QPen(pal.accent, r * 0.34, Qt::SolidLine, Qt::RoundCap));
    // Ring open towards the tail, so the mark reads as a "Q".
    const QRectF ring(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Arc angles are in sixteenths of a degree and grow counter-clockwise from 3 o'clock. The ring
    // starts 20° below 3 o'clock and runs 290° clockwise, which leaves a 70° opening on the right.
    p.drawArc(ring, -20 * 16, -290 * 16);
    // The tail runs along the down-right diagonal from 0.25·r to 1.05·r, so it starts inside the
    // ring and ends just past it.
    p.drawLine(QPointF(c.x() + r * 0.25, c.y() + r * 0.25), QPointF(c.x() + r * 1.05, c.y() + r * 1.05));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accentGlow);
    p.drawEllipse(c, r * 0.2, r * 0.2);
    p.restore();
}

void keyCap(QPainter& p, const QRectF& r, const QString& legend, const Palette& pal, bool lit) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The glow comes first, with a radius of 0.9 of the cap width, so the cap is drawn over its
    // bright centre.
    if (lit) {
        glow(p, r.center(), r.width() * 0.9, pal.accent, 40);
    }
    p.setPen(QPen(lit ? pal.accent : QColor(70, 77, 89), 1.2));
    p.setBrush(QColor(20, 22, 26));
    p.drawRoundedRect(r, 7, 7);
    // The top face is inset 10 % on each side, 7 % at the top and 20 % at the bottom, which leaves
    // a thicker front skirt.
    const QRectF top = r.adjusted(r.width() * 0.1, r.height() * 0.07, -r.width() * 0.1, -r.height() * 0.2);
    QLinearGradient g(top.topLeft(), top.bottomLeft());
    g.setColorAt(0, QColor(58, 63, 73));
    g.setColorAt(1, QColor(40, 44, 51));
    p.setPen(QPen(QColor(255, 255, 255, 20), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(top, 5, 5);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The font size is the smaller of 42 % of the face height and a width limit based on the
    // legend length. For "Ctrl" on a 54 × 46 cap the face is 43.2 × 33.58. The two limits are 14.1
    // and 43.2/3.5 = 12.34, and truncation gives 12 px.
    f.setPixelSize(static_cast<int>(std::min(top.height() * 0.42, top.width() / (legend.size() * 0.75 + 0.5))));
    p.setFont(f);
    p.setPen(lit ? pal.accentGlow : QColor(215, 220, 226));
    p.drawText(top, Qt::AlignCenter, legend);
    p.restore();
}

void callout(QPainter& p, const QPointF& c, int number, const Palette& pal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    glow(p, c, 16, pal.accent, 40);
    p.setBrush(QColor(16, 18, 22));
    p.setPen(QPen(pal.accent, 1.5));
    p.drawEllipse(c, 9, 9);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QColor(236, 240, 244));
    // The number is centred in an 18 × 18 box that matches the 9 px bubble radius.
    p.drawText(QRectF(c.x() - 9, c.y() - 9, 18, 18), Qt::AlignCenter, QString::number(number));
    p.restore();
}

}  // namespace qx17::skin::kit
