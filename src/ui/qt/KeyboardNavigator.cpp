/*
 * Keeps the host window's controls, as its provider describes them, in one list; moves a focus
 * index among them from keys seen by an application-wide event filter; and draws a dotted mark
 * around the focused one. Drawn controls get their keys turned into their own activate, step and
 * dismiss callbacks, while real child widgets only receive the focus. Every key or click queues a
 * single refresh that asks the provider again and compares the new list with the old one by
 * position. From that comparison it announces name, state and value changes to assistive
 * technology through lazily registered accessible children. Key fields, drop-down lists and the
 * sub-list beside a list get their own key handling.
 */
#include "ui/qt/KeyboardNavigator.h"

#include "ui/qt/DrawnAccessible.h"
#include "ui/qt/DropDownList.h"

#include <QAccessibleEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace qx17 {

namespace {

constexpr int kMarkGap = 2;  // between a control and its focus mark

// Used by the capture so that a modifier pressed on the way to a shortcut such as Shift+Tab is not
// taken as the captured key straight away.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// Ctrl+Tab and Alt+Tab are left to the window and the system.
bool isTab(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool isBacktab(const QKeyEvent& event) {
    return event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier));
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The keys that work the window once a key was captured.
bool isNavigationKey(const QKeyEvent& event) {
    return isTab(event) || isBacktab(event) || isEnter(event.key()) || event.key() == Qt::Key_Space;
}

// The scan code tells physical keys apart; where the platform gives none, the Qt key code is used
// with its top bit set. That keeps the identity from ever being 0, which m_lastReleased and
// m_pendingModifier use for "none".
quint32 keyIdentity(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : static_cast<quint32>(event.key()) | 0x80000000u;
}

}  // namespace

// The filter goes on the application, not the host, so that it sees the keys and clicks of child
// widgets and open lists as well.
KeyboardNavigator::KeyboardNavigator(QWidget& host, Provider provider, std::function<QColor()> markColour)
    : QObject(&host), m_host(&host), m_provider(std::move(provider)), m_markColour(std::move(markColour)) {
    setObjectName(QStringLiteral("keyboardNavigator"));
    installDrawnAccessibleFactory();
    // The window takes the focus from Tab and from the navigator, never from
    // a click (a click on the picture leaves a field's focus where it is).
    if (host.focusPolicy() == Qt::NoFocus) host.setFocusPolicy(Qt::TabFocus);
    qApp->installEventFilter(this);
    // Keeps m_focus in step when the focus reaches a real child control by a click or by Qt's own
    // focus chain.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !m_host || now->window() != m_host->window()) return;
        const auto stopOf = [this, now] {
            for (std::size_t i = 0; i < m_controls.size(); ++i)
                if (m_controls[i].widget == now) return static_cast<int>(i);
            return -1;
        };
        int stop = stopOf();
        // A control made since the list was last asked for.
        if (stop < 0 && now != m_host && !qobject_cast<DropDownList*>(now)) {
            refresh();
            stop = stopOf();
        }
        if (stop >= 0) {
            // The mark stays as it was: a click does not show it, a Tab already did.
            if (m_focus != stop) setFocusIndex(stop, m_markVisible);
            return;
        }
        // The focus left a real control for something that is no stop (an open list, the window).
        if (m_focus >= 0 && m_controls[static_cast<std::size_t>(m_focus)].widget &&
            !m_controls[static_cast<std::size_t>(m_focus)].widget->hasFocus()) {
            m_focus = -1;
            updateMark();
        }
    });
}

KeyboardNavigator::~KeyboardNavigator() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    // An id of 0 is a place whose accessible object was never made.
    for (QAccessible::Id id : m_accessibleIds)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

