#pragma once
// One control of a skinned window as the keyboard and assistive technology
// see it: a drawn rectangle (or a real child widget) with a role, a name in
// the interface language, its state, and what Space/Enter, the arrows and
// Escape do to it. Windows describe their controls afresh whenever asked, so
// names and states always follow the settings being edited.

#include "ui/qt/Region.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace qx17 {

enum class DrawnRole { Button, CheckBox, RadioButton, Slider, ComboBox, Link, KeyField };

struct DrawnControl {
    Region rect;
    DrawnRole role = DrawnRole::Button;
    QString name;
    bool checked = false;   // check boxes and radio buttons
    bool expanded = false;  // a combo box whose list is open
    // Sliders: the position among minimum..maximum; valueText is what is said.
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    QString valueText;
    // Space and Enter (a click on the control).
    std::function<void()> activate;
    // An arrow key: -1 for Left/Down, +1 for Right/Up.
    std::function<void(int)> step;
    // Escape while the control's list is open.
    std::function<void()> dismiss;
    // A real child control takes the focus itself and handles its own keys;
    // the window only moves the focus to and from it.
    QPointer<QWidget> widget;
    // A key field names every key pressed while it has the focus (Tab and
    // Enter included); once all keys are up again the focus moves to the
    // window's default button.
    bool capture = false;
    // Where the focus goes after a key was captured.
    bool defaultButton = false;
};

// A drawn control that Space and Enter press as a mouse click at its centre
// would: every keyboard action goes through the same click handling.
inline DrawnControl clickingControl(const Region& rect, DrawnRole role, QString name,
                                    const std::function<void(QPoint)>& click) {
    DrawnControl control;
    control.rect = rect;
    control.role = role;
    control.name = std::move(name);
    control.activate = [click, point = rect.rect().center()] { click(point); };
    return control;
}

}  // namespace qx17
