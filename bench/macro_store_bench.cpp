// Reading a large record.ini: the macro list and the twelve images a rebuild
// builds from it, in MB/s of file (goal: at least 10 MB/s at every size).
// Shapes: a few macros with very many lines, very many small sections, and
// one 150,000-line macro followed by 3,000 small ones (about 2.9 MB). Then
// the Advanced page shown again over such a file: the macro editor rebuilt
// from a store that has read the file before.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <chrono>
#include <thread>

#include "common/MessageSink.h"
#include "macros/MacroEditor.h"
#include "macros/MacroImageBuilder.h"
#include "macros/MacroStore.h"
#include "settings/SettingsRecord.h"
#include "ui/UiTexts.h"

namespace {

namespace fs = std::filesystem;

std::string section(int macro, std::size_t lines) {
    std::string text =
        "[Macro" + std::to_string(macro) + "]\r\nMacroLoopTimes=1\r\nItemCount=" + std::to_string(lines) + "\r\n";
    for (std::size_t i = 0; i < lines; ++i) {
        const char* line = i % 3 == 0 ? "A   Dn" : i % 3 == 1 ? "50 ms" : "A   Up";
        text += "Item" + std::to_string(i) + "=" + line + "\r\n";
    }
    return text;
}

// Macros of `linesPerMacro` lines each until the text reaches `bytes`; with
// linesPerMacro 0, one macro of 150,000 lines and 3,000 of three lines.
std::string recordIni(std::size_t bytes, std::size_t linesPerMacro) {
    std::string text;
    if (linesPerMacro == 0) {
        text = section(0, 150000);
        for (int macro = 1; macro <= 3000; ++macro) text += section(macro, 3);
        return text;
    }
    for (int macro = 0; text.size() < bytes; ++macro) text += section(macro, linesPerMacro);
    return text;
}

void reportRate(benchmark::State& state, std::size_t fileSize) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
    state.counters["file_kB"] = static_cast<double>(fileSize) / 1024.0;
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * fileSize) / 1e6, benchmark::Counter::kIsRate);
}

class RecordIniFile {
public:
    RecordIniFile(std::size_t bytes, std::size_t linesPerMacro)
        : m_path(fs::temp_directory_path() / ("qx17-bench-" + std::to_string(::getpid()) + "-record.ini")) {
        const std::string text = recordIni(bytes, linesPerMacro);
        std::ofstream(m_path, std::ios::binary) << text;
        m_size = text.size();
    }
    ~RecordIniFile() { fs::remove(m_path); }
    const fs::path& path() const { return m_path; }
    std::size_t size() const { return m_size; }

private:
    fs::path m_path;
    std::size_t m_size = 0;
};

// range(0): file size in bytes; range(1): lines per macro.
void BM_ListAndRebuild(benchmark::State& state) {
    const RecordIniFile file(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const qx17::MacroStore store(file.path());
    qx17::SettingsRecord record = qx17::zeroRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.listMacros());
        benchmark::DoNotOptimize(qx17::MacroImageBuilder::rebuildAll(store, record));
    }
    reportRate(state, file.size());
}

// Few long macros (the shape that took 96 s for 1.7 MB) ...
BENCHMARK(BM_ListAndRebuild)
    ->Args({256 << 10, 20000})
    ->Args({1 << 20, 20000})
    ->Args({2 << 20, 100000})
    ->Unit(benchmark::kMillisecond);
// ... and very many short sections.
BENCHMARK(BM_ListAndRebuild)
    ->Args({256 << 10, 1})
    ->Args({2 << 20, 1})
    ->Args({8 << 20, 1})
    ->Unit(benchmark::kMillisecond);
// ... and one huge macro before thousands of small ones.
BENCHMARK(BM_ListAndRebuild)->Args({0, 0})->Unit(benchmark::kMillisecond);

// The Advanced page shown again: its editor is built anew from the store the
// page keeps, over a file that has not changed since it was last read.
void BM_AdvancedPageShownAgain(benchmark::State& state) {
    const RecordIniFile file(0, 0);
    // Only a file that has been left alone for a moment is trusted unchanged
    // on its size and times.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    qx17::MacroStore store(file.path());
    qx17::SettingsRecord record = qx17::zeroRecord();
    qx17::StderrMessageSink messages;
    qx17::MacroEditor editor(store, record, messages, qx17::uiTexts(qx17::Language::English));
    editor.build();
    for (auto _ : state) editor.build();
    state.counters["file_kB"] = static_cast<double>(file.size()) / 1024.0;
}
BENCHMARK(BM_AdvancedPageShownAgain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
