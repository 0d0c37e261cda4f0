// The protocol against a mouse whose replies the fuzzer damages: the probe,
// the sensor read and the whole settings download run over the simulated
// mouse, and before any feature report or input report reaches the host the
// fuzzer may pass it, change bytes of it, replace it, shorten it, drop it or
// fail the call. Whatever comes back, the series ends after a bounded number
// of calls, no buffer is overrun, and after every command the host has read
// exactly as many input reports as the reply it saw announced (besides the
// reports a damaged reply left queued, dropped before the next command), so
// the next exchange starts in step.

#include "FuzzSupport.h"
#include "device/CommandFrame.h"
#include "device/DeviceImage.h"
#include "device/Protocol.h"
#include "device/Scrambler.h"
#include "device/SettingsDownload.h"
#include "device/simulated/SimulatedMouse.h"
#include "settings/FactorySettings.h"

#include <algorithm>
#include <array>

namespace {

using namespace qx17;

class NoSleep final : public Sleeper {
public:
    void sleepMs(int) override {}
};

class DamagingChannel final : public HidChannel {
public:
    DamagingChannel(HidChannel& mouse, fuzz::InputReader& in, ReportLengths lengths)
        : m_mouse(mouse), m_in(in), m_lengths(lengths) {}

    void watch(const Protocol& protocol) { m_protocol = &protocol; }

    ReportLengths lengths() const override { return m_lengths; }

    bool setFeature(std::span<const std::uint8_t> report) override {
        FUZZ_CHECK(report.size() == m_lengths.feature);
        closeCommand();
        ++m_calls;
        std::copy_n(report.begin() + 1, kFrameSize, m_sent.begin());
        plain(m_sent);
        m_expectedReads = 0;
        m_reads = 0;
        m_sendOk = m_in.below(16) != 0 && m_mouse.setFeature(report);
        return m_sendOk;
    }

    bool getFeature(std::span<std::uint8_t> report) override {
        FUZZ_CHECK(report.size() == m_lengths.feature);
        ++m_calls;
        const std::uint8_t mode = m_in.byte();
        bool ok = m_mouse.getFeature(report);
        switch (mode % 8) {
            case 1: damage(report.subspan(1)); break;
            case 2: fill(report.subspan(1)); break;
            case 3: ok = false; break;
            default: break;  // as the mouse sent it
        }
        // A reply to a frame that never went out is not taken as an answer.
        if (ok && m_sendOk) {
            std::array<std::uint8_t, kFrameSize> reply{};
            std::copy_n(report.begin() + 1, kFrameSize, reply.begin());
            plain(reply);
            const auto code = static_cast<CommandCode>(m_sent[0]);
            if (code == CommandCode::ReadDpiBlock || code == CommandCode::ReadMacro)
                m_expectedReads = chunkCount(reply[2]);
        }
        return ok;
    }

    bool writeOutput(std::span<const std::uint8_t> report) override {
        FUZZ_CHECK(report.size() == m_lengths.output);
        ++m_calls;
        return m_mouse.writeOutput(report);
    }

    int readInput(std::span<std::uint8_t> report, int timeoutMs) override {
        FUZZ_CHECK(report.size() == m_lengths.input);
        FUZZ_CHECK(timeoutMs >= 0);  // the protocol never waits without limit
        ++m_calls;
        // A read that does not wait drops what an earlier reply left queued
        // before a command; only before a command, and it is no chunk of one.
        if (timeoutMs == 0) {
            FUZZ_CHECK(m_reads == m_expectedReads);
            return m_mouse.readInput(report, 0);
        }
        ++m_reads;
        const std::uint8_t mode = m_in.byte();
        if (mode % 8 == 3) return -1;  // the device went away for this call
        if (mode % 8 == 4) return 0;   // nothing arrived in time
        int got = m_mouse.readInput(report, timeoutMs);
        if (got <= 0) return got;
        switch (mode % 8) {
            case 1: damage(report.subspan(1)); break;
            case 2: fill(report.subspan(1)); break;
            case 5: got = static_cast<int>(m_in.below(report.size() + 1)); break;  // a short report
            default: break;
        }
        return got;
    }

    // The host has read the input reports the latest reply announced.
    void closeCommand() const {
        if (m_reads != m_expectedReads)
            std::fprintf(stderr, "command %02x: %zu input reports read, %zu announced\n", unsigned{m_sent[0]}, m_reads,
                         m_expectedReads);
        FUZZ_CHECK(m_reads == m_expectedReads);
    }
    int calls() const { return m_calls; }

private:
    void plain(std::array<std::uint8_t, kFrameSize>& frame) const {
        if (m_protocol && m_protocol->scrambled()) unscramble(frame, defaultScrambleKey(), kScrambleTable);
    }
    void damage(std::span<std::uint8_t> bytes) {
        const std::size_t changes = 1 + m_in.below(3);
        for (std::size_t i = 0; i < changes; ++i) bytes[m_in.below(bytes.size())] = m_in.byte();
    }
    void fill(std::span<std::uint8_t> bytes) {
        for (auto& b : bytes) b = m_in.byte();
    }

    HidChannel& m_mouse;
    fuzz::InputReader& m_in;
    ReportLengths m_lengths;
    const Protocol* m_protocol = nullptr;
    std::array<std::uint8_t, kFrameSize> m_sent{};
    bool m_sendOk = false;
    std::size_t m_expectedReads = 0;
    std::size_t m_reads = 0;
    int m_calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::uint8_t sensorType = in.below(4);
    const ReportLengths lengths{static_cast<std::uint16_t>(9 + in.below(Protocol::kFeatureBufferSize - 8)),
                                static_cast<std::uint16_t>(33 + in.below(Protocol::kBulkBufferSize - 32)),
                                static_cast<std::uint16_t>(33 + in.below(Protocol::kBulkBufferSize - 32))};
    SimulatedMouse mouse({.sensorType = sensorType});
    DamagingChannel channel(mouse.configChannel(), in, lengths);
    NoSleep sleeper;
    Protocol protocol(sleeper);
    channel.watch(protocol);
    FUZZ_CHECK(protocol.open(channel).ok());

    protocol.probe();
    CommandFrame sensor = commands::getSensor();
    protocol.sendCommand(sensor);

    DeviceImage image;
    const SettingsRecord record = factoryRecord();
    std::uint8_t replySensorType = sensor[1];
    FUZZ_CHECK(downloadSettings(&protocol, record, replySensorType, image, {}).ok());
    channel.closeCommand();

    // 44 commands, at most 59 output reports and 8 input reports per read
    // (a length byte announces at most 255 bytes) for 14 bulk reads.
    FUZZ_CHECK(channel.calls() <= 4 + 2 + 44 * 2 + 59 + 14 * 8);
    return 0;
}