KeyboardNavigator* KeyboardNavigator::of(const QObject* host) {
    if (!host) return nullptr;
    // Found by the object name the constructor sets, among direct children only.
    return host->findChild<KeyboardNavigator*>(QStringLiteral("keyboardNavigator"), Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------------------
// The controls

void KeyboardNavigator::refresh() {
    // Cleared first so that a queued scheduleRefresh timer finds nothing left to do.
    m_refreshPending = false;
    if (!m_host) return;
    // The old list is kept only to compare with the new one, position by position.
    std::vector<DrawnControl> before = std::move(m_controls);
    m_controls = m_provider ? m_provider() : std::vector<DrawnControl>{};
    // An index still in range stays, even when that position now holds another control.
    if (m_focus >= static_cast<int>(m_controls.size())) m_focus = -1;
    syncAccessibleChildren();
    // Announce what changed for the controls that kept their place.
    for (std::size_t i = 0; i < m_controls.size() && i < before.size(); ++i) {
        const DrawnControl& now = m_controls[i];
        const DrawnControl& was = before[i];
        // Real widgets announce their own changes.
        if (now.widget || was.widget) continue;
        if (now.name != was.name) announce(static_cast<int>(i), QAccessible::NameChanged);
        if (now.checked != was.checked || now.expanded != was.expanded) {
            // The control's place among the drawn controls. If it is not found, the ordinal equals
            // the count and accessibleChild returns null.
            const int ordinal =
                static_cast<int>(std::find(m_drawn.begin(), m_drawn.end(), static_cast<int>(i)) - m_drawn.begin());
            if (QAccessibleInterface* iface = accessibleChild(ordinal)) {
                QAccessible::State changed;
                changed.checked = now.checked != was.checked;
                // Opening or closing a list reports both expanded and collapsed as changed.
                changed.expanded = changed.collapsed = now.expanded != was.expanded;
                QAccessibleStateChangeEvent event(iface, changed);
                send(event, static_cast<int>(i));
            }
        }
        // A slider reports its number and any other control its text. For example, a slider going
        // from 3 to 4 sends the value 4.
        const bool sliderMoved = now.role == DrawnRole::Slider && now.value != was.value;
        if (sliderMoved || now.valueText != was.valueText) {
            const int ordinal =
                static_cast<int>(std::find(m_drawn.begin(), m_drawn.end(), static_cast<int>(i)) - m_drawn.begin());
            if (QAccessibleInterface* iface = accessibleChild(ordinal)) {
                QAccessibleValueChangeEvent event(iface, sliderMoved ? QVariant(now.value) : QVariant(now.valueText));
                send(event, static_cast<int>(i));
            }
        }
    }
    updateMark();
}

void KeyboardNavigator::reset() {
    m_focus = -1;
    m_lastCapture = -1;
    m_pressed.clear();
    refresh();
}

// Many events in one turn of the event loop lead to one refresh. If refresh runs directly before
// the timer fires, the flag is already clear and the timer skips it.
void KeyboardNavigator::scheduleRefresh() {
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
        // A list that closed with the focus leaves it with the window.
        QWidget* focus = QApplication::focusWidget();
        // Only when no visible widget holds the focus, as after a focused list was hidden.
        if (m_host && m_host->isActiveWindow() && (!focus || focus->isHidden()) && m_host->isVisible())
            m_host->setFocus(Qt::OtherFocusReason);
    });
}

const DrawnControl* KeyboardNavigator::drawnControl(int ordinal) const {
    if (ordinal < 0 || ordinal >= static_cast<int>(m_drawn.size())) return nullptr;
    // An ordinal counts drawn controls only; m_drawn turns it into the index in m_controls.
    return &m_controls[static_cast<std::size_t>(m_drawn[static_cast<std::size_t>(ordinal)])];
}

int KeyboardNavigator::controlIndexOf(int ordinal) const {
    if (ordinal < 0 || ordinal >= static_cast<int>(m_drawn.size())) return -1;
    return m_drawn[static_cast<std::size_t>(ordinal)];
}

