/*
 * Simulates the mouse firmware behind the configuration channel. ConfigChannel forwards each HID
 * call to an on* handler, which runs beginExchange to count down faults and check the plug state,
 * records the exchange, and then acts. A set-feature frame is unscrambled as the options say,
 * checked, and passed to handleFrame. handleFrame either updates memory, starts a PendingWrite
 * that onWriteOutput fills chunk by chunk until finishWrite stores it, or prepares a reply.
 * Replies wait in m_pendingReply for the next get-feature, and bulk data waits as chunks in
 * m_inputQueue for onReadInput.
 */
#include "device/simulated/SimulatedMouse.h"

#include <algorithm>
#include <cstring>

#include "device/DpiTable.h"

namespace qx17 {

// Holds only a reference to the mouse, so it must not outlive the SimulatedMouse that owns it
// through m_configChannel.
class SimulatedMouse::ConfigChannel final : public HidChannel {
public:
    explicit ConfigChannel(SimulatedMouse& mouse) : m_mouse(mouse) {}
    ReportLengths lengths() const override { return m_mouse.m_options.lengths; }
    bool setFeature(std::span<const std::uint8_t> report) override { return m_mouse.onSetFeature(report); }
    bool getFeature(std::span<std::uint8_t> report) override { return m_mouse.onGetFeature(report); }
    bool writeOutput(std::span<const std::uint8_t> report) override { return m_mouse.onWriteOutput(report); }
    // The timeout is ignored: the simulated firmware answers at once or not at all.
    int readInput(std::span<std::uint8_t> report, int) override { return m_mouse.onReadInput(report); }

private:
    SimulatedMouse& m_mouse;
};

SimulatedMouse::SimulatedMouse(SimulatedMouseOptions options)
    : m_options(options),
      m_memory(factoryMemory(options.sensorType)),
      m_configChannel(std::make_unique<ConfigChannel>(*this)) {}

SimulatedMouse::~SimulatedMouse() = default;

HidChannel& SimulatedMouse::configChannel() { return *m_configChannel; }

// Only matrix indices 0 and 2 get button codes. The other two matrices, all macros and block 1
// after its twelve colour bytes stay zero, and stages 5 to 8 are marked unused.
MouseMemory SimulatedMouse::factoryMemory(std::uint8_t sensorType) {
    MouseMemory m;
    m.reportRateCode = 1;  // 1000 Hz
    m.sensor = {sensorType, 0x01, 0x00, 0x00};
    m.lightEffect = {0x01, 0x03, 0x02};
    m.lightParams = {{{0x01, 0x00, 0x00}, {0x04, 0x80, 0x02}}};
    // Block 0 holds the sensor's tuning, which the host never changes.
    for (std::size_t i = 0; i < 12; ++i) m.dpiBlocks[0][i] = static_cast<std::uint8_t>(0x05 + 3 * i);
    // Block 1 starts with the four stage colours: red, green, blue, yellow.
    const std::uint8_t colours[12] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    std::copy(std::begin(colours), std::end(colours), m.dpiBlocks[1].begin());
    m.dpiStageCount = 4;
    const std::uint8_t levels[4] = {1, 3, 5, 7};
    for (std::size_t s = 0; s < 4; ++s) m.dpiStages[s] = dpiStageByte(sensorType, levels[s], true);
    for (std::size_t s = 4; s < 8; ++s) m.dpiStages[s] = kDpiStageUnused;
    // Left, right, middle, back, forward, DPI +, DPI -, off; entries 14 and 15
    // are fixed. Matrices 1 and 3 are the two button layouts.
    const std::uint8_t codes[16][4] = {{0x01, 0, 0xF0, 0}, {0x01, 0, 0xF1, 0}, {0x01, 0, 0xF2, 0}, {0x01, 0, 0xF3, 0},
                                       {0x01, 0, 0xF4, 0}, {0x07, 0, 0x01, 0}, {0x07, 0, 0x02, 0}, {0, 0, 0, 0},
                                       {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0},
                                       {0, 0, 0, 0},       {0, 0, 0, 0},       {0x01, 0, 0xF7, 0}, {0x01, 0, 0xF8, 0}};
    for (std::size_t matrix : {std::size_t{0}, std::size_t{2}})
        for (std::size_t e = 0; e < 16; ++e) std::memcpy(m.keyMatrices[matrix].data() + 4 * e, codes[e], 4);
    return m;
}

// Runs first in every channel call. m_damageIn counts down to 0 for the call to damage and then
// rests at -1, and m_exchangesLeft does the same for unplugging. Example: unplugAfter(2) lets two
// more calls through; the third finds the count at 0, unplugs and fails.
bool SimulatedMouse::beginExchange() {
    m_damageNow = m_damageIn == 0;
    if (m_damageIn >= 0) --m_damageIn;
    if (m_exchangesLeft == 0) {
        m_exchangesLeft = -1;
        setPlugged(false);
    }
    if (m_exchangesLeft > 0) --m_exchangesLeft;
    return m_plugged;
}

// Starts at index 1 so the report ID survives; every data byte is changed by a position-dependent
// mask, and the length stays the same.
void SimulatedMouse::damage(std::span<std::uint8_t> report) {
    for (std::size_t i = 1; i < report.size(); ++i) report[i] = static_cast<std::uint8_t>(report[i] ^ (0xA5 + 7 * i));
}

void SimulatedMouse::record(WireExchange::Kind kind, std::span<const std::uint8_t> report, bool ok) {
    m_traffic.push_back({kind, std::vector<std::uint8_t>(report.begin(), report.end()), ok});
}

bool SimulatedMouse::onSetFeature(std::span<const std::uint8_t> sent) {
    // The frame is copied so that damage hits what the firmware receives and what is recorded, not
    // the caller's buffer; ok is decided before damage, so damage never changes the outcome.
    std::vector<std::uint8_t> received(sent.begin(), sent.end());
    const bool ok = beginExchange() && received.size() >= 1 + kFrameSize;
    if (m_damageNow) damage(received);
    const std::span<const std::uint8_t> report(received);
    record(WireExchange::Kind::SetFeature, report, ok);
    if (!ok) return false;

    // A new command cancels whatever the previous one left unfinished. Input
    // reports already sent stay queued on the host's side, as on real hardware.
    m_pendingReply.reset();
    m_pendingWrite.reset();

    CommandFrame frame;
    std::copy(report.begin() + 1, report.begin() + 1 + kFrameSize, frame.bytes.begin());
    switch (m_options.answer) {
        // Silent accepts the write but neither parses nor answers, so the host's next get-feature
        // reads zeros.
        case ProbeAnswer::Silent: return true;
        case ProbeAnswer::Scrambled: unscramble(frame.bytes, m_options.key, m_options.table); break;
        case ProbeAnswer::PlainOnly: break;
    }
    // Frames that do not add up are noise to the firmware.
    if (frame.checksumValid()) handleFrame(frame);
    return true;
}

// Each successful get-feature consumes the pending reply. It is copied after the report ID and
// then cleared, so a second read returns zeros. A buffer too short for a frame gets zeros and
// still loses the reply.
bool SimulatedMouse::onGetFeature(std::span<std::uint8_t> report) {
    const bool ok = beginExchange();
    if (ok) {
        std::fill(report.begin() + 1, report.end(), 0);
        if (m_pendingReply && report.size() >= 1 + kFrameSize)
            std::copy(m_pendingReply->begin(), m_pendingReply->end(), report.begin() + 1);
        m_pendingReply.reset();
        // Damage comes after the copy, so it hits the reply on its way to the host.
        if (m_damageNow) damage(report);
    }
    record(WireExchange::Kind::GetFeature, report, ok);
    return ok;
}

bool SimulatedMouse::onWriteOutput(std::span<const std::uint8_t> sent) {
    std::vector<std::uint8_t> received(sent.begin(), sent.end());
    const bool ok = beginExchange();
    if (m_damageNow) damage(received);
    const std::span<const std::uint8_t> report(received);
    record(WireExchange::Kind::WriteOutput, report, ok);
    if (!ok) return false;
    if (!m_pendingWrite) return true;  // data nobody asked for is dropped
    auto& write = *m_pendingWrite;
    // Each output report adds exactly kChunkSize bytes to the write. Example: a report carrying 19
    // data bytes adds those 19 and then kChunkSize − 19 zeros.
    const std::size_t n = std::min(kChunkSize, !report.empty() ? report.size() - 1 : 0);
    write.data.insert(write.data.end(), report.begin() + 1, report.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    write.data.resize(write.data.size() + (kChunkSize - n), 0);
    if (--write.chunksLeft == 0) {
        const PendingWrite done = std::move(write);
        m_pendingWrite.reset();
        finishWrite(done);
    }
    return true;
}

// Reads never block. An empty queue returns 0 at once, which the host sees like a timed-out read,
// and an unplugged mouse returns -1.
int SimulatedMouse::onReadInput(std::span<std::uint8_t> report) {
    if (!beginExchange()) {
        record(WireExchange::Kind::ReadInput, {}, false);
        return -1;
    }
    if (m_inputQueue.empty()) {
        // Nothing to send: the host's read times out.
        record(WireExchange::Kind::ReadInput, {}, true);
        return 0;
    }
    // A full report is report ID 0, the chunk, then zero padding.
    std::vector<std::uint8_t> full(m_options.lengths.input, 0);
    const Chunk chunk = m_inputQueue.front();
    m_inputQueue.pop_front();
    // The chunk is cut when the input report is shorter than the report ID plus kChunkSize.
    std::copy_n(chunk.begin(), std::min(kChunkSize, !full.empty() ? full.size() - 1 : 0), full.begin() + 1);
    std::size_t n = std::min(full.size(), report.size());
    // A shortened read loses the rest of the chunk, because the chunk has already left the queue.
    if (m_shortInputBytes > 0) n = std::min(n, static_cast<std::size_t>(m_shortInputBytes));
    if (m_damageNow) damage(full);
    std::copy_n(full.begin(), n, report.begin());
    // Only the n bytes actually delivered go into the traffic log.
    record(WireExchange::Kind::ReadInput, report.first(n), true);
    return static_cast<int>(n);
}

// The checksum is set on the plain frame before scrambling, so the host must unscramble before
// checking it. Any reply not yet read is replaced.
void SimulatedMouse::reply(CommandFrame frame) {
    frame.setChecksum();
    if (m_options.answer == ProbeAnswer::Scrambled) scramble(frame.bytes, m_options.key, m_options.table);
    m_pendingReply = frame.bytes;
}

// The first matching BadReplyHeader is used once and then removed. sentLength sets the chunk
// count: with onTheWireOnly, the header names the false length while the chunks still follow the
// true one.
void SimulatedMouse::replyWithData(CommandFrame header, std::span<const std::uint8_t> data) {
    const std::uint8_t requested = header[1];
    std::uint8_t sentLength = header[2];
    for (auto it = m_badHeaders.begin(); it != m_badHeaders.end(); ++it) {
        if (static_cast<std::uint8_t>(it->command) != header.code() || it->requestIndex != requested) continue;
        if (it->index) header[1] = *it->index;
        if (it->length) header[2] = *it->length;
        if (!it->onTheWireOnly) sentLength = header[2];
        m_badHeaders.erase(it);
        break;
    }
    // Bulk replies carry as many chunks as the header announces, filled from
    // the block that was asked for and padded with zeros.
    if (header.code() != static_cast<std::uint8_t>(CommandCode::GetLightParams)) {
        const std::size_t chunks = chunkCount(sentLength);
        for (std::size_t c = 0; c < chunks; ++c) {
            Chunk chunk{};
            const std::size_t offset = c * kChunkSize;
            // Chunks past the end of data stay all zero, so a false length larger than the block
            // still yields that many reports.
            if (offset < data.size())
                std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset),
                            std::min(kChunkSize, data.size() - offset), chunk.begin());
            m_inputQueue.push_back(chunk);
        }
    }
    reply(header);
}

