#pragma once
// Tells the keystrokes of a user apart from those an X server makes up while
// a key is held. Such a server reports each repetition as a release and a
// press with the same time, not always marked as a repeat; the release is
// therefore held back a moment (the caller's timer, kWaitMs) to see whether
// that press follows. A release that reaches several receivers of the window
// is taken once. Toolkit-free: the macro section feeds it the key events it
// receives while recording and records what comes out, in order.

#include <cstdint>
#include <optional>
#include <vector>

namespace qx17 {

struct KeyStroke {
    int key = 0;
    std::uint32_t scanCode = 0;
    std::uint64_t timestamp = 0;  // 0 for synthetic events
    bool release = false;
    bool autoRepeat = false;
    bool sameKey(const KeyStroke& other) const { return key == other.key && scanCode == other.scanCode; }
    bool sameEvent(const KeyStroke& other) const {
        return sameKey(other) && timestamp == other.timestamp && release == other.release;
    }
};

class KeyRepeatPairing {
public:
    // How long a release waits for the press a key repeat sends with it.
    static constexpr int kWaitMs = 20;

    // A press: a release still waiting comes out first unless the press is
    // its pair (then both are the key repeat's: the press comes out marked as
    // a repeat, the release not at all).
    std::vector<KeyStroke> press(KeyStroke stroke);
    // A release: a release still waiting comes out; this one either comes
    // out at once (synthetic) or waits (startWait: the caller starts its
    // timer anew). A release already taken is ignored (the timer runs on).
    struct Released {
        std::vector<KeyStroke> record;
        bool startWait = false;
    };
    Released release(const KeyStroke& stroke);
    // The wait is over (or recording stops): the waiting release, if any.
    std::optional<KeyStroke> takeWaiting();
    bool waiting() const { return m_waiting.has_value(); }
    // A new recording: nothing waits and nothing has been taken.
    void reset();
    // Leaving the page: a waiting release is dropped.
    void dropWaiting() { m_waiting.reset(); }

private:
    // The last release taken, so a release that travels on to further
    // receivers of the window is taken once; any press clears it.
    std::optional<KeyStroke> m_lastRelease;
    // A release waiting to see whether a repeat press follows it at once.
    std::optional<KeyStroke> m_waiting;
};

}  // namespace qx17
