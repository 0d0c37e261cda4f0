#include "macros/KeyRepeatPairing.h"

#include <utility>

namespace qx17 {

std::vector<KeyStroke> KeyRepeatPairing::press(KeyStroke stroke) {
    m_lastRelease.reset();
    std::vector<KeyStroke> out;
    if (m_waiting && m_waiting->sameKey(stroke) && m_waiting->timestamp == stroke.timestamp) {
        // The pair of a held key: neither is a keystroke of the user's.
        m_waiting.reset();
        stroke.autoRepeat = true;
    }
    if (auto earlier = takeWaiting()) out.push_back(*earlier);
    out.push_back(stroke);
    return out;
}

KeyRepeatPairing::Released KeyRepeatPairing::release(const KeyStroke& stroke) {
    // One release travels on to the focus widget and its parents: it is one keystroke.
    if (m_lastRelease && m_lastRelease->sameEvent(stroke)) return {};
    m_lastRelease = stroke;
    Released out;
    if (auto earlier = takeWaiting()) out.record.push_back(*earlier);
    if (stroke.timestamp == 0) {  // synthetic: no pairing to wait for
        out.record.push_back(stroke);
    } else {
        m_waiting = stroke;
        out.startWait = true;
    }
    return out;
}

std::optional<KeyStroke> KeyRepeatPairing::takeWaiting() { return std::exchange(m_waiting, std::nullopt); }

void KeyRepeatPairing::reset() {
    m_waiting.reset();
    m_lastRelease.reset();
}

}  // namespace qx17
