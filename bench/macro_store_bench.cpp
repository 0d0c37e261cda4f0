// Reading a large record.ini: the macro list and the twelve images a rebuild
// builds from it. Both must grow linearly with the file; a 2 MB file (about
// 120,000 lines) should list and build in well under a second. Two shapes: a
// few macros with very many lines, and very many small sections.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "macros/MacroImageBuilder.h"
#include "macros/MacroStore.h"
#include "settings/SettingsRecord.h"

namespace {

namespace fs = std::filesystem;

// Macros of `linesPerMacro` lines each until the text reaches `bytes`.
std::string recordIni(std::size_t bytes, std::size_t linesPerMacro) {
    std::string text;
    for (int macro = 0; text.size() < bytes; ++macro) {
        text += "[Macro" + std::to_string(macro) +
                "]\r\nMacroLoopTimes=1\r\nItemCount=" + std::to_string(linesPerMacro) + "\r\n";
        for (std::size_t i = 0; i < linesPerMacro; ++i) {
            const char* line = i % 3 == 0 ? "A   Dn" : i % 3 == 1 ? "50 ms" : "A   Up";
            text += "Item" + std::to_string(i) + "=" + line + "\r\n";
        }
    }
    return text;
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
    const RecordIniFile file(static_cast<std::size_t>(state.range(0)),
                             static_cast<std::size_t>(state.range(1)));
    const qx17::MacroStore store(file.path());
    qx17::SettingsRecord record = qx17::zeroRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.listMacros());
        benchmark::DoNotOptimize(qx17::MacroImageBuilder::rebuildAll(store, record));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_kB"] = static_cast<double>(file.size()) / 1024.0;
}

// Few long macros (the shape that took 96 s for 1.7 MB) ...
BENCHMARK(BM_ListAndRebuild)
    ->Args({256 << 10, 20000})
    ->Args({1 << 20, 20000})
    ->Args({2 << 20, 100000})
    ->Unit(benchmark::kMillisecond);
// ... and very many short sections.
BENCHMARK(BM_ListAndRebuild)->Args({256 << 10, 1})->Args({2 << 20, 1})->Args({8 << 20, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