// Codes without a case, and indexes out of range, get no reply; the earlier reply was already
// cleared by onSetFeature.
void SimulatedMouse::handleFrame(const CommandFrame& f) {
    const std::uint8_t p1 = f[1];
    switch (static_cast<CommandCode>(f.code())) {
        case CommandCode::Probe:
            // Probe answers only when the bytes after the code match kProbeEcho, and then echoes
            // the frame back.
            if (std::equal(std::begin(commands::kProbeEcho), std::end(commands::kProbeEcho), f.bytes.begin() + 1))
                reply(f);
            return;
        case CommandCode::SetReportRate: m_memory.reportRateCode = p1; return;
        case CommandCode::SetSensor:
            // The sensor type is the hardware's; only the settings change.
            m_memory.sensor[1] = f[2];
            m_memory.sensor[2] = f[3];
            m_memory.sensor[3] = f[4];
            return;
        case CommandCode::SetLightParams:
            if (p1 < 2) m_memory.lightParams[p1] = {f[2], f[3], f[4]};
            return;
        case CommandCode::SetLightEffect: m_memory.lightEffect = {f[1], f[2], f[3]}; return;
        case CommandCode::WriteDpiBlock:
        case CommandCode::WriteDpiStages:
        case CommandCode::WriteKeyMatrix:
        case CommandCode::WriteMacro: {
            const std::size_t chunks = chunkCount(f[2]);
            // p1 names the target and f[2] its byte length, from which the chunk count follows. A
            // zero length starts no write, so later output reports are dropped.
            if (chunks > 0) m_pendingWrite = PendingWrite{static_cast<CommandCode>(f.code()), p1, f[2], chunks, {}};
            return;
        }
        case CommandCode::GetSensor:
            reply({CommandCode::GetSensor,
                   {m_memory.sensor[0], m_memory.sensor[1], m_memory.sensor[2], m_memory.sensor[3]}});
            return;
        case CommandCode::GetLightParams:
            if (p1 < 2) {
                const auto& b = m_memory.lightParams[p1];
                replyWithData({CommandCode::GetLightParams, {p1, b[0], b[1], b[2]}}, {});
            }
            return;
        case CommandCode::GetLightEffect:
            reply({CommandCode::GetLightEffect,
                   {m_memory.lightEffect[0], m_memory.lightEffect[1], m_memory.lightEffect[2]}});
            return;
        case CommandCode::ReadDpiBlock:
            if (p1 < 2)
                replyWithData({CommandCode::ReadDpiBlock, {p1, commands::kDpiBlockLength}}, m_memory.dpiBlocks[p1]);
            return;
        case CommandCode::ReadMacro:
            // Macro indexes run 1..12 in frames and 0..11 in memory.
            if (p1 >= 1 && p1 <= 12)
                replyWithData({CommandCode::ReadMacro, {p1, commands::kMacroLength}}, m_memory.macros[p1 - 1]);
            return;
    }
}

// Copies no more than the smallest of the announced length, the bytes collected and the target
// size, so padding from the last chunk never goes past the length. WriteDpiStages stores its index
// byte as the stage count unchanged.
void SimulatedMouse::finishWrite(const PendingWrite& w) {
    auto store = [&w](auto& target) {
        std::copy_n(w.data.begin(), std::min({w.length, w.data.size(), target.size()}), target.begin());
    };
    switch (w.command) {
        case CommandCode::WriteDpiBlock:
            if (w.index < 2) store(m_memory.dpiBlocks[w.index]);
            break;
        case CommandCode::WriteDpiStages:
            m_memory.dpiStageCount = w.index;
            store(m_memory.dpiStages);
            break;
        case CommandCode::WriteKeyMatrix:
            // Matrix indexes 1..4 map to memory 0..3; any other index drops the data.
            if (w.index >= 1 && w.index <= 4) store(m_memory.keyMatrices[w.index - 1u]);
            break;
        case CommandCode::WriteMacro:
            if (w.index >= 1 && w.index <= 12) store(m_memory.macros[w.index - 1u]);
            break;
        default: break;
    }
}

}  // namespace qx17
