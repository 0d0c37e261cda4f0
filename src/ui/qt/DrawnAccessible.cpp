/*
 * Gives skinned windows accessible objects. The factory returns DrawnWindowAccessible only for
 * widgets that have a KeyboardNavigator. That object numbers its children with the navigator's
 * drawn controls first, at ordinals 0 to accessibleCount()-1, and the real child widgets after
 * them. Each DrawnControlAccessible holds only the navigator and an ordinal, and looks up its
 * DrawnControl again on every query, so it reports the current description and becomes invalid
 * once the ordinal no longer names a control. Actions run the control's activate or step callback
 * and then refresh the navigator.
 */
#include "ui/qt/DrawnAccessible.h"

#include "ui/qt/KeyboardNavigator.h"

#include <QDialog>
#include <QWidget>
#include <QWindow>

namespace qx17 {

namespace {

// For widgets without a navigator this returns nullptr, leaving them to Qt's other factories or
// its default interfaces.
QAccessibleInterface* drawnFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !KeyboardNavigator::of(widget)) return nullptr;
    return new DrawnWindowAccessible(widget);
}

}  // namespace

void installDrawnAccessibleFactory() {
    // The static's initialiser runs only once, so repeated calls install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(drawnFactory);
        return true;
    }();
    (void)installed;
}

// ---------------------------------------------------------------------------
// The window

DrawnWindowAccessible::DrawnWindowAccessible(QWidget* window)
    : QAccessibleWidget(window, qobject_cast<QDialog*>(window) ? QAccessible::Dialog : QAccessible::Window) {}

KeyboardNavigator* DrawnWindowAccessible::navigator() const { return KeyboardNavigator::of(widget()); }

QString DrawnWindowAccessible::text(QAccessible::Text t) const {
    // Only the name is taken from the window title; every other text comes from QAccessibleWidget.
    if (t == QAccessible::Name) return widget()->windowTitle();
    return QAccessibleWidget::text(t);
}

int DrawnWindowAccessible::childCount() const {
    KeyboardNavigator* nav = navigator();
    // For example, 5 drawn controls and 2 child widgets give 7 children.
    return (nav ? nav->accessibleCount() : 0) + QAccessibleWidget::childCount();
}

QAccessibleInterface* DrawnWindowAccessible::child(int index) const {
    KeyboardNavigator* nav = navigator();
    const int drawn = nav ? nav->accessibleCount() : 0;
    if (index < 0) return nullptr;
    // Indices past the drawn controls shift down to widget indices: with 5 drawn, index 6 asks
    // QAccessibleWidget for child 1.
    if (index < drawn) return nav->accessibleChild(index);
    return QAccessibleWidget::child(index - drawn);
}

int DrawnWindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    KeyboardNavigator* nav = navigator();
    if (!nav) return QAccessibleWidget::indexOfChild(child);
    // A drawn control answers with its ordinal; a widget's index is shifted up by the drawn count;
    // a child found in neither gives -1.
    const int ordinal = nav->accessibleOrdinal(child);
    if (ordinal >= 0) return ordinal;
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    return widgetIndex < 0 ? -1 : widgetIndex + nav->accessibleCount();
}

QAccessibleInterface* DrawnWindowAccessible::childAt(int x, int y) const {
    // Real child widgets (open lists, fields) lie above the drawn picture.
    if (QAccessibleInterface* real = QAccessibleWidget::childAt(x, y)) return real;
    KeyboardNavigator* nav = navigator();
    if (!nav) return nullptr;
    for (int i = 0; i < nav->accessibleCount(); ++i) {
        QAccessibleInterface* drawn = nav->accessibleChild(i);
        // The first drawn control whose screen rectangle contains the point wins, so earlier
        // ordinals take precedence where rectangles overlap.
        if (drawn && drawn->rect().contains(x, y)) return drawn;
    }
    return nullptr;
}

QAccessibleInterface* DrawnWindowAccessible::focusChild() const {
    KeyboardNavigator* nav = navigator();
    if (nav && nav->focusIndex() >= 0) {
        // The scan maps the navigator's control index back to an ordinal; without a match, or when
        // hasFocusOn is false, focus is reported from the real widgets.
        for (int i = 0; i < nav->accessibleCount(); ++i)
            if (nav->controlIndexOf(i) == nav->focusIndex() && nav->hasFocusOn(nav->focusIndex()))
                return nav->accessibleChild(i);
    }
    return QAccessibleWidget::focusChild();
}

// ---------------------------------------------------------------------------
// One drawn control

DrawnControlAccessible::DrawnControlAccessible(KeyboardNavigator& navigator, int ordinal)
    : m_navigator(&navigator), m_ordinal(ordinal) {}

bool DrawnControlAccessible::isValid() const { return m_navigator && m_navigator->drawnControl(m_ordinal); }

QWindow* DrawnControlAccessible::window() const {
    // The handle comes from the host's top-level window, so drawn controls on child widgets report
    // that window.
    return m_navigator ? m_navigator->host().window()->windowHandle() : nullptr;
}

