/*
 * Drives the whole settings download against a simulated mouse and checks both what lands in the
 * mouse's memory and the exact series of commands, chunks and pauses that puts it there. A fixture
 * opens and probes the protocol, clears the probe's traffic and pauses, and then attaches a
 * recorder and save callbacks, so each test sees only the download itself. Separate tests cover
 * the pure mapping steps for lighting and DPI stages, a missing mouse, an unplug partway through,
 * spoiled reply headers, and waiting for or giving up on a channel that another program holds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "buttons/ButtonCodes.h"
#include "device/Protocol.h"
#include "device/SettingsDownload.h"
#include "device/simulated/SimulatedMouse.h"
#include "support/RecordingDebugLog.h"
#include "support/RecordingSleeper.h"

namespace qx17 {
namespace {

using Bytes3 = std::array<std::uint8_t, 3>;
using Bytes8 = std::array<std::uint8_t, 8>;

// Keeps the order of what the protocol did: command codes sent, chunk
// counts, pauses.
struct SeriesRecorder final : ProtocolObserver {
    // Only the command code of each outgoing frame is kept and the raw bytes in the second
    // argument are ignored; the wire form is checked from the mouse's traffic instead.
    void frameSent(const CommandFrame& plain, std::span<const std::uint8_t, kFrameSize>) override {
        codes.push_back(plain.code());
    }
    void frameReceived(const CommandFrame&, std::span<const std::uint8_t, kFrameSize>) override { ++replies; }
    void chunkSent(std::span<const std::uint8_t, kChunkSize>) override { ++chunksSent; }
    void chunkReceived(std::span<const std::uint8_t, kChunkSize>) override { ++chunksReceived; }
    // Every pause length in milliseconds is kept in the order it happened, so tests can count the
    // pauses of each length.
    void paused(int ms) override { pauses.push_back(ms); }

    std::vector<std::uint8_t> codes;
    int replies = 0, chunksSent = 0, chunksReceived = 0;
    std::vector<int> pauses;
};

// Builds a record that differs from the zero record in every area the download sends: one button
// assignment, the report rate, the DPI levels, enabled flags and colours, the lighting mode with
// its parameter and effect, and the macro area.
SettingsRecord sampleRecord() {
    SettingsRecord r = zeroRecord();
    resetButtonAssignments(r);
    r.keyConfig2.functionKind[0] = 11;  // a single key on Mode B's first button
    r.keyConfig2.singleKeyCode[0] = 0x04;
    // Code 2 is one of the four known rate codes, so the mouse must end up holding exactly 2.
    r.reportRateCode = 2;
    // The third stage is disabled, and it comes out as 0x87 in the stage bytes checked below, with
    // its top bit set.
    r.dpiLevel = {0, 11, 3, 5};
    r.dpiStageEnabled = {1, 1, 0, 1};
    r.dpiStageColor = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Mode 2 selects the second entries of ledParam and ledEffect, 4 and 2, which the mouse
    // receives as effect bytes 2, 5, 3.
    r.ledMode = 2;
    r.ledParam = {0, 4, 0};
    r.ledEffect = {1, 2, 0};
    // Each macro byte is i*7+1 cut to eight bits; for example, byte 40 is 281 - 256 = 25. A macro
    // written to the wrong slot or offset would therefore not compare equal.
    for (std::size_t i = 0; i < r.macroArea.size(); ++i) r.macroArea[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return r;
}

struct DownloadFixture : ::testing::Test {
    // The mouse reports sensor type 1, which matches the default sensorType that run passes.
    // Opening and probing here makes a failure show before any test body runs.
    DownloadFixture() : mouse({.sensorType = 1}), protocol(sleeper, log) {
        EXPECT_TRUE(protocol.open(mouse.configChannel()));
        EXPECT_TRUE(protocol.probe().present);
        // Clearing pauses and traffic after the probe, and attaching the observer only now, keeps
        // the probe's exchanges out of every count the tests make.
        sleeper.pauses.clear();
        mouse.clearTraffic();
        protocol.setObserver(&series);
        // Each save callback notes its name in call order. The settings callback also notes how
        // much traffic existed at that moment and copies the record it was given.
        saves.saveSettings = [this](const SettingsRecord& r) {
            saved.push_back("settings");
            trafficAtSave = mouse.traffic().size();
            savedRecord = r;
            return true;
        };
        saves.saveLabels = [this](const SettingsRecord&) {
            saved.push_back("labels");
            return true;
        };
    }
    // Every test downloads into the fixture's image, so a test can preload image buffers and then
    // see what the download left in them.
    Result<DownloadSummary> run(const SettingsRecord& record, std::uint8_t sensorType = 1) {
        return downloadSettings(&protocol, record, sensorType, image, saves, log);
    }

    SimulatedMouse mouse;
    test::RecordingSleeper sleeper;
    test::RecordingDebugLog log;
    Protocol protocol;
    SeriesRecorder series;
    DeviceImage image;
    DownloadSaves saves;
    std::vector<std::string> saved;
    std::size_t trafficAtSave = 0;
    SettingsRecord savedRecord = zeroRecord();
};

TEST_F(DownloadFixture, EverySettingEndsUpInTheMousesMemory) {
    const SettingsRecord record = sampleRecord();
    const MouseMemory before = mouse.memory();
    const auto result = run(record);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->settingsSaved);
    EXPECT_TRUE(result->labelsSaved);

    const MouseMemory& m = mouse.memory();
    EXPECT_EQ(m.reportRateCode, 2);
    EXPECT_EQ(m.dpiStageCount, 4);
    // Stages 5 to 8 are always 0x80, and the stage count is 4 whatever was enabled, as the mapping
    // test below also shows.
    EXPECT_EQ(m.dpiStages, (Bytes8{0x02, 0x4E, 0x87, 0x0A, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(m.dpiBlocks[0], before.dpiBlocks[0]);  // the sensor's tuning goes back untouched
    const std::array<std::uint8_t, 24> colours{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The twelve colour bytes fill the start of DPI block 1, and the remaining twelve of its 24
    // bytes are zero.
    EXPECT_EQ(m.dpiBlocks[1], colours);
    EXPECT_EQ(m.lightEffect, (Bytes3{2, 5, 3}));
    // Block 0 takes mode 2 as its first byte and the 250 that the mapping produces for effect 2;
    // block 1 goes back as read.
    EXPECT_EQ(m.lightParams[0], (Bytes3{2, 250, 3}));
    EXPECT_EQ(m.lightParams[1], before.lightParams[1]);

    const auto matrices = buildKeyMatrices(record);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m.keyMatrices[i], matrices[i]) << "matrix " << i + 1;
    EXPECT_EQ(m.keyMatrices[2][0], 0x00);  // Mode B's first button: key 04
    EXPECT_EQ(m.keyMatrices[2][2], 0x04);
    EXPECT_EQ(m.keyMatrices[1], (KeyMatrix{}));
    EXPECT_EQ(m.keyMatrices[3], (KeyMatrix{}));
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_TRUE(std::equal(m.macros[i].begin(), m.macros[i].end(), record.macroImage(i))) << "macro " << i + 1;
    EXPECT_TRUE(std::equal(image.macros.begin(), image.macros.end(), record.macroArea.begin()));

    // Saved last, after every exchange, and with the record as it was.
    EXPECT_EQ(saved, (std::vector<std::string>{"settings", "labels"}));
    // Equal traffic counts at save time and at the end mean that no exchange with the mouse
    // happened after the settings were saved.
    EXPECT_EQ(trafficAtSave, mouse.traffic().size());
    EXPECT_EQ(savedRecord, record);

    // The debug log records the lighting values and each key matrix write, with matrices numbered
    // from 1.
    EXPECT_TRUE(log.contains("Effect:01\n,Option1:03\n,Option2:02\n"));
    EXPECT_TRUE(log.contains("Write KeyMatrix[1]:\n00f00001\n 00f10001\n"));
    EXPECT_TRUE(log.contains("Write KeyMatrix[4]:\n00000000\n"));
}

TEST_F(DownloadFixture, SendsTheFixedSeriesWithItsPauses) {
    ASSERT_TRUE(run(sampleRecord()).ok());
    // Forty command frames go out in a fixed order: twelve single frames, then 12 frames of 0x13,
    // 12 of 0x93 and 4 of 0x12.
    std::vector<std::uint8_t> expected{0x01, 0x8D, 0x87, 0x87, 0x90, 0x90, 0x10, 0x10, 0x07, 0x07, 0x0D, 0x11};
    expected.insert(expected.end(), 12, 0x13);
    expected.insert(expected.end(), 12, 0x93);
    expected.insert(expected.end(), 4, 0x12);
    EXPECT_EQ(series.codes, expected);
    // 59 chunks go out and 50 come back (2 plus 4 for each of 12 reads), while 17 frames get
    // replies.
    EXPECT_EQ(series.chunksSent, 59);
    EXPECT_EQ(series.chunksReceived, 2 + 12 * 4);
    EXPECT_EQ(series.replies, 1 + 2 + 2 + 12);
    EXPECT_EQ(std::count(series.pauses.begin(), series.pauses.end(), 2), 36);
    // The 59 pauses of 3 ms equal the 59 chunks sent. With 36 pauses of 2 ms, the sleeper totals
    // 36*2 + 59*3 = 72 + 177 = 249 ms.
    EXPECT_EQ(std::count(series.pauses.begin(), series.pauses.end(), 3), 59);
    EXPECT_EQ(series.pauses.size(), 95u);
    EXPECT_EQ(sleeper.total(), 249);

    // The second light-parameter request carries the first reply's bytes.
    const auto& sets = mouse.traffic();
    // Each SetFeature report skips its first byte; the next eight bytes are the scrambled frame,
    // which is unscrambled with the default key before comparison.
    std::vector<Bytes8> requests;
    for (const auto& e : sets)
        if (e.kind == WireExchange::Kind::SetFeature) {
            Bytes8 f;
            std::copy(e.report.begin() + 1, e.report.begin() + 9, f.begin());
            unscramble(f, defaultScrambleKey(), kScrambleTable);
            requests.push_back(f);
        }
    // Factory memory for sensor 1 is what the simulated mouse started with, so it is what the
    // first light-parameter reply carried.
    const Bytes3 p0 = SimulatedMouse::factoryMemory(1).lightParams[0];
    // requests[3] is the fourth frame sent, the second 0x87. Its last byte is 0xFF minus the low
    // byte of the sum of the others. For example, with p0 = 1, 2, 3 the sum is 0x87 + 1 + 6 =
    // 0x8E, and the check byte is 0x71.
    EXPECT_EQ(requests[3], (Bytes8{0x87, 0x01, p0[0], p0[1], p0[2], 0x00, 0x00,
                                   static_cast<std::uint8_t>(0xFF - ((0x87 + 1 + p0[0] + p0[1] + p0[2]) & 0xFF))}));
}

TEST_F(DownloadFixture, LightingModeZeroSendsTheMousesLightingBackUnchanged) {
    // Non-factory values are used so that sending back factory lighting instead of what was read
    // would be caught.
    mouse.memory().lightEffect = {3, 9, 0x41};
    mouse.memory().lightParams = {{{5, 6, 7}, {8, 9, 10}}};
    const MouseMemory before = mouse.memory();
    SettingsRecord record = sampleRecord();
    record.ledMode = 0;
    ASSERT_TRUE(run(record).ok());
    EXPECT_EQ(mouse.memory().lightEffect, before.lightEffect);
    EXPECT_EQ(mouse.memory().lightParams, before.lightParams);
}

// Each case fixes the lighting mode with its parameter and effect, plus the expected effect bytes
// and block 0. Traced: mode 2, parameter 3, effect 2 gives effect bytes 2, 4, 3 and block 0 of 2,
// 250, 3. Mode 1 with parameter 255 wraps parameter + 1 to 0. Modes 0 and 4 change nothing, and
// mode 2 with effect 5 keeps the read effect byte 9 and block 0.
TEST(DownloadMapping, LightingFollowsModeParameterAndEffect) {
    struct Case {
        std::uint8_t mode, param, effect;  // param and effect of the selected mode
        Bytes3 sentEffect, sentBlock0;
    };
    // The mouse reported effect 9 9 9 and block 0 = 7 7 7.
    const Case cases[] = {
        {1, 4, 0, {1, 5, 2}, {1, 7, 7}},   {2, 0, 1, {2, 1, 2}, {1, 7, 7}},    {2, 3, 2, {2, 4, 3}, {2, 250, 3}},
        {2, 3, 5, {2, 4, 9}, {7, 7, 7}},   {3, 2, 2, {3, 3, 9}, {2, 100, 10}}, {3, 2, 3, {3, 3, 9}, {3, 5, 5}},
        {3, 2, 1, {3, 3, 9}, {7, 7, 7}},   {0, 2, 2, {9, 9, 9}, {7, 7, 7}},    {4, 2, 2, {9, 9, 9}, {7, 7, 7}},
        {1, 255, 0, {1, 0, 2}, {1, 7, 7}},
    };
    for (const auto& c : cases) {
        SettingsRecord record = zeroRecord();
        record.ledMode = c.mode;
        // Only modes 1 to 3 have a slot in ledParam and ledEffect; other modes leave the zero
        // record's values.
        if (c.mode >= 1 && c.mode <= 3) {
            record.ledParam[c.mode - 1u] = c.param;
            record.ledEffect[c.mode - 1u] = c.effect;
        }
        DeviceImage image;
        image.lightEffect = {9, 9, 9};
        image.lightParams = {{{7, 7, 7}, {6, 6, 6}}};
        applyLightingMapping(record, image);
        EXPECT_EQ(image.lightEffect, c.sentEffect) << int(c.mode) << "/" << int(c.effect);
        EXPECT_EQ(image.lightParams[0], c.sentBlock0) << int(c.mode) << "/" << int(c.effect);
        // Block 1 comes back as 6, 6, 6 in every case, so the mapping never touches it.
        EXPECT_EQ(image.lightParams[1], (Bytes3{6, 6, 6}));
    }
}

// Stage bytes come from a table per sensor, indexed by level, and a disabled stage gets its top
// bit set. For example, sensor 0 at level 11, disabled, gives 0xA8, while enabled levels 8 to 10
// give 0x25 to 0x27.
TEST(DownloadMapping, StageBytesComeFromTheSensorsTable) {
    struct Case {
        std::uint8_t sensor;
        std::array<std::uint8_t, 4> level, enabled;
        Bytes8 stages;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0x81, 0x81, 0x81, 0x81, 0x80, 0x80, 0x80, 0x80}},
        {1, {0, 11, 0, 0}, {0, 1, 0, 0}, {0x82, 0x4E, 0x82, 0x82, 0x80, 0x80, 0x80, 0x80}},
        {0, {8, 9, 10, 11}, {1, 1, 1, 0}, {0x25, 0x26, 0x27, 0xA8, 0x80, 0x80, 0x80, 0x80}},
        {2, {7, 0, 1, 2}, {1, 1, 1, 1}, {0x2A, 0x02, 0x04, 0x06, 0x80, 0x80, 0x80, 0x80}},
        {3, {7, 7, 0, 0}, {1, 0, 1, 1}, {0x08, 0x88, 0x01, 0x01, 0x80, 0x80, 0x80, 0x80}},
        {5, {1, 2, 3, 4}, {1, 0, 1, 0}, {0x00, 0x80, 0x00, 0x80, 0x80, 0x80, 0x80, 0x80}},
        // Levels past the table (damaged file, another sensor's scale) take its top entry.
        {2, {11, 200, 0, 0}, {1, 0, 1, 1}, {0x2A, 0xAA, 0x02, 0x02, 0x80, 0x80, 0x80, 0x80}},
    };
    for (const auto& c : cases) {
        SettingsRecord record = zeroRecord();
        record.dpiLevel = c.level;
        record.dpiStageEnabled = c.enabled;
        DeviceImage image;
        fillDpiStages(record, c.sensor, image);
        EXPECT_EQ(image.dpiStages, c.stages) << "sensor " << int(c.sensor);
        // The count is 4 even when no stage is enabled, as the first case shows.
        EXPECT_EQ(image.dpiStageCount, 4);
    }
}

TEST_F(DownloadFixture, NoMouseMeansNothingIsSentOrSaved) {
    // A null protocol must fail with NoDevice before any save callback runs.
    const auto result = downloadSettings(nullptr, sampleRecord(), 0, image, saves, log);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, ErrorCode::NoDevice);
    EXPECT_TRUE(saved.empty());
    // A Protocol that was never opened also fails, and the mouse sees no traffic from either
    // attempt.
    Protocol closed(sleeper);
    EXPECT_FALSE(downloadSettings(&closed, sampleRecord(), 0, image, saves, log).ok());
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(mouse.traffic().empty());
}

TEST_F(DownloadFixture, AnUnplugHalfwayLetsTheRestFailQuietlyAndStillSaves) {
    mouse.unplugAfter(60);  // somewhere in the macro writes
    const MouseMemory before = mouse.memory();
    const auto result = run(sampleRecord());
    // An unplug is not an error here: the download reports success, and both saves still happen.
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->settingsSaved);
    EXPECT_EQ(saved, (std::vector<std::string>{"settings", "labels"}));
    EXPECT_FALSE(mouse.plugged());
    EXPECT_EQ(mouse.memory().reportRateCode, 2);                // sent before the unplug
    EXPECT_EQ(mouse.memory().keyMatrices, before.keyMatrices);  // never arrived
    EXPECT_EQ(series.codes.size(), 40u);                        // the series still ran to its end
    // The pauses still total 249 ms, so failed exchanges keep the same timing as a clean run.
    EXPECT_EQ(sleeper.total(), 249);
}

TEST_F(DownloadFixture, BadReplyHeadersAreDroppedAndTheSeriesGoesOn) {
    mouse.spoilReplyHeader({CommandCode::GetLightParams, 1, 9, {}});
    mouse.spoilReplyHeader({CommandCode::ReadDpiBlock, 0, 2, {}});
    mouse.spoilReplyHeader({CommandCode::ReadMacro, 4, 13, {}});
    mouse.spoilReplyHeader({CommandCode::ReadMacro, 6, {}, 200});
    // Preloading the image marks what a rejected read leaves behind: 0x33 for DPI block 0 and 1,
    // 2, 3 for light block 1.
    image.dpiBlocks.fill(0x33);
    image.lightParams[1] = {1, 2, 3};
    const SettingsRecord record = sampleRecord();
    ASSERT_TRUE(run(record).ok());

    // The rejected DPI block 0 goes back as the buffer held it; everything
    // else is as in a clean run.
    EXPECT_TRUE(std::all_of(mouse.memory().dpiBlocks[0].begin(), mouse.memory().dpiBlocks[0].end(),
                            [](auto b) { return b == 0x33; }));
    EXPECT_EQ(mouse.memory().lightParams[1], (Bytes3{1, 2, 3}));
    EXPECT_TRUE(std::equal(image.macros.begin(), image.macros.end(), record.macroArea.begin()));
    EXPECT_EQ(mouse.memory().keyMatrices[0], buildKeyMatrices(record)[0]);
    EXPECT_EQ(mouse.memory().dpiStages, (Bytes8{0x02, 0x4E, 0x87, 0x0A, 0x80, 0x80, 0x80, 0x80}));
    // The log holds one line containing "rejected" per spoiled header, four in all.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("rejected") != std::string::npos; }),
              4);
}

}  // namespace
}  // namespace qx17

namespace qx17 {
namespace {

// The simulated mouse's channel while another program holds the mouse
// (until `freeAfter` more attempts to take it).
class HeldChannel final : public HidChannel {
public:
    // Every report call passes straight to the wrapped channel; only the exclusive lock is
    // simulated. A negative freeAfter never grants the lock, zero grants it at once, and N refuses
    // N attempts first.
    HeldChannel(HidChannel& inner, int freeAfter) : m_inner(inner), m_freeAfter(freeAfter) {}
    ReportLengths lengths() const override { return m_inner.lengths(); }
    bool setFeature(std::span<const std::uint8_t> r) override { return m_inner.setFeature(r); }
    bool getFeature(std::span<std::uint8_t> r) override { return m_inner.getFeature(r); }
    bool writeOutput(std::span<const std::uint8_t> r) override { return m_inner.writeOutput(r); }
    int readInput(std::span<std::uint8_t> r, int timeoutMs) override { return m_inner.readInput(r, timeoutMs); }
    bool tryLockExclusive() override {
        if (m_freeAfter < 0) return false;  // never free
        if (m_freeAfter > 0) {
            --m_freeAfter;
            return false;
        }
        // held lets a test see whether the lock is taken at a given moment.
        held = true;
        return true;
    }
    void unlockExclusive() override { held = false; }
    bool held = false;

private:
    HidChannel& m_inner;
    int m_freeAfter;
};

TEST_F(DownloadFixture, WaitsForAnotherProgramAndHoldsTheMouseForTheWholeSeries) {
    HeldChannel channel(mouse.configChannel(), 3);
    ASSERT_TRUE(protocol.open(channel));
    int waited = 0;
    // Counts how often the download reports that it is waiting; three refused attempts must
    // produce a single notice.
    saves.waitingForMouse = [&] { ++waited; };
    // The save result is whether the lock is held, so settingsSaved being true proves the lock
    // lasted until after the series.
    saves.saveSettings = [&](const SettingsRecord&) { return channel.held; };
    const auto result = run(sampleRecord());
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->settingsSaved) << "held until the end";
    EXPECT_EQ(waited, 1);
    EXPECT_FALSE(channel.held) << "released afterwards";
    EXPECT_EQ(mouse.memory().reportRateCode, 2);
}

TEST_F(DownloadFixture, RefusesWithAClearMessageWhenTheMouseStaysBusy) {
    HeldChannel channel(mouse.configChannel(), -1);
    ASSERT_TRUE(protocol.open(channel));
    // A short wait keeps the test fast; with freeAfter at -1, the lock is never granted within it.
    saves.lockWaitMs = 50;
    int waited = 0;
    saves.waitingForMouse = [&] { ++waited; };
    const auto result = run(sampleRecord());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message,
              "Another program is sending settings to the mouse. Nothing was sent; try again when it has finished.");
    EXPECT_EQ(waited, 1);
    // Refusal happens before the first exchange, so there is no traffic and no save.
    EXPECT_TRUE(mouse.traffic().empty());
    EXPECT_TRUE(saved.empty());
}

}  // namespace
}  // namespace qx17
