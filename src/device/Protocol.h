#pragma once
// The command protocol over the configuration collection: command frames in
// feature reports (scrambled once the probe has found a mouse that wants it),
// bulk data in 32-byte output and input reports, and the probe that decides
// whether a supported mouse is there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "common/DebugLog.h"
#include "common/Result.h"
#include "common/Sleeper.h"
#include "device/CommandFrame.h"
#include "device/HidChannel.h"
#include "device/Scrambler.h"

namespace qx17 {

struct ProbeResult {
    bool present = false;    // a supported mouse answered the scrambled probe
    bool scrambled = false;  // frames are scrambled from now on
};

// Sees every exchange as it happens, e.g. for a printed trace. `wire` is what
// crossed the wire (scrambled in scrambled mode), `plain` the frame itself.
class ProtocolObserver {
public:
    virtual ~ProtocolObserver() = default;
    virtual void frameSent(const CommandFrame& plain, std::span<const std::uint8_t, kFrameSize> wire) = 0;
    virtual void frameReceived(const CommandFrame& plain, std::span<const std::uint8_t, kFrameSize> wire) = 0;
    virtual void chunkSent(std::span<const std::uint8_t, kChunkSize> chunk) = 0;
    virtual void chunkReceived(std::span<const std::uint8_t, kChunkSize> chunk) = 0;
    virtual void paused(int milliseconds) = 0;
};

// Where the data of a bulk read may land: `area` is split into blocks of
// `blockSize` bytes, and the reply index firstIndex + k names block k.
struct ReplyLayout {
    std::span<std::uint8_t> area;
    std::size_t blockSize = 0;
    std::uint8_t firstIndex = 0;
};

class Protocol {
public:
    // Local report buffers; a collection with longer reports is refused.
    static constexpr std::size_t kFeatureBufferSize = 16;
    static constexpr std::size_t kBulkBufferSize = 40;
    // A bulk input report that has not arrived after this long is taken as
    // lost (its data stays zero).
    static constexpr int kInputTimeoutMs = 500;
    // More stale input reports than any reply has chunks (a 128-byte macro
    // is four) means the device keeps sending; the read goes on regardless.
    static constexpr int kMaxStaleInputReports = 16;
    static constexpr int kProbePauseMs = 5;
    static constexpr int kOutputReportPauseMs = 3;

    explicit Protocol(Sleeper& sleeper, DebugLog& log = nullDebugLog(), ScrambleKey key = defaultScrambleKey(),
                      ScrambleTable table = kScrambleTable);

    // Starts using `channel` (which must outlive this use). Fails, leaving no
    // channel in use, when its report lengths do not fit the local buffers.
    Result<void> open(HidChannel& channel);
    void close() {
        m_channel = nullptr;
        m_lockDepth = 0;  // the channel's descriptor takes its lock with it
    }
    bool isOpen() const { return m_channel != nullptr; }
    // The device behind the channel has left (see HidChannel::gone()).
    bool channelGone() const { return m_channel && m_channel->gone(); }

    bool scrambled() const { return m_scrambled; }
    void setScrambled(bool on) { m_scrambled = on; }
    void setObserver(ProtocolObserver* observer) { m_observer = observer; }
    DebugLog& log() { return m_log; }

    // Sends one frame; byte 7 is recomputed whatever the caller left there.
    // For a read command the reply frame replaces `frame` (zeros when nothing
    // came back). True when every report went through.
    bool sendCommand(CommandFrame& frame);

    // A write command followed by its data in 32-byte output reports (as many
    // as byte 2 of the header asks for), each followed by a 3 ms pause. Data
    // beyond `data` is sent as zeros.
    bool transferWrite(const CommandFrame& header, std::span<const std::uint8_t> data);

    // A read command whose reply header names a block (byte 1) and a length
    // (byte 2), followed by that many bytes in input reports. The data is
    // stored into the block the reply names; a reply whose index or length
    // does not fit `layout` is rejected: nothing is stored, the debug log
    // says why, and the announced reports are still read and dropped so the
    // next exchange starts in step. True when the data was stored.
    bool transferRead(CommandFrame& header, const ReplyLayout& layout);

    // Plain probe first, then one scrambled attempt. Only a scrambled echo
    // counts as a supported mouse; the scrambled mode is set from the outcome.
    ProbeResult probe();

    // The pauses of the protocol and its callers go through here so observers
    // see them.
    void pause(int milliseconds);

    // Exclusive use of the mouse across programs for a series of exchanges
    // (the download), so two programs never mix their commands in the mouse.
    // Waits up to `timeoutMs` while another program holds it, calling
    // `waiting` once when it has to wait; fails when it is still held then.
    // Holds nest; each lockExclusive() needs one unlockExclusive().
    Result<void> lockExclusive(int timeoutMs, const std::function<void()>& waiting = {});
    void unlockExclusive();

    // Every single exchange holds the lock too, so a probe or a sensor read
    // of another program waits for a download to end. Past this wait it goes
    // ahead regardless rather than leave the program without its mouse.
    static constexpr int kExchangeLockWaitMs = 5000;
    // Called once each time an exchange has to wait for another program.
    void setWaitingNotice(std::function<void()> notice) { m_waitingNotice = std::move(notice); }

private:
    class ExchangeHold;

    bool exchangeFrame(CommandFrame& frame, bool fetchReply, int pauseBeforeReply);
    void toWire(std::span<std::uint8_t, kFrameSize> bytes) const;
    void fromWire(std::span<std::uint8_t, kFrameSize> bytes) const;
    void readChunk(std::span<std::uint8_t, kChunkSize> chunk);
    // Reads and drops, without waiting, input reports already queued.
    void dropStaleInput();

    Sleeper& m_sleeper;
    DebugLog& m_log;
    ScrambleKey m_key;
    ScrambleTable m_table;
    HidChannel* m_channel = nullptr;
    ReportLengths m_lengths;
    bool m_scrambled = false;
    ProtocolObserver* m_observer = nullptr;
    int m_lockDepth = 0;
    std::function<void()> m_waitingNotice;
};

}  // namespace qx17
