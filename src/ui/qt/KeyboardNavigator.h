#pragma once
// Keyboard access to a skinned window whose controls are drawn rectangles.
// The navigator keeps the window's controls in reading order, moves the focus
// among them with Tab and Shift+Tab (real child controls included), draws a
// focus mark around the focused one in the skin's text colour, and turns
// Space/Enter, the arrows and Escape into the control's own actions. Keys no
// control claims go on to the window (the main window's Enter and Escape).
// A drop-down list that opens takes the focus at once; Escape closes it, Left
// and Right move between a list and the sub-list beside it.
//
// It also makes the drawn controls visible to assistive technology: the
// window's accessible object lists them as children, with their role, name,
// state and actions, and the navigator announces focus, name, state and
// value changes.

#include "ui/qt/DrawnControl.h"

#include <QAccessible>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <vector>

class QKeyEvent;
class QPainter;

namespace qx17 {

class KeyboardNavigator final : public QObject {
    Q_OBJECT
public:
    using Provider = std::function<std::vector<DrawnControl>()>;

    // Becomes a child of `host`; `provider` lists the controls in reading order.
    KeyboardNavigator(QWidget& host, Provider provider, std::function<QColor()> markColour);
    ~KeyboardNavigator() override;

    // The navigator of a window, or null.
    static KeyboardNavigator* of(const QObject* host);

    const std::vector<DrawnControl>& controls() const { return m_controls; }
    int focusIndex() const { return m_focus; }
    bool markVisible() const { return m_markVisible && m_focus >= 0; }
    // Moves the focus to control `index` and shows the mark.
    void focusControl(int index);
    // Asks the window for its controls again and announces what changed.
    void refresh();
    // The window's contents changed as a whole (another page): no control has the focus.
    void reset();
    // Draws the focus mark; the window calls it last in its paint event.
    void paintFocusMark(QPainter& painter) const;

    // For the key fields' capture: whether the key event names the key. Keys
    // are taken while a key field has the focus; after a key was captured,
    // Tab, Shift+Tab, Enter and Space work the window, any other key goes
    // back to the last key field and is taken there.
    bool admitCapture(const QKeyEvent& event);

    // The drawn controls (those without a widget of their own) as accessible
    // children of the window, in order.
    int accessibleCount() const { return static_cast<int>(m_drawn.size()); }
    QAccessibleInterface* accessibleChild(int ordinal);
    int accessibleOrdinal(const QAccessibleInterface* child) const;
    // The control behind an accessible child; null when gone.
    const DrawnControl* drawnControl(int ordinal) const;
    int controlIndexOf(int ordinal) const;
    bool hasFocusOn(int index) const;
    QWidget& host() const { return *m_host; }

signals:
    // A change of control `index` told to assistive technology (focus,
    // name, state or value).
    void announced(int index, QAccessible::Event type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKeyPress(QKeyEvent& event, QWidget* focus);
    bool handlePopupKey(QKeyEvent& event, QWidget* popup);
    void move(int direction);
    void setFocusIndex(int index, bool showMark);
    void finishCapture();
    void updateMark();
    QRect markRect(int index) const;
    void scheduleRefresh();
    void focusNewPopup(QWidget* popup);
    void announce(int index, QAccessible::Event type);
    void send(QAccessibleEvent& event, int index);
    void syncAccessibleChildren();
    QWidget* focusedPopup() const;
    std::vector<QWidget*> popups() const;

    QPointer<QWidget> m_host;
    Provider m_provider;
    std::function<QColor()> m_markColour;
    std::vector<DrawnControl> m_controls;
    std::vector<int> m_drawn;  // indexes of the controls without a widget
    std::vector<QAccessible::Id> m_accessibleIds;
    int m_focus = -1;
    bool m_markVisible = false;
    QRect m_markShown;
    bool m_refreshPending = false;

    // Key capture state.
    int m_lastCapture = -1;
    QSet<quint32> m_pressed;
    quint32 m_lastReleased = 0;
    quint32 m_pendingModifier = 0;
};

}  // namespace qx17
