/*
 * Carries commands to the mouse over one HID channel. exchangeFrame puts a checksummed frame into
 * a feature report, scrambles it once probe has switched scrambled mode on, and for reads fetches
 * and unscrambles the reply in place. transferWrite and transferRead add bulk 32-byte output or
 * input reports after a header frame. Every exchange runs inside an ExchangeHold that nests on the
 * cross-program lock counted by m_lockDepth, so a caller's longer lockExclusive hold covers all
 * frames inside it. Without a channel from open(), sends fail and reads yield zeros.
 */
#include "device/Protocol.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace qx17 {

namespace {

// Compares bytes 1 onward of the reply with kProbeEcho; byte 0 is not compared.
bool echoesProbe(const CommandFrame& reply) {
    return std::equal(std::begin(commands::kProbeEcho), std::end(commands::kProbeEcho), reply.bytes.begin() + 1);
}

}  // namespace

// Holds the exclusive lock for one exchange unless a longer hold is in force.
class Protocol::ExchangeHold {
public:
    // Inside an outer hold, lockExclusive only raises the depth and returns at once. Otherwise it
    // waits up to kExchangeLockWaitMs, and on failure the exchange goes ahead anyway. The log line
    // is skipped when there is no channel or the device has left, since then the failure is not
    // another program's.
    explicit ExchangeHold(Protocol& protocol) : m_protocol(protocol) {
        m_held = m_protocol.lockExclusive(kExchangeLockWaitMs, m_protocol.m_waitingNotice).ok();
        if (!m_held && m_protocol.m_channel && !m_protocol.m_channel->gone())
            m_protocol.m_log.write("Another program kept the mouse too long; exchanging regardless.\n");
    }
    // Only a hold that took the lock releases it, so a failed wait never lowers a depth it did not
    // raise.
    ~ExchangeHold() {
        if (m_held) m_protocol.unlockExclusive();
    }
    ExchangeHold(const ExchangeHold&) = delete;
    ExchangeHold& operator=(const ExchangeHold&) = delete;

private:
    Protocol& m_protocol;
    bool m_held = false;
};

Protocol::Protocol(Sleeper& sleeper, DebugLog& log, ScrambleKey key, ScrambleTable table)
    : m_sleeper(sleeper), m_log(log), m_key(key), m_table(table) {}

Result<void> Protocol::open(HidChannel& channel) {
    // Closing first means a refused channel leaves neither a channel nor a lock depth behind.
    close();
    const ReportLengths lengths = channel.lengths();
    // A frame needs the report ID plus 8 bytes, a chunk the report ID plus 32.
    auto check = [](const char* kind, std::size_t length, std::size_t needed, std::size_t buffer) -> Result<void> {
        // The buffer limit is tested before the minimum. A feature length of 9 to 16 passes
        // against kFeatureBufferSize, and input and output need 33 to 40.
        if (length > buffer)
            return makeError(ErrorCode::Unsupported, "The mouse reports a " + std::string(kind) + " report length of " +
                                                         std::to_string(length) + " bytes; at most " +
                                                         std::to_string(buffer) + " are supported.");
        if (length < needed)
            return makeError(ErrorCode::Unsupported, "The mouse reports a " + std::string(kind) + " report length of " +
                                                         std::to_string(length) + " bytes; at least " +
                                                         std::to_string(needed) + " are needed.");
        return {};
    };
    if (auto r = check("feature", lengths.feature, 1 + kFrameSize, kFeatureBufferSize); !r) return r;
    if (auto r = check("input", lengths.input, 1 + kChunkSize, kBulkBufferSize); !r) return r;
    if (auto r = check("output", lengths.output, 1 + kChunkSize, kBulkBufferSize); !r) return r;
    m_channel = &channel;
    m_lengths = lengths;
    return {};
}

