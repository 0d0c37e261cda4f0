#pragma once
// The pointer over the main window: a skinned button the pointer rests on
// (for a moment) is drawn in its "over" picture, and in its normal one again
// once the pointer leaves it. A press on the empty background followed by a
// move with the button held lets the window manager move the window.

#include <QPoint>
#include <QTimer>
#include <utility>
#include <vector>

#include "skins/qt/SkinStyle.h"
#include "ui/qt/MainPage.h"

namespace qx17 {

class HoverTracker {
public:
    explicit HoverTracker(PageHost& host);

    // The buttons that light up: those of every page, then the page's own.
    // None is lit after this.
    void setButtons(std::vector<SkinButton> buttons);
    // The pointer moved to `point` in the window.
    void moved(QPoint point);

    // Pressed on the background; the next move with the button held drags the window.
    void armDrag() { m_dragPending = true; }
    void disarmDrag() { m_dragPending = false; }
    // True once after armDrag(): the move that may start the drag.
    bool takeDrag() { return std::exchange(m_dragPending, false); }

private:
    int indexAt(QPoint point) const;
    // The pointer rests: the button under it lights, any other goes out.
    void notice();
    // The pointer is on no button: every lit one goes out.
    void restore();

    PageHost& m_host;
    std::vector<SkinButton> m_buttons;
    std::vector<bool> m_hovered;
    QTimer m_timer;
    QPoint m_lastMove;
    bool m_dragPending = false;  // pressed on the background, not yet moved
};

}  // namespace qx17
