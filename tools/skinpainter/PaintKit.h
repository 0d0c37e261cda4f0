#pragma once

// Drawing helpers shared by every skin image: panels, heading plates, input
// fields, grooves, small glyphs and the picture of the mouse.

#include "Palette.h"
#include "skins/SkinGeometry.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace qx17::skin::kit {

QRectF toRectF(const Rect& r);
QColor mix(const QColor& a, const QColor& b, double t);  // t = 0 gives a, 1 gives b
QColor withAlpha(QColor c, int alpha);

// Window body: graphite gradient, faint hexagon texture, 1 px outer border.
void windowBody(QPainter& p, int width, int height, const Palette& pal);

// Title bar: vertical gradient only (the title-bar button images are cut from
// it and must match wherever they are drawn), product mark, accent hairline.
void titleBar(QPainter& p, int width, int height, const Palette& pal, bool large);

// Rounded card with a soft drop shadow and an inner top highlight. With a
// heading, the card gets a header band down to just below the heading
// rectangle, closed by an accent rule.
void panel(QPainter& p, const Rect& r, const Palette& pal);
void panel(QPainter& p, const Rect& r, const Rect& heading, const Palette& pal);

// Recessed input field drawn one pixel around a control rectangle.
void field(QPainter& p, const Rect& r);

// Field with a drop arrow in the part of the click area right of arrowLeft.
void dropField(QPainter& p, const Rect& area, int arrowLeft, const Palette& pal);

// Recessed groove under slider segments.
void groove(QPainter& p, const QRectF& r);

// Soft radial glow.
void glow(QPainter& p, const QPointF& centre, double radius, const QColor& colour, int alpha);

// Chevron pointing left (-1) or right (+1), or down (0).
void chevron(QPainter& p, const QPointF& centre, double size, int direction, const QColor& colour, double width);

// Top view of the mouse fitted into bounds (aspect about 0.58). detail = false
// gives the plain silhouette used by the small icons.
void mouseDrawing(QPainter& p, const QRectF& bounds, const Palette& pal, bool detail);

// Points on the mouse drawing where the callouts of buttons 1-7 attach.
QPointF mouseButtonAnchor(const QRectF& bounds, int button);

// The product mark: a "Q" ring with a tail, used in title bars and the icon.
void productMark(QPainter& p, const QPointF& centre, double radius, const Palette& pal);

// A keyboard key cap with a legend (legends are key names, the same in every
// language).
void keyCap(QPainter& p, const QRectF& r, const QString& legend, const Palette& pal, bool lit);

// Numbered callout bubble.
void callout(QPainter& p, const QPointF& centre, int number, const Palette& pal);

}  // namespace qx17::skin::kit