bool KeyboardNavigator::hasFocusOn(int index) const {
    if (index < 0 || index != m_focus || !m_host) return false;
    const DrawnControl& control = m_controls[static_cast<std::size_t>(index)];
    if (control.widget) return control.widget->hasFocus();
    // A drawn control counts as focused only while its window is active.
    return m_host->window()->isActiveWindow();
}

// ---------------------------------------------------------------------------
// Focus

void KeyboardNavigator::focusControl(int index) {
    if (m_controls.empty()) refresh();
    if (index < 0 || index >= static_cast<int>(m_controls.size())) return;
    setFocusIndex(index, true);
}

// Any change of stop clears the capture's key state, so a key held while moving here is not
// counted by a key field. Landing on a key field also makes it the field that later keys return
// to.
void KeyboardNavigator::setFocusIndex(int index, bool showMark) {
    m_focus = index;
    m_markVisible = showMark;
    m_pressed.clear();
    m_pendingModifier = 0;
    m_lastReleased = 0;
    if (index >= 0) {
        const DrawnControl& control = m_controls[static_cast<std::size_t>(index)];
        if (control.capture) m_lastCapture = index;
        if (control.widget) {
            // The focus moves only where needed, so the focusChanged handler is not triggered for
            // nothing.
            if (!control.widget->hasFocus()) control.widget->setFocus(Qt::TabFocusReason);
        } else if (m_host && !m_host->hasFocus()) {
            m_host->setFocus(Qt::TabFocusReason);
        }
        announce(index, QAccessible::Focus);
    }
    updateMark();
}

// Wraps around both ends. With 5 controls and no focus, Shift+Tab starts from 5 and lands on 4,
// while Tab starts from -1 and lands on 0. From 0, Shift+Tab gives ((0-1)%5+5)%5 = 4.
void KeyboardNavigator::move(int direction) {
    refresh();
    const int count = static_cast<int>(m_controls.size());
    if (count == 0) return;
    int index = m_focus;
    if (index < 0) index = direction > 0 ? -1 : count;
    index = ((index + direction) % count + count) % count;
    setFocusIndex(index, true);
}

QRect KeyboardNavigator::markRect(int index) const {
    if (index < 0 || index >= static_cast<int>(m_controls.size())) return {};
    const DrawnControl& control = m_controls[static_cast<std::size_t>(index)];
    const QRect rect = control.widget ? control.widget->geometry() : control.rect.rect();
    // drawRect strokes a QRect one pixel past its right and bottom edges, so those sides grow by
    // one less. That leaves a gap of two pixels on every side.
    return rect.adjusted(-kMarkGap, -kMarkGap, kMarkGap - 1, kMarkGap - 1);
}

void KeyboardNavigator::updateMark() {
    if (!m_host) return;
    const QRect shown = markVisible() ? markRect(m_focus) : QRect();
    if (shown == m_markShown) return;
    // Both the old and the new frame are repainted one pixel wider, so the whole dotted pen line
    // is covered.
    if (!m_markShown.isNull()) m_host->update(m_markShown.adjusted(-1, -1, 1, 1));
    if (!shown.isNull()) m_host->update(shown.adjusted(-1, -1, 1, 1));
    m_markShown = shown;
}

void KeyboardNavigator::paintFocusMark(QPainter& painter) const {
    if (m_markShown.isNull()) return;
    painter.save();
    QPen pen(m_markColour ? m_markColour() : QColor(Qt::white));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_markShown);
    painter.restore();
}

// ---------------------------------------------------------------------------
// Keys

