#pragma once
// Sees every key press and release of the program while it lives
// (auto-repeats included), names the physical key and lets the event go on.
// The single-key and combo-key dialogs use it to learn which key the user
// pressed: the name of the last key event counts, so releasing Shift after
// "A" leaves "Shift".

#include "buttons/KeyNaming.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QKeyEvent;

namespace qx17 {

// The name of the key of a key event. The physical key comes from the native
// scan code (an XKB keycode, evdev code + 8, on X11 and Wayland), so the name
// is that of the US layout whatever layout is active; where a platform gives
// no scan code, the Qt key stands in for it (left and right keys then
// cannot be told apart).
std::string keyNameOfEvent(const QKeyEvent& event, const KeyNaming& naming);

// The evdev code for a Qt key where the platform gave no scan code; 0 when unknown.
int evdevCodeOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

class KeyCapture final : public QObject {
    Q_OBJECT
public:
    // `drop` decides after naming whether the event is kept from its widget.
    using DropRule = std::function<bool(const QKeyEvent&)>;

    // Decides whether a key event names a key at all (every one when unset).
    using Gate = std::function<bool(const QKeyEvent&)>;

    explicit KeyCapture(const KeyNaming& naming, DropRule drop = {}, QObject* parent = nullptr);
    ~KeyCapture() override;

    void setGate(Gate gate) { m_gate = std::move(gate); }

signals:
    // Emitted for every key press and release, before the event reaches its widget.
    void captured(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const KeyNaming& m_naming;
    DropRule m_drop;
    Gate m_gate;
};

}  // namespace qx17
