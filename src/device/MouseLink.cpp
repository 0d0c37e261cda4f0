#include "device/MouseLink.h"

#include "device/CommandFrame.h"
#include "device/EventReader.h"
#include "device/MouseDiscovery.h"
#include "device/NoticeHandoff.h"
#include "device/Protocol.h"

#include <algorithm>

namespace qx17 {

namespace {
constexpr std::uint8_t kOption2Bit6 = 0x40;
}

MouseLink::MouseLink(HidEnumerator& enumerator, Sleeper& sleeper, MouseLinkListener& listener, DebugLog& log)
    : m_enumerator(enumerator),
      m_sleeper(sleeper),
      m_listener(listener),
      m_log(log),
      m_protocol(std::make_unique<Protocol>(sleeper, log)),
      m_handoff(std::make_unique<NoticeHandoff>([this] { m_listener.noticePending(); })) {}

MouseLink::~MouseLink() { shutdown(); }

void MouseLink::start() {
    const Outcome outcome = discoverAndProbe();
    if (outcome == Outcome::NotFound) {
        tellAbsent(false);
    } else {
        m_shown = outcome == Outcome::Present ? Shown::Detected : Shown::NotDetected;
        m_listener.deviceNotice({outcome == Outcome::Present ? kNoticeMouseDetected : kNoticeMouseNotDetected, 0});
    }
    if (present()) startEventReader();
}

void MouseLink::handleHotplug(const std::vector<HotplugEvent>& events) {
    if (events.empty()) return;
    const bool arrival = std::any_of(events.begin(), events.end(),
                                     [](const HotplugEvent& e) { return e.action == HotplugAction::Arrival; });
    // Each node of the mouse arrives with a notice of its own, and udev may
    // repeat one. When the mouse is already open through the nodes named, a
    // new discovery would only close and reopen them, and a switch pressed on
    // the mouse in between would be lost with the closed event node.
    if (present() && std::all_of(events.begin(), events.end(), [this](const HotplugEvent& e) {
            return e.action == HotplugAction::Arrival && holdsNode(e.path);
        }))
        return;
    const Outcome outcome = discoverAndProbe();
    if (outcome == Outcome::NotFound) {
        tellAbsent(true);
        return;
    }
    if (outcome == Outcome::Absent) {
        // Found, but it did not answer the probe as a supported mouse: the
        // probe's own notice, and absent from now on.
        if (m_shown != Shown::NotDetected) m_listener.deviceNotice({kNoticeMouseNotDetected, 0});
        m_shown = Shown::NotDetected;
        return;
    }
    if (m_shown != Shown::Detected) m_listener.deviceNotice({kNoticeMouseDetected, 0});
    m_shown = Shown::Detected;
    if (arrival) sensorExchange(true);
    startEventReader();
}

bool MouseLink::exchangeSensor() {
    if (!present()) return false;
    sensorExchange(false);
    return true;
}

void MouseLink::deliverPendingNotices() {
    m_handoff->deliverPending([this](const DeviceNotice& notice) { m_listener.deviceNotice(notice); });
}

void MouseLink::shutdown() {
    stopEventReader();
    closeChannels();
    m_present = false;
    m_status.present = false;
}

LinkStatus MouseLink::status() const {
    LinkStatus status = m_status;
    status.present = present();
    status.sensorType = sensorType();
    status.scrambled = m_protocol->scrambled();
    return status;
}

void MouseLink::setProtocolObserver(ProtocolObserver* observer) { m_protocol->setObserver(observer); }

void MouseLink::setWaitingNotice(std::function<void()> notice) { m_protocol->setWaitingNotice(std::move(notice)); }

Protocol* MouseLink::protocol() { return present() ? m_protocol.get() : nullptr; }

MouseLink::Outcome MouseLink::discoverAndProbe() {
    // The handles of an earlier discovery are closed before new ones are
    // opened: after a replug they name nodes that are gone.
    stopEventReader();
    closeChannels();
    m_present = false;
    m_status = LinkStatus{};

    DiscoveryResult found = discoverMouse(m_enumerator, m_log);
    m_status.configCollection = found.configCollection;
    m_status.eventCollection = found.eventCollection;
    m_status.problem = found.failure;
    if (!found.found) return Outcome::NotFound;

    m_configChannel = std::move(found.configChannel);
    m_eventChannel = std::move(found.eventChannel);
    if (auto opened = m_protocol->open(*m_configChannel); !opened) {
        m_log.tracef("Discovery: %s\n", opened.error().message.c_str());
        m_status.problem = opened.error();
        closeChannels();
        return Outcome::NotFound;
    }
    const ProbeResult probe = m_protocol->probe();
    if (!probe.present && m_configChannel->gone()) {
        // The mouse left while it was being asked: it is not there, rather
        // than there and unsupported.
        m_log.write("Discovery: the mouse left during the probe.\n");
        closeChannels();
        m_status = LinkStatus{};
        return Outcome::NotFound;
    }
    m_present = probe.present;
    m_status.present = probe.present;
    m_status.scrambled = probe.scrambled;
    return probe.present ? Outcome::Present : Outcome::Absent;
}

void MouseLink::tellAbsent(bool hide) {
    m_present = false;
    const bool unusable = m_status.problem.has_value();
    const Shown now = unusable ? Shown::Problem : Shown::NotDetected;
    if (m_shown != now || !hide) {
        if (unusable) {
            m_listener.linkProblem(Message{m_status.problem->message, "Warning", MessageKind::Warning});
        } else {
            m_listener.deviceNotice({kNoticeMouseNotDetected, 0});
        }
    }
    if (hide && m_shown == Shown::Detected) m_listener.hideRequested();
    m_shown = now;
}

std::optional<std::array<std::uint8_t, 4>> MouseLink::readSensor() {
    if (!present()) return std::nullopt;
    return getSensor();
}

std::optional<std::array<std::uint8_t, 4>> MouseLink::getSensor() {
    CommandFrame frame = commands::getSensor();
    const bool answered = m_protocol->sendCommand(frame);
    m_log.tracef("Sensor Type:%02x\n,,Rate:%02x\n,Option1:%02x\n,Option2:%02x\n", frame[1], frame[2], frame[3],
                 frame[4]);
    if (!answered) {
        m_log.write("GetSensor got no reply; the sensor type stays as it was.\n");
        return std::nullopt;
    }
    m_sensorBytes = {frame[1], frame[2], frame[3], frame[4]};
    m_sensorType = frame[1];
    return m_sensorBytes;
}

void MouseLink::sensorExchange(bool setOption2Bit6) {
    // Without a reply the frame holds zeros; writing those back would wipe
    // the mouse's sensor settings, so then nothing is sent.
    auto sensor = getSensor();
    if (!sensor) return;
    if (setOption2Bit6) (*sensor)[3] |= kOption2Bit6;
    CommandFrame set = commands::setSensor(*sensor);
    m_protocol->sendCommand(set);
}

void MouseLink::startEventReader() {
    if (m_reader || !m_eventChannel || !present()) return;
    m_handoff->reopen();
    m_reader = std::make_unique<EventReader>(
        *m_eventChannel, [this](const DeviceNotice& notice) { return m_handoff->handOver(notice); }, m_log);
    if (auto started = m_reader->start(); !started) {
        m_log.tracef("%s\n", started.error().message.c_str());
        m_reader.reset();
    }
}

void MouseLink::stopEventReader() {
    if (!m_reader) return;
    m_handoff->cancel();
    m_reader->stop();
    m_reader.reset();
}

bool MouseLink::holdsNode(const std::string& path) const {
    const auto named = [&](const std::optional<HidCollectionInfo>& collection) {
        return collection && collection->path == path;
    };
    return !path.empty() && ((m_configChannel && named(m_status.configCollection)) ||
                             (m_eventChannel && named(m_status.eventCollection)));
}

void MouseLink::closeChannels() {
    m_protocol->close();
    m_eventChannel.reset();
    m_configChannel.reset();
}

}  // namespace qx17
