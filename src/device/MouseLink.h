#pragma once
// The link to the mouse: finding and opening its two collections, the probe,
// the presence flag and the sensor type, plug and unplug handling, and the
// event reader that turns switches made on the mouse into notices.
//
// Threads: every method runs on the user-interface thread except present()
// and sensorType(), which any thread may call. The event reader runs on a
// thread of its own and never calls the listener's notice methods itself: it
// hands each notice over and waits until the user-interface thread has
// delivered it (noticePending() → deliverPendingNotices()). A plain blocking
// queued call from the reader thread would deadlock when the user-interface
// thread stops the reader at the same moment; the hand-over cannot, because
// stopping releases a waiting reader.

#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "common/Result.h"
#include "common/Sleeper.h"
#include "device/DeviceNotice.h"
#include "device/HidEnumerator.h"
#include "device/HotplugMonitor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qx17 {

class EventReader;
class NoticeHandoff;
class Protocol;
class ProtocolObserver;

class MouseLinkListener {
public:
    virtual ~MouseLinkListener() = default;

    // User-interface thread: a notice to show as a balloon (14 detected, 15
    // not detected, and the switches 5, 7, 8, 9 made on the mouse). Turn it
    // into text with noticeBalloon() (device/Notice.h).
    virtual void deviceNotice(const DeviceNotice& notice) = 0;

    // User-interface thread: the mouse was lost; the main window hides.
    virtual void hideRequested() = 0;

    // User-interface thread: the mouse is plugged in but cannot be used, for
    // example because its hidraw nodes may not be opened. The message says
    // what is wrong and how to fix it; it comes instead of notice 15.
    virtual void linkProblem(const Message& message) = 0;

    // Event reader thread: a notice waits. Arrange for deliverPendingNotices()
    // to run on the user-interface thread soon (a queued call, or a write to
    // a pipe the main loop polls). Must not block and must not call into the
    // MouseLink.
    virtual void noticePending() = 0;
};

// What the latest discovery found, for display (qx17ctl detect, debug log).
struct LinkStatus {
    bool present = false;
    bool scrambled = false;
    int sensorType = 0;
    std::optional<HidCollectionInfo> configCollection;
    std::optional<HidCollectionInfo> eventCollection;
    // Why a mouse that is plugged in is not usable (permission, bad reply).
    std::optional<Error> problem;
};

class MouseLink {
public:
    MouseLink(HidEnumerator& enumerator, Sleeper& sleeper, MouseLinkListener& listener, DebugLog& log = nullDebugLog());
    ~MouseLink();
    MouseLink(const MouseLink&) = delete;
    MouseLink& operator=(const MouseLink&) = delete;

    // Window initialisation: discover and probe. Sends notice 14 or 15 (or a
    // link problem) and never asks to hide. The event reader runs while the
    // mouse is present.
    void start();

    // Plug and unplug notices of our mouse (HotplugMonitor::takeEvents()).
    // One batch is handled as one change: arrival → discover, probe, sensor
    // exchange with bit 6 of option 2 set, event reader; removal → discover
    // and probe again, or the not-detected handling (notice 15, hide, absent).
    void handleHotplug(const std::vector<HotplugEvent>& events);

    // The Basic page's first showing: GetSensor, remember the sensor type,
    // send the four bytes back with SetSensor. False when no mouse is present.
    bool exchangeSensor();

    // GetSensor alone, for display: remembers the sensor type and returns the
    // four bytes; nothing when no mouse is present or it did not answer.
    std::optional<std::array<std::uint8_t, 4>> readSensor();

    // Runs on the user-interface thread after noticePending(): delivers the
    // waiting notice to the listener and releases the event reader.
    void deliverPendingNotices();

    // Program end: stops the event reader and closes both collections.
    void shutdown();

    // Any thread.
    bool present() const { return m_present.load(); }
    int sensorType() const { return m_sensorType.load(); }

    LinkStatus status() const;

    // The protocol over the configuration collection for the download; null
    // while no mouse is present.
    Protocol* protocol();

    // Sees every exchange from the next probe on (printed traces).
    void setProtocolObserver(ProtocolObserver* observer);
    // Told when an exchange waits because another program holds the mouse.
    void setWaitingNotice(std::function<void()> notice);

    // The four sensor bytes of the latest GetSensor reply.
    std::array<std::uint8_t, 4> sensorBytes() const { return m_sensorBytes; }

private:
    // What the user was last told, so that the several nodes of one mouse
    // coming or going one by one give one notice, not one each.
    enum class Shown { Nothing, Detected, NotDetected, Problem };
    enum class Outcome { NotFound, Absent, Present };

    Outcome discoverAndProbe();
    void tellAbsent(bool hide);
    void sensorExchange(bool setOption2Bit6);
    std::optional<std::array<std::uint8_t, 4>> getSensor();
    void startEventReader();
    void stopEventReader();
    // True when `path` names a node this link holds open.
    bool holdsNode(const std::string& path) const;
    void closeChannels();

    HidEnumerator& m_enumerator;
    Sleeper& m_sleeper;
    MouseLinkListener& m_listener;
    DebugLog& m_log;

    std::unique_ptr<Protocol> m_protocol;
    std::unique_ptr<HidChannel> m_configChannel;
    std::unique_ptr<HidChannel> m_eventChannel;
    std::unique_ptr<NoticeHandoff> m_handoff;
    std::unique_ptr<EventReader> m_reader;
    LinkStatus m_status;
    Shown m_shown = Shown::Nothing;
    std::array<std::uint8_t, 4> m_sensorBytes{};

    std::atomic<bool> m_present{false};
    std::atomic<int> m_sensorType{0};
};

}  // namespace qx17
