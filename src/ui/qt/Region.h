#pragma once
// A fixed rectangle of a skinned window, in client pixels. A point hits it
// when left <= x < right and top <= y < bottom (the right and bottom edges
// belong to the next rectangle, so neighbouring buttons never both match).

#include "skins/SkinGeometry.h"

#include <QPoint>
#include <QRect>

namespace qx17 {

struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool contains(QPoint p) const { return contains(p.x(), p.y()); }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    QPoint topLeft() const { return {left, top}; }
    QRect rect() const { return QRect(left, top, width(), height()); }
};

// A rectangle of the skin geometry table as a hit region.
constexpr Region region(const skin::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
// The value display of a dialog drop-down: its click area left of the arrow.
constexpr Region dropDownDisplay(const skin::dialog::DropDown& d) {
    return {d.area.left, d.area.top, d.arrowLeft, d.area.bottom};
}

}  // namespace qx17
