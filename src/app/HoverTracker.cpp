/*
 * Lights the skinned button a pointer rests on. While the pointer is over a button, moved()
 * records the point and restarts a 10 ms single-shot timer, and the timeout redraws through the
 * host's canvas. Leaving every button stops the timer and redraws each lit one unlit. m_hovered
 * runs parallel to m_buttons, so setButtons resets both together.
 */
#include "app/HoverTracker.h"

#include <algorithm>
#include <utility>

#include "ui/qt/CMemDC.h"

namespace qx17 {

namespace {
constexpr int kHoverTimeMs = 10;
}  // namespace

HoverTracker::HoverTracker(PageHost& host) : m_host(host) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kHoverTimeMs);
    // The timer is the connection's context object, so the lambda goes away with the tracker's
    // timer.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { notice(); });
}

void HoverTracker::setButtons(std::vector<SkinButton> buttons) {
    m_buttons = std::move(buttons);
    m_hovered.assign(m_buttons.size(), false);
}

int HoverTracker::indexAt(QPoint point) const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].rect.contains(point)) return static_cast<int>(i);
    return -1;
}

void HoverTracker::moved(QPoint point) {
    m_lastMove = point;
    if (indexAt(m_lastMove) >= 0) {
        // Ask for a hover notice once the pointer rests.
        m_timer.start();
    } else {
        m_timer.stop();
        restore();
    }
}

void HoverTracker::restore() {
    // Nothing lit: no repaint at all.
    if (std::find(m_hovered.begin(), m_hovered.end(), true) == m_hovered.end()) return;
    m_host.repaintThroughCanvas([&](CMemDC& dc) {
        for (std::size_t i = 0; i < m_hovered.size(); ++i) {
            if (!m_hovered[i]) continue;
            drawSkinButton(dc, m_host.style(), m_buttons[i], false);
            m_hovered[i] = false;
        }
    });
}

void HoverTracker::notice() {
    const int index = indexAt(m_lastMove);
    if (index < 0) return;
    const auto under = static_cast<std::size_t>(index);
    bool change = !m_hovered[under];
    // A repaint is needed when the button under the pointer is unlit or any other is still lit;
    // with button 2 lit and no other lit, resting on button 2 gives no repaint.
    for (std::size_t i = 0; i < m_hovered.size(); ++i) change |= i != under && m_hovered[i];
    if (!change) return;
    m_host.repaintThroughCanvas([&](CMemDC& dc) {
        for (std::size_t i = 0; i < m_hovered.size(); ++i) {
            if (i != under && m_hovered[i]) {
                drawSkinButton(dc, m_host.style(), m_buttons[i], false);
                m_hovered[i] = false;
            }
        }
        if (!m_hovered[under]) {
            drawSkinButton(dc, m_host.style(), m_buttons[under], true);
            m_hovered[under] = true;
        }
    });
}

}  // namespace qx17