bool KeyboardNavigator::eventFilter(QObject* watched, QEvent* event) {
    // A list appearing on the host gets the focus, and a child going away (a list that closed)
    // needs a refresh. Clicks may change settings, so they refresh as well. None of these events
    // is consumed.
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildPolished && watched == m_host) {
        if (auto* popup = qobject_cast<DropDownList*>(static_cast<QChildEvent*>(event)->child())) focusNewPopup(popup);
        return false;
    }
    if (type == QEvent::ChildRemoved && watched == m_host) {
        scheduleRefresh();
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_host && widget && widget->window() == m_host->window()) {
            // A click ends the keyboard's mark until the next key.
            if (type == QEvent::MouseButtonPress && m_markVisible) {
                m_markVisible = false;
                updateMark();
            }
            scheduleRefresh();
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!m_host || !widget || widget->window() != m_host->window()) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != m_host->window()) focus = nullptr;
    // A key event is offered to each widget it travels to; act on its first receiver only.
    if (widget != (focus ? focus : m_host->window())) return false;
    scheduleRefresh();
    const bool onCapture = m_focus >= 0 && m_controls[static_cast<std::size_t>(m_focus)].capture;
    // While a key field has the focus, its key releases are consumed too.
    if (type == QEvent::KeyRelease) return onCapture;
    return handleKeyPress(*static_cast<QKeyEvent*>(event), focus);
}

// Checks run in this order: key field, focused list, Tab and Shift+Tab, then the focused drawn
// control's own actions. A false return lets the key go on.
bool KeyboardNavigator::handleKeyPress(QKeyEvent& event, QWidget* focus) {
    if (m_controls.empty()) refresh();
    const bool onCapture = m_focus >= 0 && m_controls[static_cast<std::size_t>(m_focus)].capture;
    // A key field keeps every key; the capture has named it already.
    if (onCapture) return true;
    if (QWidget* popup = focusedPopup(); popup && popup == focus) return handlePopupKey(event, popup);
    if (isTab(event)) {
        move(1);
        return true;
    }
    if (isBacktab(event)) {
        move(-1);
        return true;
    }
    // Without the mark the keyboard has not chosen a control: the keys mean
    // what they mean to the window.
    if (!markVisible()) return false;
    // markVisible guarantees that m_focus is not negative, and refresh keeps it below the size.
    const DrawnControl& control = m_controls[static_cast<std::size_t>(m_focus)];
    if (control.widget) return false;
    const int key = event.key();
    if (key == Qt::Key_Space || isEnter(key)) {
        if (!control.activate) return false;
        // The copy keeps the callback alive while refresh replaces m_controls.
        const auto activate = control.activate;  // the call may describe the controls anew
        activate();
        refresh();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (!control.expanded || !control.dismiss) return false;
        const auto dismiss = control.dismiss;
        dismiss();
        refresh();
        return true;
    }
    // Up and Right step forward, Down and Left step back, matching the step convention of -1 and
    // +1.
    const bool up = key == Qt::Key_Up || key == Qt::Key_Right;
    const bool down = key == Qt::Key_Down || key == Qt::Key_Left;
    if (!up && !down) return false;
    if (control.step) {
        const auto step = control.step;
        step(up ? 1 : -1);
        refresh();
        return true;
    }
    // A combo box without its own step opens its list with Up or Down.
    if (control.role == DrawnRole::ComboBox && !control.expanded && control.activate &&
        (key == Qt::Key_Down || key == Qt::Key_Up)) {
        const auto activate = control.activate;
        activate();
        refresh();
        return true;
    }
    return false;
}

