/*
 * Turns Qt key events into key names and reports them from an application-wide event filter. A
 * name comes from the event's native scan code converted to an evdev code when that conversion
 * gives one, else from the Qt key looked up in the two tables here, and the evdev code is then
 * named through KeyNaming. Every key press and release in the application passes the filter while
 * a KeyCapture exists; an optional gate decides which are named and the drop rule which are
 * stopped there. The destructor removes the filter.
 */
#include "buttons/qt/KeyCapture.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <linux/input-event-codes.h>

#include <array>
#include <utility>

namespace qx17 {

namespace {

// One table row: a Qt key and its evdev code; no row holds 0, so lookUp can return 0 for not
// found.
struct QtKeyCode {
    int qtKey;
    int evdev;
};

// Keys off the keypad, by the Qt key their US-layout position gives.
constexpr std::array kMainKeys{
    QtKeyCode{Qt::Key_A, KEY_A},
    QtKeyCode{Qt::Key_B, KEY_B},
    QtKeyCode{Qt::Key_C, KEY_C},
    QtKeyCode{Qt::Key_D, KEY_D},
    QtKeyCode{Qt::Key_E, KEY_E},
    QtKeyCode{Qt::Key_F, KEY_F},
    QtKeyCode{Qt::Key_G, KEY_G},
    QtKeyCode{Qt::Key_H, KEY_H},
    QtKeyCode{Qt::Key_I, KEY_I},
    QtKeyCode{Qt::Key_J, KEY_J},
    QtKeyCode{Qt::Key_K, KEY_K},
    QtKeyCode{Qt::Key_L, KEY_L},
    QtKeyCode{Qt::Key_M, KEY_M},
    QtKeyCode{Qt::Key_N, KEY_N},
    QtKeyCode{Qt::Key_O, KEY_O},
    QtKeyCode{Qt::Key_P, KEY_P},
    QtKeyCode{Qt::Key_Q, KEY_Q},
    QtKeyCode{Qt::Key_R, KEY_R},
    QtKeyCode{Qt::Key_S, KEY_S},
    QtKeyCode{Qt::Key_T, KEY_T},
    QtKeyCode{Qt::Key_U, KEY_U},
    QtKeyCode{Qt::Key_V, KEY_V},
    QtKeyCode{Qt::Key_W, KEY_W},
    QtKeyCode{Qt::Key_X, KEY_X},
    QtKeyCode{Qt::Key_Y, KEY_Y},
    QtKeyCode{Qt::Key_Z, KEY_Z},
    QtKeyCode{Qt::Key_1, KEY_1},
    QtKeyCode{Qt::Key_2, KEY_2},
    QtKeyCode{Qt::Key_3, KEY_3},
    QtKeyCode{Qt::Key_4, KEY_4},
    QtKeyCode{Qt::Key_5, KEY_5},
    QtKeyCode{Qt::Key_6, KEY_6},
    QtKeyCode{Qt::Key_7, KEY_7},
    QtKeyCode{Qt::Key_8, KEY_8},
    QtKeyCode{Qt::Key_9, KEY_9},
    QtKeyCode{Qt::Key_0, KEY_0},
    QtKeyCode{Qt::Key_Return, KEY_ENTER},
    QtKeyCode{Qt::Key_Enter, KEY_ENTER},
    QtKeyCode{Qt::Key_Escape, KEY_ESC},
    QtKeyCode{Qt::Key_Backspace, KEY_BACKSPACE},
    QtKeyCode{Qt::Key_Tab, KEY_TAB},
    QtKeyCode{Qt::Key_Backtab, KEY_TAB},
    QtKeyCode{Qt::Key_Space, KEY_SPACE},
    QtKeyCode{Qt::Key_Minus, KEY_MINUS},
    QtKeyCode{Qt::Key_Equal, KEY_EQUAL},
    QtKeyCode{Qt::Key_BracketLeft, KEY_LEFTBRACE},
    QtKeyCode{Qt::Key_BracketRight, KEY_RIGHTBRACE},
    QtKeyCode{Qt::Key_Backslash, KEY_BACKSLASH},
    QtKeyCode{Qt::Key_Semicolon, KEY_SEMICOLON},
    QtKeyCode{Qt::Key_Apostrophe, KEY_APOSTROPHE},
    QtKeyCode{Qt::Key_QuoteLeft, KEY_GRAVE},
    QtKeyCode{Qt::Key_Comma, KEY_COMMA},
    QtKeyCode{Qt::Key_Period, KEY_DOT},
    QtKeyCode{Qt::Key_Slash, KEY_SLASH},
    QtKeyCode{Qt::Key_CapsLock, KEY_CAPSLOCK},
    QtKeyCode{Qt::Key_F1, KEY_F1},
    QtKeyCode{Qt::Key_F2, KEY_F2},
    QtKeyCode{Qt::Key_F3, KEY_F3},
    QtKeyCode{Qt::Key_F4, KEY_F4},
    QtKeyCode{Qt::Key_F5, KEY_F5},
    QtKeyCode{Qt::Key_F6, KEY_F6},
    QtKeyCode{Qt::Key_F7, KEY_F7},
    QtKeyCode{Qt::Key_F8, KEY_F8},
    QtKeyCode{Qt::Key_F9, KEY_F9},
    QtKeyCode{Qt::Key_F10, KEY_F10},
    QtKeyCode{Qt::Key_F11, KEY_F11},
    QtKeyCode{Qt::Key_F12, KEY_F12},
    QtKeyCode{Qt::Key_Print, KEY_SYSRQ},
    QtKeyCode{Qt::Key_ScrollLock, KEY_SCROLLLOCK},
    QtKeyCode{Qt::Key_Pause, KEY_PAUSE},
    QtKeyCode{Qt::Key_Insert, KEY_INSERT},
    QtKeyCode{Qt::Key_Home, KEY_HOME},
    QtKeyCode{Qt::Key_PageUp, KEY_PAGEUP},
    QtKeyCode{Qt::Key_Delete, KEY_DELETE},
    QtKeyCode{Qt::Key_End, KEY_END},
    QtKeyCode{Qt::Key_PageDown, KEY_PAGEDOWN},
    QtKeyCode{Qt::Key_Right, KEY_RIGHT},
    QtKeyCode{Qt::Key_Left, KEY_LEFT},
    QtKeyCode{Qt::Key_Down, KEY_DOWN},
    QtKeyCode{Qt::Key_Up, KEY_UP},
    QtKeyCode{Qt::Key_NumLock, KEY_NUMLOCK},
    QtKeyCode{Qt::Key_Menu, KEY_COMPOSE},
    QtKeyCode{Qt::Key_Control, KEY_LEFTCTRL},
    QtKeyCode{Qt::Key_Shift, KEY_LEFTSHIFT},
    QtKeyCode{Qt::Key_Alt, KEY_LEFTALT},
    QtKeyCode{Qt::Key_AltGr, KEY_RIGHTALT},
    QtKeyCode{Qt::Key_Meta, KEY_LEFTMETA},
    QtKeyCode{Qt::Key_Super_L, KEY_LEFTMETA},
    QtKeyCode{Qt::Key_Super_R, KEY_RIGHTMETA},
};

// Keys that Qt reports with the keypad modifier.
constexpr std::array kKeypadKeys{
    QtKeyCode{Qt::Key_0, KEY_KP0},         QtKeyCode{Qt::Key_1, KEY_KP1},
    QtKeyCode{Qt::Key_2, KEY_KP2},         QtKeyCode{Qt::Key_3, KEY_KP3},
    QtKeyCode{Qt::Key_4, KEY_KP4},         QtKeyCode{Qt::Key_5, KEY_KP5},
    QtKeyCode{Qt::Key_6, KEY_KP6},         QtKeyCode{Qt::Key_7, KEY_KP7},
    QtKeyCode{Qt::Key_8, KEY_KP8},         QtKeyCode{Qt::Key_9, KEY_KP9},
    QtKeyCode{Qt::Key_Slash, KEY_KPSLASH}, QtKeyCode{Qt::Key_Asterisk, KEY_KPASTERISK},
    QtKeyCode{Qt::Key_Minus, KEY_KPMINUS}, QtKeyCode{Qt::Key_Plus, KEY_KPPLUS},
    QtKeyCode{Qt::Key_Enter, KEY_KPENTER}, QtKeyCode{Qt::Key_Period, KEY_KPDOT},
};

// Linear search where the first matching row wins. Several Qt keys share a code (Return and Enter
// give KEY_ENTER, Tab and Backtab give KEY_TAB, Meta and Super_L give KEY_LEFTMETA), so different
// Qt keys can produce the same name.
template <std::size_t N>
int lookUp(const std::array<QtKeyCode, N>& table, int qtKey) {
    for (const QtKeyCode& entry : table)
        if (entry.qtKey == qtKey) return entry.evdev;
    return 0;
}

bool isKeyEvent(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

}  // namespace

int evdevCodeOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    // With the keypad modifier the keypad table is tried first: Key_5 gives KEY_KP5 there and
    // KEY_5 without the modifier. A key not in the keypad table, such as Key_Home, falls through
    // to the main table.
    if (modifiers.testFlag(Qt::KeypadModifier))
        if (const int code = lookUp(kKeypadKeys, qtKey)) return code;
    return lookUp(kMainKeys, qtKey);
}

std::string keyNameOfEvent(const QKeyEvent& event, const KeyNaming& naming) {
    // The native scan code comes first; the Qt key and its modifiers are only used when that
    // conversion gives 0.
    const int evdev = evdevCodeOfXkbKeycode(static_cast<int>(event.nativeScanCode()));
    if (evdev != 0) return naming.nameOfScanCode(evdev);
    // A key found in neither table reaches nameOfScanCode as 0.
    return naming.nameOfScanCode(evdevCodeOfQtKey(event.key(), event.modifiers()));
}

KeyCapture::KeyCapture(const KeyNaming& naming, DropRule drop, QObject* parent)
    : QObject(parent), m_naming(naming), m_drop(std::move(drop)) {
    // An application event filter sees each event before the object it is sent to, so keys are
    // captured whichever control has the focus.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyCapture::~KeyCapture() {
    // At shutdown the application object may already be gone, so the filter is removed only when
    // one still exists.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    // Events other than key presses and releases pass on untouched.
    if (!isKeyEvent(event)) return QObject::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // A key the gate refuses is not named, yet the drop rule still decides whether it stops here.
    if (m_gate && !m_gate(key)) return m_drop && m_drop(key);
    // A key event passes the window and then each widget it propagates to;
    // naming it again each time gives the same name.
    emit captured(QString::fromStdString(keyNameOfEvent(key, m_naming)));
    // Returning true stops the event; with no drop rule every key event goes on to its receiver
    // after being named.
    return m_drop && m_drop(key);
}

}  // namespace qx17
