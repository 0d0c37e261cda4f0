// The settings download against the simulated mouse with real pauses. The
// download's own pauses add up to 249 ms; everything else (framing,
// scrambling, the simulated firmware, sleep overshoot) should stay within a
// tenth of that. Prints the ratio of the measured time to 249 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "common/Sleeper.h"
#include "device/Protocol.h"
#include "device/SettingsDownload.h"
#include "device/simulated/SimulatedMouse.h"
#include "settings/SettingsRecord.h"

namespace {

constexpr double kPausesMs = 249.0;
constexpr double kTargetRatio = 1.1;

std::vector<double> g_samplesMs;

qx17::SettingsRecord benchRecord() {
    qx17::SettingsRecord record = qx17::zeroRecord();
    qx17::resetButtonAssignments(record);
    record.reportRateCode = 1;
    record.dpiLevel = {1, 3, 5, 7};
    record.dpiStageEnabled = {1, 1, 1, 1};
    record.ledMode = 2;
    record.ledEffect = {1, 2, 2};
    for (std::size_t i = 0; i < record.macroArea.size(); ++i) record.macroArea[i] = static_cast<std::uint8_t>(i);
    return record;
}

void BM_DownloadWithRealPauses(benchmark::State& state) {
    const qx17::SettingsRecord record = benchRecord();
    qx17::RealSleeper sleeper;
    qx17::SimulatedMouse mouse;
    qx17::Protocol protocol(sleeper);
    if (!protocol.open(mouse.configChannel()) || !protocol.probe().present) {
        state.SkipWithError("the simulated mouse did not answer");
        return;
    }
    qx17::DeviceImage image;
    const qx17::DownloadSaves saves;  // the saves are file work, measured elsewhere
    g_samplesMs.clear();
    for (auto _ : state) {
        mouse.clearTraffic();
        const auto start = std::chrono::steady_clock::now();
        auto result = qx17::downloadSettings(&protocol, record, 0, image, saves);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result);
        g_samplesMs.push_back(ms);
    }
    state.counters["ratio"] = std::accumulate(g_samplesMs.begin(), g_samplesMs.end(), 0.0) /
                              static_cast<double>(std::max<std::size_t>(g_samplesMs.size(), 1)) / kPausesMs;
}
BENCHMARK(BM_DownloadWithRealPauses)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_samplesMs.empty()) return 1;
    // The median: a busy machine delays the odd wake-up by milliseconds,
    // which says nothing about the download itself.
    std::vector<double> sorted = g_samplesMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    const double ratio = median / kPausesMs;
    std::printf("download: median %.2f ms, mean %.2f ms, best %.2f ms over %zu runs; pauses %.0f ms\n", median, mean,
                sorted.front(), sorted.size(), kPausesMs);
    std::printf("ratio (median / pauses) %.3f, target <= %.1f: %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "MISSED");
    return ratio <= kTargetRatio ? 0 : 1;
}