bool KeyboardNavigator::handlePopupKey(QKeyEvent& event, QWidget* popup) {
    const int key = event.key();
    // The list belongs to the focused control, or else to whichever control shows its list open.
    auto dismissCurrent = [this] {
        refresh();
        int owner = -1;
        if (m_focus >= 0 && m_controls[static_cast<std::size_t>(m_focus)].dismiss &&
            m_controls[static_cast<std::size_t>(m_focus)].expanded)
            owner = m_focus;
        for (std::size_t i = 0; owner < 0 && i < m_controls.size(); ++i)
            if (m_controls[i].expanded && m_controls[i].dismiss) owner = static_cast<int>(i);
        if (owner < 0) return;
        // With no focus yet, the owner becomes the stop that move() counts from.
        if (m_focus < 0) m_focus = owner;
        const auto dismiss = m_controls[static_cast<std::size_t>(owner)].dismiss;
        dismiss();
    };
    if (isTab(event) || isBacktab(event)) {
        dismissCurrent();
        move(isTab(event) ? 1 : -1);
        return true;
    }
    if (key == Qt::Key_Escape) {
        dismissCurrent();
        // The focus goes back to the window and the mark shows the control whose list just closed.
        m_host->setFocus(Qt::OtherFocusReason);
        m_markVisible = true;
        refresh();
        return true;
    }
    if (isEnter(key) || key == Qt::Key_Space) {
        auto* list = qobject_cast<DropDownList*>(popup);
        m_markVisible = true;
        if (list) list->chooseCurrent();
        refresh();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const std::vector<QWidget*> open = popups();
        const auto at = std::find(open.begin(), open.end(), popup);
        // Lists are ordered as the host's children, so the list to the right is the one made after
        // this one. Left and Right are consumed even at either end.
        if (key == Qt::Key_Right && at != open.end() && at + 1 != open.end()) (*(at + 1))->setFocus();
        if (key == Qt::Key_Left && at != open.begin() && at != open.end()) (*(at - 1))->setFocus();
        return true;
    }
    // Other keys, such as Up and Down, go on to the list itself.
    return false;
}

// Only visible lists that are direct children of the host count, in child order.
std::vector<QWidget*> KeyboardNavigator::popups() const {
    std::vector<QWidget*> open;
    if (!m_host) return open;
    for (DropDownList* list : m_host->findChildren<DropDownList*>(QString(), Qt::FindDirectChildrenOnly))
        if (!list->isHidden()) open.push_back(list);
    return open;
}

QWidget* KeyboardNavigator::focusedPopup() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return nullptr;
    for (QWidget* popup : popups())
        if (popup == focus) return popup;
    return nullptr;
}

void KeyboardNavigator::focusNewPopup(QWidget* popup) {
    // A list opened beside one that has the focus (the DPI sub-list) waits
    // for Right; any other takes the focus at once, with its first entry current.
    if (focusedPopup()) return;
    // A hidden host would not show the focus, so the list does not take it.
    if (!m_host || !m_host->isVisible()) return;
    popup->setFocus(Qt::PopupFocusReason);
}

// ---------------------------------------------------------------------------
// Key capture

bool KeyboardNavigator::admitCapture(const QKeyEvent& event) {
    // Outside a key field, a key that is not for navigation moves the focus back to the last field
    // and counts there. Inside a field, every press is taken, and the capture ends once all
    // pressed keys have been released.
    if (m_controls.empty()) refresh();
    const bool press = event.type() == QEvent::KeyPress;
    const quint32 id = keyIdentity(event);
    const bool capturing = m_focus >= 0 && m_controls[static_cast<std::size_t>(m_focus)].capture;
    if (!capturing) {
        // Back to the key only from the dialog's own drawn buttons, not from
        // another field or a list the user went to.
        if (m_lastCapture < 0 || m_lastCapture >= static_cast<int>(m_controls.size())) return false;
        // Only from a drawn control of the window, with the window itself focused.
        if (m_focus < 0 || m_controls[static_cast<std::size_t>(m_focus)].widget) return false;
        if (QWidget* focus = QApplication::focusWidget(); focus && focus != m_host) return false;
        if (press) {
            if (isNavigationKey(event)) return false;
            if (isModifierKey(event.key())) {
                // Shift may start Shift+Tab; only a modifier tapped alone is a key.
                m_pendingModifier = id;
                return false;
            }
            // setFocusIndex clears m_pressed, so the key is recorded after it.
            setFocusIndex(m_lastCapture, m_markVisible);
            m_pressed.insert(id);
            return true;
        }
        // The same modifier was released without any other key in between, so it counts as a
        // captured key of its own.
        if (m_pendingModifier != 0 && m_pendingModifier == id) {
            setFocusIndex(m_lastCapture, m_markVisible);
            m_lastReleased = id;
            finishCapture();
            return true;
        }
        return false;
    }
    if (press) {
        m_pressed.insert(id);
        m_lastReleased = 0;
        return true;
    }
    // Auto-repeated releases do not end the capture.
    if (event.isAutoRepeat()) return true;
    if (m_pressed.remove(id)) {
        m_lastReleased = id;
        if (m_pressed.isEmpty()) finishCapture();
        return true;
    }
    // The release of a key pressed before the field had the focus (the Tab
    // that moved here) names nothing; the same release seen again does.
    return id == m_lastReleased;
}