QAccessibleInterface* DrawnControlAccessible::parent() const {
    return m_navigator ? QAccessible::queryAccessibleInterface(&m_navigator->host()) : nullptr;
}

QString DrawnControlAccessible::text(QAccessible::Text t) const {
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    if (!control) return {};
    switch (t) {
        case QAccessible::Name: return control->name;
        case QAccessible::Value: return control->valueText;
        default: return {};
    }
}

QRect DrawnControlAccessible::rect() const {
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    if (!control) return {};
    const QRect local = control->rect.rect();
    // Control regions are in host coordinates, and only the top-left corner is mapped to the
    // screen, which keeps the size.
    return QRect(m_navigator->host().mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role DrawnControlAccessible::role() const {
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    if (!control) return QAccessible::NoRole;
    switch (control->role) {
        case DrawnRole::Button: return QAccessible::Button;
        case DrawnRole::CheckBox: return QAccessible::CheckBox;
        case DrawnRole::RadioButton: return QAccessible::RadioButton;
        case DrawnRole::Slider: return QAccessible::Slider;
        case DrawnRole::ComboBox: return QAccessible::ComboBox;
        case DrawnRole::Link: return QAccessible::Link;
        case DrawnRole::KeyField: return QAccessible::EditableText;
    }
    return QAccessible::NoRole;
}

QAccessible::State DrawnControlAccessible::state() const {
    QAccessible::State state;
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    if (!control) {
        state.invalid = true;
        return state;
    }
    const QWidget& host = m_navigator->host();
    // Visibility follows the host widget, and every drawn control reports itself as focusable.
    state.invisible = !host.isVisible();
    state.focusable = true;
    state.focused = m_navigator->hasFocusOn(m_navigator->controlIndexOf(m_ordinal));
    switch (control->role) {
        case DrawnRole::CheckBox:
        case DrawnRole::RadioButton:
            state.checkable = true;
            state.checked = control->checked;
            break;
        case DrawnRole::ComboBox:
            state.expandable = true;
            state.expanded = control->expanded;
            state.collapsed = !control->expanded;
            break;
        case DrawnRole::Link: state.linked = true; break;
        case DrawnRole::Button: state.defaultButton = control->defaultButton; break;
        default: break;
    }
    return state;
}

void* DrawnControlAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The action interface is offered for every control, the value interface only for sliders.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ValueInterface && role() == QAccessible::Slider)
        return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
}

QStringList DrawnControlAccessible::actionNames() const {
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    if (!control) return {};
    QStringList names;
    // Sliders get increase and decrease even without activate; other roles list their one action
    // only when activate is set, and setFocus is always offered.
    if (control->role == DrawnRole::Slider) {
        names << increaseAction() << decreaseAction();
    } else if (control->activate) {
        if (control->role == DrawnRole::CheckBox)
            names << toggleAction();
        else if (control->role == DrawnRole::ComboBox)
            names << showMenuAction();
        else
            names << pressAction();
    }
    names << setFocusAction();
    return names;
}

void DrawnControlAccessible::doAction(const QString& actionName) {
    if (!m_navigator) return;
    // A guarded copy lets the final refresh be skipped if the action destroyed the navigator.
    QPointer<KeyboardNavigator> navigator = m_navigator;
    const int index = navigator->controlIndexOf(m_ordinal);
    const DrawnControl* control = navigator->drawnControl(m_ordinal);
    if (!control) return;
    if (actionName == setFocusAction()) {
        navigator->focusControl(index);
        return;
    }
    if (actionName == increaseAction() || actionName == decreaseAction()) {
        if (control->step) {
            const auto step = control->step;  // the call may describe the controls anew
            step(actionName == increaseAction() ? 1 : -1);
        }
    } else if (control->activate) {
        const auto activate = control->activate;
        activate();
    }
    // Refreshing after the action lets later queries see the state the action produced.
    if (navigator) navigator->refresh();
}

QVariant DrawnControlAccessible::currentValue() const {
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    return control ? QVariant(control->value) : QVariant();
}

void DrawnControlAccessible::setCurrentValue(const QVariant& value) {
    if (!m_navigator) return;
    const int wanted = value.toInt();
    // Step towards the value; a step that changes nothing ends the walk.
    for (int guard = 0; guard < 64; ++guard) {
        const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
        if (!control || !control->step || control->value == wanted) return;
        const int before = control->value;
        const auto step = control->step;
        step(wanted > before ? 1 : -1);
        // The refresh is needed before the next step, because the loop reads the new value from a
        // fresh description.
        m_navigator->refresh();
        const DrawnControl* after = m_navigator->drawnControl(m_ordinal);
        if (!after || after->value == before) return;
    }
}

QVariant DrawnControlAccessible::maximumValue() const {
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    return control ? QVariant(control->maximum) : QVariant();
}

QVariant DrawnControlAccessible::minimumValue() const {
    const DrawnControl* control = m_navigator ? m_navigator->drawnControl(m_ordinal) : nullptr;
    return control ? QVariant(control->minimum) : QVariant();
}

}  // namespace qx17
