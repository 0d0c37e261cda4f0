// Faults at every step of talking to the mouse: the probe, the sensor read
// and every frame and bulk report of the settings download. For each
// exchange the mouse is pulled out exactly there, or that one report is
// damaged on the wire; each case must end after a bounded number of calls,
// with presence and notices right, config.bin saved as the download rules
// say, and a complete and correct download after the mouse is plugged in
// again.

#include "buttons/ButtonCodes.h"
#include "device/DeviceImage.h"
#include "device/DpiTable.h"
#include "device/MouseLink.h"
#include "device/Protocol.h"
#include "device/SettingsDownload.h"
#include "device/simulated/SimulatedDevice.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "support/RecordingLinkListener.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace qx17 {
namespace {

constexpr DeviceNotice kDetected{kNoticeMouseDetected, 0};
constexpr DeviceNotice kNotDetected{kNoticeMouseNotDetected, 0};
// The probe: plain frame and its reply, then the scrambled frame and its reply.
constexpr int kProbeExchanges = 4;

SettingsRecord recordNumber(int n) {
    SettingsRecord r = factoryRecord();
    r.reportRateCode = n == 1 ? 2 : 8;
    r.dpiLevel = {static_cast<std::uint8_t>(n), 2, 4, 6};
    r.dpiStageEnabled = {1, 1, static_cast<std::uint8_t>(n == 1), 1};
    for (std::size_t i = 0; i < r.dpiStageColor.size(); ++i)
        r.dpiStageColor[i] = static_cast<std::uint8_t>(static_cast<std::size_t>(n) * 40 + i);
    r.ledMode = 2;
    r.ledParam = {0, static_cast<std::uint8_t>(n), 0};
    r.ledEffect = {1, 2, 0};
    r.keyConfig1.functionKind[3] = 11;
    r.keyConfig1.singleKeyCode[3] = static_cast<std::uint8_t>(0x04 + n);
    for (std::size_t i = 0; i < r.macroArea.size(); ++i) r.macroArea[i] = static_cast<std::uint8_t>(i * n + 3);
    return r;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string configBytes(const SettingsRecord& record) {
    const Bytes b = configFileBytes(record, 1);
    return {b.begin(), b.end()};
}

// The program's side of one session: the window starts (probe), the Basic
// page shows (sensor read), OK sends the record.
struct Session {
    explicit Session(std::uint8_t sensorType = 1)
        : device(options(sensorType)),
          enumerator(device.makeEnumerator()),
          monitor(device.makeMonitor()),
          link(*enumerator, sleeper, listener) {
        const Bytes seed = factoryConfigFile();
        std::ofstream(config, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    ~Session() { link.shutdown(); }

    static SimulatedDeviceOptions options(std::uint8_t sensorType) {
        SimulatedDeviceOptions o;
        o.mouse.sensorType = sensorType;
        return o;
    }

    SimulatedMouse& mouse() { return device.mouse(); }

    Result<DownloadSummary> download(const SettingsRecord& record) {
        DownloadSaves saves;
        saves.saveSettings = [this](const SettingsRecord& r) { return saveConfigFile(config, r, messages); };
        return downloadSettings(link.protocol(), record, static_cast<std::uint8_t>(link.sensorType()), image, saves);
    }

    // Start, sensor read, download; whether the download found a mouse.
    bool run(const SettingsRecord& record) {
        link.start();
        link.exchangeSensor();
        return download(record).ok();
    }

    void hotplug() { link.handleHotplug(monitor->takeEvents()); }

    void replug() {
        device.unplug();
        hotplug();
        device.plug();
        hotplug();
    }

    // What the mouse holds is what `record` asks for, for the sensor the
    // mouse reports now.
    void expectMouseHolds(const SettingsRecord& record) {
        const MouseMemory& m = mouse().memory();
        EXPECT_EQ(m.reportRateCode, record.reportRateCode);
        const auto matrices = buildKeyMatrices(record);
        for (std::size_t i = 0; i < matrices.size(); ++i) EXPECT_EQ(m.keyMatrices[i], matrices[i]) << "matrix " << i;
        for (std::size_t i = 0; i < kMacroSlots; ++i)
            EXPECT_TRUE(std::equal(m.macros[i].begin(), m.macros[i].end(), record.macroImage(i))) << "macro " << i;
        EXPECT_EQ(m.dpiStageCount, 4);
        for (std::size_t s = 0; s < kDpiStages; ++s)
            EXPECT_EQ(m.dpiStages[s], dpiStageByte(m.sensor[0], record.dpiLevel[s], record.dpiStageEnabled[s] != 0))
                << "stage " << s;
        EXPECT_TRUE(std::equal(record.dpiStageColor.begin(), record.dpiStageColor.end(), m.dpiBlocks[1].begin()));
        EXPECT_EQ(m.lightEffect[0], 2);
        EXPECT_EQ(m.lightEffect[1], record.ledParam[1] + 1);
        EXPECT_EQ(m.lightParams[0], (std::array<std::uint8_t, 3>{2, 250, 3}));
    }

    test::TempDir dir;
    std::filesystem::path config = dir / "config.bin";
    SimulatedDevice device;
    std::unique_ptr<HidEnumerator> enumerator;
    std::unique_ptr<HotplugMonitor> monitor;
    test::RecordingSleeper sleeper;
    test::RecordingLinkListener listener;
    test::RecordingMessageSink messages;
    DeviceImage image;
    MouseLink link;
};

// The number of channel calls and the pauses of a session without faults.
struct CleanRun {
    std::size_t exchanges = 0;
    int pauseMs = 0;
};

CleanRun cleanRun() {
    Session s;
    EXPECT_TRUE(s.run(recordNumber(1)));
    s.expectMouseHolds(recordNumber(1));
    return {s.mouse().traffic().size(), s.sleeper.total()};
}

// After the fault: plugged in again, a new download is complete and correct.
void expectNextDownloadComplete(Session& s) {
    s.replug();
    ASSERT_TRUE(s.link.present());
    EXPECT_EQ(s.listener.notices.back(), kDetected);
    const auto summary = s.download(recordNumber(2));
    ASSERT_TRUE(summary.ok());
    EXPECT_TRUE(summary->settingsSaved);
    EXPECT_EQ(fileBytes(s.config), configBytes(recordNumber(2)));
    s.expectMouseHolds(recordNumber(2));
}

TEST(DownloadFaults, UnpluggedAtEveryExchange) {
    const CleanRun clean = cleanRun();
    ASSERT_GT(clean.exchanges, 150u);
    const std::string factory = fileBytes(Session().config);

    for (std::size_t k = 0; k < clean.exchanges; ++k) {
        SCOPED_TRACE("unplugged at exchange " + std::to_string(k));
        Session s;
        s.mouse().unplugAfter(static_cast<int>(k));
        const bool downloaded = s.run(recordNumber(1));
        EXPECT_LE(s.mouse().traffic().size(), clean.exchanges);
        EXPECT_LE(s.sleeper.total(), clean.pauseMs);

        // Found by the probe only when it went through; the download runs
        // (and saves) whenever the mouse was found, however far it got.
        const bool found = k >= kProbeExchanges;
        EXPECT_EQ(downloaded, found);
        EXPECT_EQ(fileBytes(s.config), found ? configBytes(recordNumber(1)) : factory);
        EXPECT_TRUE(s.messages.messages.empty());

        s.hotplug();  // the removal reaches the program
        EXPECT_FALSE(s.link.present());
        EXPECT_EQ(s.listener.notices, found ? (std::vector<DeviceNotice>{kDetected, kNotDetected})
                                            : std::vector<DeviceNotice>{kNotDetected});
        EXPECT_EQ(s.listener.hides, found ? 1 : 0);
        EXPECT_EQ(s.link.protocol(), nullptr);
        EXPECT_FALSE(s.download(recordNumber(2)).ok());  // nothing to send to

        expectNextDownloadComplete(s);
        if (::testing::Test::HasFailure()) break;  // one case in detail is enough
    }
}

TEST(DownloadFaults, DamagedReportAtEveryExchange) {
    const CleanRun clean = cleanRun();
    const std::string factory = fileBytes(Session().config);

    for (std::size_t k = 0; k < clean.exchanges; ++k) {
        SCOPED_TRACE("damaged at exchange " + std::to_string(k));
        Session s;
        s.mouse().damageAfter(static_cast<int>(k));
        const bool downloaded = s.run(recordNumber(1));
        // A damaged length byte may announce up to 255 bytes: 8 input
        // reports where 4 were due.
        EXPECT_LE(s.mouse().traffic().size(), clean.exchanges + 8);
        EXPECT_LE(s.sleeper.total(), clean.pauseMs);

        // Only the scrambled probe and its echo decide presence; the plain
        // attempt before them may be lost without harm.
        const bool found = k != 2 && k != 3;
        EXPECT_EQ(s.link.present(), found);
        EXPECT_EQ(downloaded, found);
        EXPECT_EQ(s.listener.notices, std::vector<DeviceNotice>{found ? kDetected : kNotDetected});
        EXPECT_EQ(fileBytes(s.config), found ? configBytes(recordNumber(1)) : factory);

        expectNextDownloadComplete(s);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace qx17