// Moves to the first default button, if there is one. The captured field is stored afterwards,
// because setFocusIndex records only key fields as m_lastCapture.
void KeyboardNavigator::finishCapture() {
    const int capture = m_focus;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i].defaultButton) continue;
        setFocusIndex(static_cast<int>(i), true);
        break;
    }
    m_lastCapture = capture;
}

// ---------------------------------------------------------------------------
// Accessibility

void KeyboardNavigator::syncAccessibleChildren() {
    // Accessible children are made only for drawn controls. Places beyond the new count lose their
    // registered objects, and the places that remain keep theirs.
    m_drawn.clear();
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        if (!m_controls[i].widget) m_drawn.push_back(static_cast<int>(i));
    // One object per place, made when first asked for; places beyond the
    // controls go away.
    while (m_accessibleIds.size() > m_drawn.size()) {
        if (m_accessibleIds.back() != 0) QAccessible::deleteAccessibleInterface(m_accessibleIds.back());
        m_accessibleIds.pop_back();
    }
}

QAccessibleInterface* KeyboardNavigator::accessibleChild(int ordinal) {
    if (ordinal < 0 || ordinal >= static_cast<int>(m_drawn.size())) return nullptr;
    if (m_accessibleIds.size() < m_drawn.size()) m_accessibleIds.resize(m_drawn.size(), 0);
    QAccessible::Id& id = m_accessibleIds[static_cast<std::size_t>(ordinal)];
    // The object is made and registered only when first asked for. Its place stays tied to an
    // ordinal, not to a control.
    if (id == 0) id = QAccessible::registerAccessibleInterface(new DrawnControlAccessible(*this, ordinal));
    return QAccessible::accessibleInterface(id);
}

// Searches linearly, only among places whose object has been made.
int KeyboardNavigator::accessibleOrdinal(const QAccessibleInterface* child) const {
    for (std::size_t i = 0; i < m_accessibleIds.size(); ++i)
        if (m_accessibleIds[i] != 0 && QAccessible::accessibleInterface(m_accessibleIds[i]) == child)
            return static_cast<int>(i);
    return -1;
}

void KeyboardNavigator::announce(int index, QAccessible::Event type) {
    if (index < 0 || index >= static_cast<int>(m_controls.size())) return;
    if (QWidget* widget = m_controls[static_cast<std::size_t>(index)].widget) {
        // Other events for a real widget are still sent on its behalf.
        if (type == QAccessible::Focus) return;  // the widget announces its own focus
        QAccessibleEvent event(widget, type);
        QAccessible::updateAccessibility(&event);
        return;
    }
    const auto at = std::find(m_drawn.begin(), m_drawn.end(), index);
    if (at == m_drawn.end()) return;
    if (QAccessibleInterface* iface = accessibleChild(static_cast<int>(at - m_drawn.begin()))) {
        QAccessibleEvent event(iface, type);
        send(event, index);
    }
}

void KeyboardNavigator::send(QAccessibleEvent& event, int index) {
    QAccessible::updateAccessibility(&event);
    // The signal follows each update, so anything listening hears the same events in the same
    // order.
    emit announced(index, event.type());
}

}  // namespace qx17
