#pragma once
// A fixed rectangle of a skinned window, in client pixels. A point hits it
// when left <= x < right and top <= y < bottom (the right and bottom edges
// belong to the next rectangle, so neighbouring buttons never both match).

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

} // namespace qx17
