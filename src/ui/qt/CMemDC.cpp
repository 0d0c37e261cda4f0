#include "ui/qt/CMemDC.h"

#include <QWidget>

namespace qx17 {

CMemDC::CMemDC(QWidget& window, QImage& canvas) : m_window(&window), m_rect(canvas.rect()) {
    if (!canvas.isNull()) m_painter.emplace(&canvas);
}

CMemDC::CMemDC(QPainter& target, const QRect& rect) : m_target(&target) {
    m_rect = rect.isEmpty() ? target.window() : rect;
    if (m_rect.isEmpty()) return;
    // The buffer has the target's pixel density, so text and images are
    // drawn at the screen's resolution rather than enlarged afterwards.
    const qreal ratio = target.device() ? target.device()->devicePixelRatioF() : 1.0;
    m_buffer = QImage((QSizeF(m_rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_buffer.setDevicePixelRatio(ratio);
    m_buffer.fill(Qt::black);
    m_painter.emplace(&m_buffer);
    m_painter->translate(-m_rect.topLeft());
}

CMemDC::~CMemDC() {
    const bool drew = m_painter.has_value();
    m_painter.reset();
    if (!drew) return;
    if (m_window) {
        if (!m_drawn.isEmpty()) m_window->update(m_drawn);
    } else if (m_target) {
        m_target->drawImage(m_rect.topLeft(), m_buffer);
    }
}

}  // namespace qx17