Result<void> Protocol::lockExclusive(int timeoutMs, const std::function<void()>& waiting) {
    if (!m_channel) return makeError(ErrorCode::NoDevice, "No mouse is present.");
    // Nested call: the channel lock is already held, so only the depth counts up.
    if (m_lockDepth > 0) {
        ++m_lockDepth;
        return {};
    }
    using Clock = std::chrono::steady_clock;
    // A negative timeout counts as zero, which still allows one attempt before failing.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool told = false;
    // Polls every 10 ms. A device that has left ends the wait at once with NoDevice instead of at
    // the deadline, and waiting runs only after the first failed try.
    while (!m_channel->tryLockExclusive()) {
        if (m_channel->gone()) return makeError(ErrorCode::NoDevice, "The mouse has been unplugged.");
        if (Clock::now() >= deadline)
            return makeError(ErrorCode::Io,
                             "Another program is sending settings to the mouse. Nothing was sent; try again "
                             "when it has finished.");
        if (!told && waiting) waiting();
        told = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_lockDepth = 1;
    return {};
}

void Protocol::unlockExclusive() {
    if (m_lockDepth == 0) return;
    // Only the last matching unlock releases the channel's lock; an unlock at depth zero does
    // nothing.
    if (--m_lockDepth == 0 && m_channel) m_channel->unlockExclusive();
}

void Protocol::pause(int milliseconds) {
    // The observer hears of the pause before it is slept.
    if (m_observer) m_observer->paused(milliseconds);
    m_sleeper.sleepMs(milliseconds);
}

void Protocol::toWire(std::span<std::uint8_t, kFrameSize> bytes) const {
    if (m_scrambled) scramble(bytes, m_key, m_table);
}

void Protocol::fromWire(std::span<std::uint8_t, kFrameSize> bytes) const {
    if (m_scrambled) unscramble(bytes, m_key, m_table);
}

bool Protocol::exchangeFrame(CommandFrame& frame, bool fetchReply, int pauseBeforeReply) {
    const ExchangeHold hold(*this);
    // Byte 0 of the report stays zero as the report ID and the frame follows it. The whole feature
    // length from open() is sent, zero past the frame.
    std::array<std::uint8_t, kFeatureBufferSize> report{};
    // The checksum is set on a copy, so the caller's frame changes only when a reply replaces it.
    CommandFrame plain = frame;
    plain.setChecksum();
    std::span<std::uint8_t, kFrameSize> wire(report.data() + 1, kFrameSize);
    std::copy(plain.bytes.begin(), plain.bytes.end(), wire.begin());
    toWire(wire);
    if (m_observer) m_observer->frameSent(plain, wire);
    // A missing channel counts as a failed send.
    bool ok = m_channel && m_channel->setFeature(std::span(report.data(), m_lengths.feature));
    if (!fetchReply) return ok;
    if (pauseBeforeReply > 0) pause(pauseBeforeReply);

    report.fill(0);
    std::array<std::uint8_t, kFrameSize> received{};
    if (m_channel && m_channel->getFeature(std::span(report.data(), m_lengths.feature))) {
        // received keeps the reply as it crossed the wire, before unscrambling, for the observer.
        // ok stays false if the send failed, even when a reply came back.
        std::copy(wire.begin(), wire.end(), received.begin());
        fromWire(wire);
        std::copy(wire.begin(), wire.end(), frame.bytes.begin());
    } else {
        // Nothing came back: the reply is all zeros. Unscrambling the empty
        // buffer would hand the caller noise that looks like data.
        ok = false;
        frame.bytes.fill(0);
    }
    if (m_observer) m_observer->frameReceived(frame, received);
    return ok;
}

bool Protocol::sendCommand(CommandFrame& frame) { return exchangeFrame(frame, frame.isRead(), 0); }

bool Protocol::transferWrite(const CommandFrame& header, std::span<const std::uint8_t> data) {
    // This hold keeps the lock across the header and every chunk; the hold inside exchangeFrame
    // only nests on it.
    const ExchangeHold hold(*this);
    CommandFrame frame = header;
    bool ok = exchangeFrame(frame, false, 0);
    // The chunk count comes from byte 2 of the header, not from data.size(). Chunks past the data
    // go out all zero, and with two chunks and 40 bytes the second carries 8 bytes and 24 zeros.
    const std::size_t chunks = chunkCount(header[2]);
    for (std::size_t c = 0; c < chunks; ++c) {
        std::array<std::uint8_t, kBulkBufferSize> report{};
        const std::size_t offset = c * kChunkSize;
        if (offset < data.size()) {
            const std::size_t n = std::min(kChunkSize, data.size() - offset);
            std::memcpy(report.data() + 1, data.data() + offset, n);
        }
        if (m_observer) m_observer->chunkSent(std::span<const std::uint8_t, kChunkSize>(report.data() + 1, kChunkSize));
        // A failed chunk clears ok, but the loop still sends the rest and pauses after each.
        if (!m_channel || !m_channel->writeOutput(std::span(report.data(), m_lengths.output))) ok = false;
        pause(kOutputReportPauseMs);
    }
    return ok;
}

void Protocol::readChunk(std::span<std::uint8_t, kChunkSize> chunk) {
    std::array<std::uint8_t, kBulkBufferSize> report{};
    if (m_channel) {
        // Without a channel the chunk comes out all zero.
        const int got = m_channel->readInput(std::span(report.data(), m_lengths.input), kInputTimeoutMs);
        // A short read zeroes everything from the first byte that did not arrive, and a negative
        // count zeroes the whole report. Byte 0, the report ID, is skipped when copying out.
        if (got < static_cast<int>(m_lengths.input)) {
            m_log.tracef("Input report: %d of %d bytes arrived\n", got < 0 ? 0 : got, int{m_lengths.input});
            // Whatever did not arrive reads as zero.
            const std::size_t kept = got < 0 ? 0 : static_cast<std::size_t>(got);
            std::fill(report.begin() + static_cast<std::ptrdiff_t>(std::min(kept, report.size())), report.end(), 0);
        }
    }
    std::copy(report.begin() + 1, report.begin() + 1 + kChunkSize, chunk.begin());
    if (m_observer) m_observer->chunkReceived(chunk);
}

void Protocol::dropStaleInput() {
    if (!m_channel) return;
    std::array<std::uint8_t, kBulkBufferSize> report{};
    // Bounded: a device that keeps sending cannot hold the exchange here.
    for (int i = 0; i < kMaxStaleInputReports; ++i) {
        // With a zero timeout, the first read that returns nothing ends the drain.
        if (m_channel->readInput(std::span(report.data(), m_lengths.input), 0) <= 0) return;
        m_log.tracef("Input report dropped: left over from an earlier reply\n");
    }
}

bool Protocol::transferRead(CommandFrame& header, const ReplyLayout& layout) {
    const ExchangeHold hold(*this);
    // A reply whose header arrived damaged or too short leaves chunks queued
    // that this reply would otherwise read as its own data.
    dropStaleInput();
    // Without a reply there is nothing to read (the zero header announces no data).
    if (!exchangeFrame(header, true, 0)) return false;
    const std::uint8_t index = header[1];
    const std::size_t length = header[2];
    // A blockSize of 0 gives zero blocks, so every index is refused. Example: a 256-byte area,
    // blockSize 128 and firstIndex 1 give two blocks. Index 1 or 2 fits, 0 or 3 does not, and a
    // length of 129 is refused.
    const std::size_t blocks = layout.blockSize == 0 ? 0 : layout.area.size() / layout.blockSize;
    // index >= firstIndex is tested first, so the subtraction cannot go below zero.
    const bool indexFits = index >= layout.firstIndex && std::size_t(index - layout.firstIndex) < blocks;
    const bool lengthFits = length <= layout.blockSize;
    const std::size_t chunks = chunkCount(length);

    if (!indexFits || !lengthFits) {
        m_log.tracef("Reply %02x rejected: index %u, length %u; expected index %u..%u and at most %u bytes\n",
                     unsigned{header[0]}, unsigned{index}, unsigned(length), unsigned{layout.firstIndex},
                     unsigned(layout.firstIndex + blocks) - 1u, unsigned(layout.blockSize));
        std::array<std::uint8_t, kChunkSize> dropped{};
        // The rejected reply's chunks are read by the count its own length gives, so they cannot
        // pass as the next exchange's data.
        for (std::size_t c = 0; c < chunks; ++c) readChunk(dropped);
        return false;
    }

    // In the example above, index 2 lands at byte 128 of area.
    std::uint8_t* block = layout.area.data() + std::size_t(index - layout.firstIndex) * layout.blockSize;
    std::array<std::uint8_t, kChunkSize> chunk{};
    for (std::size_t c = 0; c < chunks; ++c) {
        readChunk(chunk);
        const std::size_t offset = c * kChunkSize;
        // The last chunk copies only what remains of length, e.g. 4 bytes at offset 96 for a
        // length of 100.
        std::memcpy(block + offset, chunk.data(), std::min(kChunkSize, length - offset));
    }
    return true;
}

ProbeResult Protocol::probe() {
    // Scrambling is off for the first attempt, whatever an earlier probe set.
    m_scrambled = false;
    CommandFrame plain = commands::probe();
    // The probe's code has bit 7 clear but is answered; the mouse gets a
    // moment before the answer is fetched.
    exchangeFrame(plain, true, kProbePauseMs);
    // An echo to the unscrambled probe marks a mouse that is not supported, and scrambled mode
    // stays off.
    if (echoesProbe(plain)) {
        m_log.tracef("Probe: the mouse answered without scrambling; not supported\n");
        return {};
    }
    m_scrambled = true;
    CommandFrame scrambledProbe = commands::probe();
    // With scrambling on, the probe is scrambled on the way out and the reply unscrambled before
    // the echo check.
    exchangeFrame(scrambledProbe, true, kProbePauseMs);
    if (echoesProbe(scrambledProbe)) return {true, true};
    // No scrambled echo either, so the mode goes back off and the result reports no mouse.
    m_scrambled = false;
    return {};
}

}  // namespace qx17
