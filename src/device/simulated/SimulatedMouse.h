#pragma once
// The mouse's firmware side, simulated: answers the command frames over a
// HidChannel the way the protocol expects, keeps the mouse's memory, records
// the traffic and can misbehave on request. Used by tests, benchmarks and
// `qx17ctl --simulate`.
//
// This class is the configuration collection (configChannel()) and holds the
// plug state; SimulatedDevice adds the event collection, event reports, the
// report descriptors and plug and unplug notices around it.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "device/CommandFrame.h"
#include "device/HidChannel.h"
#include "device/Scrambler.h"

namespace qx17 {

// Everything the mouse keeps that the protocol can read or write.
struct MouseMemory {
    std::uint8_t reportRateCode = 0;
    std::array<std::uint8_t, 4> sensor{};       // type, rate, option 1, option 2
    std::array<std::uint8_t, 3> lightEffect{};  // effect, option 1, option 2
    std::array<std::array<std::uint8_t, 3>, 2> lightParams{};
    std::array<std::array<std::uint8_t, 24>, 2> dpiBlocks{};
    std::uint8_t dpiStageCount = 0;
    std::array<std::uint8_t, 8> dpiStages{};
    std::array<std::array<std::uint8_t, 64>, 4> keyMatrices{};  // index 0 = matrix 1
    std::array<std::array<std::uint8_t, 128>, 12> macros{};     // index 0 = macro 1

    bool operator==(const MouseMemory&) const = default;
};

// How the simulated firmware treats command frames.
enum class ProbeAnswer {
    Scrambled,  // the supported firmware: only scrambled frames are understood
    PlainOnly,  // an unsupported firmware that only understands plain frames
    Silent,     // never answers anything
};

struct SimulatedMouseOptions {
    ProbeAnswer answer = ProbeAnswer::Scrambled;
    std::uint8_t sensorType = 0;
    ReportLengths lengths{9, 33, 33};  // report ID included
    ScrambleKey key = defaultScrambleKey();
    ScrambleTable table = kScrambleTable;
};

// One call on a channel as the host made it, with the report bytes as they
// crossed the wire (report ID first).
struct WireExchange {
    enum class Kind { SetFeature, GetFeature, WriteOutput, ReadInput };
    Kind kind;
    std::vector<std::uint8_t> report;
    bool ok = false;
};

// Replaces the header of a reply: the next reply to `command` (asked for
// index `requestIndex`) names `index` and/or `length` instead of the true
// ones. The firmware then sends as many input reports as the false length
// announces, filled from the block that was asked for.
struct BadReplyHeader {
    CommandCode command = CommandCode::ReadMacro;
    std::uint8_t requestIndex = 1;
    std::optional<std::uint8_t> index;
    std::optional<std::uint8_t> length;
    // The header changes on its way to the host only: the mouse still sends
    // the chunks of the true reply.
    bool onTheWireOnly = false;
};

class SimulatedMouse {
public:
    explicit SimulatedMouse(SimulatedMouseOptions options = {});
    ~SimulatedMouse();
    SimulatedMouse(const SimulatedMouse&) = delete;
    SimulatedMouse& operator=(const SimulatedMouse&) = delete;

    // The configuration collection (vendor page 0xFF00).
    HidChannel& configChannel();

    // A plausible state for a mouse fresh from the factory with the given
    // sensor.
    static MouseMemory factoryMemory(std::uint8_t sensorType);

    MouseMemory& memory() { return m_memory; }
    const MouseMemory& memory() const { return m_memory; }
    void setSensorType(std::uint8_t type) { m_memory.sensor[0] = type; }

    // Every channel call so far, in order.
    const std::vector<WireExchange>& traffic() const { return m_traffic; }
    void clearTraffic() { m_traffic.clear(); }

    // Faults.
    void unplug() { setPlugged(false); }
    void plug() {
        m_pendingReply.reset();
        m_pendingWrite.reset();
        m_inputQueue.clear();
        setPlugged(true);
    }
    bool plugged() const { return m_plugged; }
    // Counting from now, the mouse goes away after `exchanges` more channel calls.
    void unplugAfter(int exchanges) { m_exchangesLeft = exchanges; }
    // Counting from now, the channel call after `exchanges` more is damaged
    // on the wire: the report it carries (a command frame or chunk to the
    // firmware, a reply frame or chunk to the host) has its data bytes
    // changed. The report ID and the call's outcome stay as they were.
    void damageAfter(int exchanges) { m_damageIn = exchanges; }
    void spoilReplyHeader(const BadReplyHeader& fault) { m_badHeaders.push_back(fault); }
    // Every input report delivers only its first `bytes` bytes (report ID
    // included); 0 switches short reads off.
    void shortenInputReports(int bytes) { m_shortInputBytes = bytes; }

    // Told of every change of the plug state (unplugAfter included), on the
    // thread that made it.
    void setPlugObserver(std::function<void(bool plugged)> observer) { m_plugObserver = std::move(observer); }

private:
    class ConfigChannel;
    friend class ConfigChannel;

    using Chunk = std::array<std::uint8_t, kChunkSize>;
    struct PendingWrite {
        CommandCode command;
        std::uint8_t index = 0;
        std::size_t length = 0;
        std::size_t chunksLeft = 0;
        std::vector<std::uint8_t> data;
    };

    bool beginExchange();  // false once unplugged (counts down unplugAfter and damageAfter)
    static void damage(std::span<std::uint8_t> report);
    void setPlugged(bool plugged) {
        if (plugged == m_plugged) return;
        m_plugged = plugged;
        if (m_plugObserver) m_plugObserver(plugged);
    }
    void record(WireExchange::Kind kind, std::span<const std::uint8_t> report, bool ok);

    bool onSetFeature(std::span<const std::uint8_t> report);
    bool onGetFeature(std::span<std::uint8_t> report);
    bool onWriteOutput(std::span<const std::uint8_t> report);
    int onReadInput(std::span<std::uint8_t> report);

    void handleFrame(const CommandFrame& frame);
    void reply(CommandFrame frame);
    void replyWithData(CommandFrame header, std::span<const std::uint8_t> data);
    void finishWrite(const PendingWrite& write);

    SimulatedMouseOptions m_options;
    MouseMemory m_memory;
    std::unique_ptr<ConfigChannel> m_configChannel;
    std::vector<WireExchange> m_traffic;
    bool m_plugged = true;
    std::function<void(bool)> m_plugObserver;
    int m_exchangesLeft = -1;
    int m_shortInputBytes = 0;
    int m_damageIn = -1;
    bool m_damageNow = false;  // the current call is the one damageAfter named
    std::vector<BadReplyHeader> m_badHeaders;

    std::optional<std::array<std::uint8_t, kFrameSize>> m_pendingReply;  // wire bytes
    std::deque<Chunk> m_inputQueue;
    std::optional<PendingWrite> m_pendingWrite;
};

}  // namespace qx17
