#pragma once
// Off-screen drawing for skinned windows. Two uses:
//  - over a window's persistent canvas: everything drawn lands in the canvas
//    image, and when the CMemDC goes away the window refreshes the parts that
//    changed from it (a partial repaint);
//  - over a paint target: drawing goes to a temporary buffer the size of the
//    rectangle, in target coordinates, copied to the target in one block when
//    the CMemDC goes away.
// Drawing helpers report what they touched through markDrawn().

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <optional>

class QWidget;

namespace qx17 {

class CMemDC {
public:
    // Draws onto `canvas`; on destruction `window` repaints what was drawn.
    // A null canvas (the skin had no background) makes every drawing a no-op.
    CMemDC(QWidget& window, QImage& canvas);
    // Buffers drawing for `rect` of `target` (the target's window rectangle when empty).
    CMemDC(QPainter& target, const QRect& rect);
    ~CMemDC();

    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // Null when there is nothing to draw on.
    QPainter* painter() { return m_painter ? &*m_painter : nullptr; }
    void markDrawn(const QRect& rect) { m_drawn += rect; }
    const QRect& rect() const { return m_rect; }

private:
    QWidget* m_window = nullptr;
    QPainter* m_target = nullptr;
    QImage m_buffer;
    QRect m_rect;
    QRegion m_drawn;
    std::optional<QPainter> m_painter;
};

}  // namespace qx17
