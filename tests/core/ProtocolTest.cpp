/*
 * Tests Protocol against a SimulatedMouse whose traffic record lists every feature set, feature
 * get and output write that crossed the wire. The fixture owns the mouse, a recording sleeper and
 * a debug log, and builds the Protocol on the sleeper and the log. Tests open the protocol on the
 * mouse's configuration channel, may switch it to scrambled mode, and then check the wire reports,
 * the mouse's memory, the recorded pauses and the log. Standalone tests build a fresh mouse and
 * protocol for each table row, so no row inherits another row's state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "device/Protocol.h"
#include "device/simulated/SimulatedMouse.h"
#include "support/RecordingDebugLog.h"
#include "support/RecordingSleeper.h"

namespace qx17 {
namespace {

using Kind = WireExchange::Kind;

// Returns pointers into the mouse's traffic record, so the write test calls it again after
// clearTraffic instead of reusing older results.
std::vector<const WireExchange*> ofKind(const SimulatedMouse& mouse, Kind kind) {
    std::vector<const WireExchange*> found;
    for (const auto& e : mouse.traffic())
        if (e.kind == kind) found.push_back(&e);
    return found;
}

struct ProtocolFixture : ::testing::Test {
    explicit ProtocolFixture(SimulatedMouseOptions options = {}) : mouse(options), protocol(sleeper, log) {}
    // An ASSERT inside a void helper returns only from the helper, so a failed open does not stop
    // the calling test, and openScrambled still switches the mode.
    void openPlain() { ASSERT_TRUE(protocol.open(mouse.configChannel())); }
    // Scrambling is turned on directly after open without probing, so these tests do not depend on
    // how the mouse answers a probe.
    void openScrambled() {
        openPlain();
        protocol.setScrambled(true);
    }

    SimulatedMouse mouse;
    test::RecordingSleeper sleeper;
    test::RecordingDebugLog log;
    // Declared last, so the sleeper and log it is built with already exist; placed above them, it
    // would be handed members that are not yet constructed.
    Protocol protocol;
};

struct PlainMouseProtocol : ProtocolFixture {
    // The tests under this fixture leave scrambling off, so each frame reaches the mouse as plain
    // bytes after the report ID.
    PlainMouseProtocol() : ProtocolFixture({.answer = ProbeAnswer::PlainOnly}) {}
};

TEST_F(PlainMouseProtocol, SendCommandRecomputesTheChecksumAndSendsAFullFeatureReport) {
    openPlain();
    CommandFrame frame = commands::setReportRate(4);
    frame[7] = 0x12;  // a caller's stale checksum
    EXPECT_TRUE(protocol.sendCommand(frame));
    const auto sets = ofKind(mouse, Kind::SetFeature);
    ASSERT_EQ(sets.size(), 1u);
    // The report is report ID 0 followed by the eight frame bytes, and its last byte is Protocol's
    // own checksum, not the caller's 0x12.
    EXPECT_EQ(sets[0]->report, (std::vector<std::uint8_t>{0, 0x01, 0x04, 0, 0, 0, 0, 0, 0xFA}));
    // The simulated mouse decodes the command, so the rate argument 4 shows up in its memory.
    EXPECT_EQ(mouse.memory().reportRateCode, 4);
    EXPECT_TRUE(ofKind(mouse, Kind::GetFeature).empty());  // a write command fetches no reply
}

TEST_F(PlainMouseProtocol, WriteTransfersSendTheAnnouncedNumberOfPaddedChunks) {
    openPlain();
    std::array<std::uint8_t, 64> matrix{};
    for (std::size_t i = 0; i < matrix.size(); ++i) matrix[i] = static_cast<std::uint8_t>(i + 1);
    // 64 matrix bytes at 32 data bytes per output report make two chunks, and the header's length
    // byte reads 0x40, which is 64.
    protocol.transferWrite(commands::writeKeyMatrix(2), matrix);
    const auto outputs = ofKind(mouse, Kind::WriteOutput);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(ofKind(mouse, Kind::SetFeature)[0]->report,
              (std::vector<std::uint8_t>{0, 0x12, 0x02, 0x40, 0, 0, 0, 0, 0xAB}));
    // Each output report is 33 bytes, report ID 0 and then 32 data bytes, so the second chunk
    // opens with matrix[32], which holds 33 because each value is its index plus one.
    EXPECT_EQ(outputs[1]->report.size(), 33u);
    EXPECT_EQ(outputs[1]->report[0], 0);
    EXPECT_EQ(outputs[1]->report[1], 33);
    // The slot argument 2 lands in keyMatrices[1].
    EXPECT_EQ(mouse.memory().keyMatrices[1], matrix);
    // This two-chunk transfer records two pauses of 3 ms each.
    EXPECT_EQ(sleeper.pauses, (std::vector<int>{3, 3}));

    mouse.clearTraffic();
    std::array<std::uint8_t, 24> block;
    block.fill(0xEE);
    // A 24-byte block fits in one chunk, so bytes 25 to 32 of that report must be zero padding and
    // not bytes left from the matrix transfer.
    protocol.transferWrite(commands::writeDpiBlock(1), block);
    const auto dpi = ofKind(mouse, Kind::WriteOutput);
    ASSERT_EQ(dpi.size(), 1u);
    for (std::size_t i = 1; i <= 24; ++i) EXPECT_EQ(dpi[0]->report[i], 0xEE);
    for (std::size_t i = 25; i <= 32; ++i) EXPECT_EQ(dpi[0]->report[i], 0) << "byte " << i;
}

TEST_F(ProtocolFixture, ScrambledModeScramblesRequestsAndUnscramblesReplies) {
    openScrambled();
    mouse.memory().sensor = {2, 0x11, 0x22, 0x33};
    CommandFrame frame = commands::getSensor();
    EXPECT_TRUE(protocol.sendCommand(frame));
    // sendCommand writes the unscrambled reply back into the caller's frame, so bytes 1 to 4 carry
    // the sensor memory set above.
    EXPECT_EQ(frame[0], 0x83);
    EXPECT_EQ((std::array<std::uint8_t, 4>{frame[1], frame[2], frame[3], frame[4]}),
              (std::array<std::uint8_t, 4>{2, 0x11, 0x22, 0x33}));

    // Rebuilds the eight frame bytes as they went out, without the report ID; they must differ
    // from the plain frame and turn back into it with the default key and table.
    std::array<std::uint8_t, 8> wire{};
    const auto& sent = ofKind(mouse, Kind::SetFeature)[0]->report;
    std::copy(sent.begin() + 1, sent.end(), wire.begin());
    EXPECT_NE(wire, commands::getSensor().bytes);
    unscramble(wire, defaultScrambleKey(), kScrambleTable);
    EXPECT_EQ(wire, commands::getSensor().bytes);
}

TEST(ProtocolOpen, RefusesReportLengthsThatDoNotFitTheLocalBuffers) {
    struct Case {
        ReportLengths lengths;
        bool accepted;
        std::string_view mentions;
    };
    // Lengths include the report ID byte. The rows bracket the accepted sizes: feature 9 and 16
    // pass while 8 and 17 fail, input 33 and 40 pass while 32 and 41 fail, and output 65 fails.
    const Case cases[] = {
        {{9, 33, 33}, true, ""},
        {{16, 40, 40}, true, ""},
        {{17, 33, 33}, false, "feature report length of 17"},
        {{9, 41, 33}, false, "input report length of 41"},
        {{9, 33, 65}, false, "output report length of 65"},
        {{8, 33, 33}, false, "feature report length of 8"},
        {{9, 32, 33}, false, "input report length of 32"},
    };
    for (const auto& c : cases) {
        SimulatedMouse mouse({.lengths = c.lengths});
        test::RecordingSleeper sleeper;
        Protocol protocol(sleeper);
        const auto result = protocol.open(mouse.configChannel());
        EXPECT_EQ(result.ok(), c.accepted) << c.mentions;
        // A refused open must leave the protocol closed as well as return an error.
        EXPECT_EQ(protocol.isOpen(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(result.error().code, ErrorCode::Unsupported);
            // The message must name the offending kind and value, so the user can see which length
            // failed.
            EXPECT_NE(result.error().message.find(c.mentions), std::string::npos) << result.error().message;
        }
    }
}

TEST(ProtocolProbe, OnlyAScrambledEchoCountsAsASupportedMouse) {
    struct Case {
        ProbeAnswer answer;
        bool present;
        std::size_t probesSent;
    };
    // Probe counts follow the answer: a scrambled echo is recognised after two probes, a
    // plain-only answer stops probing after one, and silence uses both. The sleeper records one 5
    // ms pause for each probe sent.
    const Case cases[] = {
        {ProbeAnswer::Scrambled, true, 2},
        {ProbeAnswer::PlainOnly, false, 1},
        {ProbeAnswer::Silent, false, 2},
    };
    for (const auto& c : cases) {
        SimulatedMouse mouse({.answer = c.answer});
        test::RecordingSleeper sleeper;
        Protocol protocol(sleeper);
        ASSERT_TRUE(protocol.open(mouse.configChannel()));
        protocol.setScrambled(!c.present);  // the outcome must not depend on an earlier probe
        const ProbeResult result = protocol.probe();
        EXPECT_EQ(result.present, c.present) << int(c.answer);
        EXPECT_EQ(result.scrambled, c.present);
        // probe sets the scrambling mode to what it found and overrides the earlier setScrambled
        // call.
        EXPECT_EQ(protocol.scrambled(), c.present);
        EXPECT_EQ(ofKind(mouse, Kind::SetFeature).size(), c.probesSent);
        EXPECT_EQ(sleeper.pauses, std::vector<int>(c.probesSent, 5));
    }
}

TEST(ProtocolProbe, AMouseThatIsNotOpenIsAbsent) {
    test::RecordingSleeper sleeper;
    Protocol protocol(sleeper);
    EXPECT_FALSE(protocol.probe().present);
    CommandFrame frame = commands::getLightEffect();
    EXPECT_FALSE(protocol.sendCommand(frame));
    // A failed sendCommand leaves all eight frame bytes zero.
    EXPECT_EQ(frame.bytes, (std::array<std::uint8_t, 8>{}));
}

// Two macro slots filled with the wrong data would corrupt the mouse's copy
// on the next download; a reply that names the wrong place must be dropped.
TEST(ProtocolTransferRead, RepliesThatDoNotFitTheCallersBufferAreRejected) {
    struct Case {
        CommandCode command;
        std::uint8_t request;
        std::optional<std::uint8_t> index, length;
    };
    // Each row spoils one reply-header field and leaves the empty one as the mouse sent it: the
    // index names another slot (13, 0, 0xFF, or 2 for block 1), or the length exceeds the slot
    // (129 or 255 against 128, 25 or 64 against 24).
    const Case cases[] = {
        {CommandCode::ReadMacro, 3, 13, {}},    {CommandCode::ReadMacro, 3, 0, {}},
        {CommandCode::ReadMacro, 3, 0xFF, {}},  {CommandCode::ReadMacro, 3, {}, 129},
        {CommandCode::ReadMacro, 3, {}, 255},   {CommandCode::ReadDpiBlock, 1, 2, {}},
        {CommandCode::ReadDpiBlock, 1, {}, 25}, {CommandCode::ReadDpiBlock, 1, {}, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(commandName(static_cast<std::uint8_t>(c.command))) + " index " +
                     std::to_string(c.index.value_or(0)) + " length " + std::to_string(c.length.value_or(0)));
        SimulatedMouse mouse;
        // The mouse memory holds markers that differ from the area's 0x11, so any write into the
        // caller's buffer is visible.
        for (auto& macro : mouse.memory().macros) macro.fill(0x5A);
        mouse.memory().dpiBlocks[0].fill(0xA5);
        mouse.spoilReplyHeader({c.command, c.request, c.index, c.length});
        test::RecordingSleeper sleeper;
        test::RecordingDebugLog log;
        Protocol protocol(sleeper, log);
        ASSERT_TRUE(protocol.open(mouse.configChannel()));
        protocol.setScrambled(true);

        const bool macro = c.command == CommandCode::ReadMacro;
        std::vector<std::uint8_t> area(macro ? 12 * 128 : 2 * 24, 0x11);
        // The layout holds the area, the slot size and a value that places each reply together
        // with the request number: readMacro(2) fills from byte 128 and readMacro(5) from 512,
        // while readDpiBlock(0) fills from byte 0.
        const ReplyLayout layout{area, macro ? 128u : 24u, std::uint8_t(macro ? 1 : 0)};
        CommandFrame bad = macro ? commands::readMacro(c.request) : commands::readDpiBlock(c.request);
        EXPECT_FALSE(protocol.transferRead(bad, layout));
        // A rejected reply writes nothing at all into the area.
        EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](auto b) { return b == 0x11; }));
        EXPECT_TRUE(log.contains("rejected"));

        // The next read starts in step with the mouse.
        CommandFrame good = macro ? commands::readMacro(2) : commands::readDpiBlock(0);
        EXPECT_TRUE(protocol.transferRead(good, layout));
        const std::uint8_t expected = macro ? 0x5A : 0xA5;
        const std::size_t start = macro ? 128 : 0, size = macro ? 128 : 24;
        EXPECT_TRUE(
            std::all_of(area.begin() + start, area.begin() + start + size, [&](auto b) { return b == expected; }));
    }
}

TEST_F(ProtocolFixture, ShortReplyLengthsFillOnlyThatMuchOfTheBlock) {
    openScrambled();
    mouse.memory().macros[4].fill(0x77);
    // A header that announces 40 bytes fills only the first 40 bytes of macro slot 5, at 4 * 128 =
    // 512, and the other 88 keep their 0x11. The frame's byte 2 reports the 40.
    mouse.spoilReplyHeader({CommandCode::ReadMacro, 5, {}, 40});
    std::vector<std::uint8_t> area(12 * 128, 0x11);
    CommandFrame frame = commands::readMacro(5);
    EXPECT_TRUE(protocol.transferRead(frame, {area, 128, 1}));
    EXPECT_EQ(frame[2], 40);
    const auto slot = area.begin() + 4 * 128;
    EXPECT_TRUE(std::all_of(slot, slot + 40, [](auto b) { return b == 0x77; }));
    EXPECT_TRUE(std::all_of(slot + 40, slot + 128, [](auto b) { return b == 0x11; }));
}

TEST_F(ProtocolFixture, ShortInputReportsLeaveZerosInsteadOfStaleBytes) {
    openScrambled();
    mouse.memory().dpiBlocks[1].fill(0x44);
    // Ten data bytes reach block 1 at area[24]; the other 14 bytes become zero, not 0x11, and the
    // log gives the 11 bytes received against the 33 expected.
    mouse.shortenInputReports(11);  // report ID and ten data bytes
    std::vector<std::uint8_t> area(48, 0x11);
    CommandFrame frame = commands::readDpiBlock(1);
    EXPECT_TRUE(protocol.transferRead(frame, {area, 24, 0}));
    for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(area[24 + i], i < 10 ? 0x44 : 0x00) << i;
    EXPECT_TRUE(log.contains("11 of 33 bytes"));
}

// A header that reaches the host damaged announces fewer chunks than the
// mouse sends (or none); the chunks left over must not become the next
// reply's data.
TEST_F(ProtocolFixture, ChunksLeftOverFromADamagedHeaderAreNotTakenForTheNextReply) {
    openScrambled();
    mouse.memory().macros[2].fill(0x33);
    mouse.memory().dpiBlocks[0].fill(0xA5);
    for (const std::uint8_t announced : {std::uint8_t{0}, std::uint8_t{20}}) {
        SCOPED_TRACE(int{announced});
        mouse.spoilReplyHeader({CommandCode::ReadMacro, 3, {}, announced, true});
        std::vector<std::uint8_t> macros(12 * 128, 0x11);
        CommandFrame damaged = commands::readMacro(3);
        // This read's result is not checked; only what it leaves behind matters to the next read.
        protocol.transferRead(damaged, {macros, 128, 1});

        std::vector<std::uint8_t> dpi(48, 0x11);
        CommandFrame next = commands::readDpiBlock(0);
        EXPECT_TRUE(protocol.transferRead(next, {dpi, 24, 0}));
        // The DPI read must return block 0's 0xA5 bytes, not the 0x33 macro chunks the mouse still
        // had queued.
        EXPECT_TRUE(std::all_of(dpi.begin(), dpi.begin() + 24, [](auto b) { return b == 0xA5; }));
    }
    EXPECT_TRUE(log.contains("left over from an earlier reply"));
}

TEST_F(ProtocolFixture, AfterAnUnplugCommandsFailQuietlyWithZeroReplies) {
    openScrambled();
    // With unplugAfter(2), the first command still completes and every later call fails.
    mouse.unplugAfter(2);
    CommandFrame first = commands::getLightEffect();
    EXPECT_TRUE(protocol.sendCommand(first));
    EXPECT_EQ(first[1], mouse.memory().lightEffect[0]);

    CommandFrame second = commands::getLightEffect();
    EXPECT_FALSE(protocol.sendCommand(second));
    EXPECT_EQ(second.bytes, (std::array<std::uint8_t, 8>{}));
    std::vector<std::uint8_t> area(48, 0x11);
    CommandFrame read = commands::readDpiBlock(0);
    EXPECT_FALSE(protocol.transferRead(read, {area, 24, 0}));
    // A write after the unplug also reports failure instead of pretending that it was sent.
    EXPECT_FALSE(protocol.transferWrite(commands::writeDpiBlock(0), area));
    EXPECT_FALSE(mouse.plugged());
}

}  // namespace
}  // namespace qx17
