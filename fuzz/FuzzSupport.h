#pragma once
// Helpers shared by the fuzz targets: a reader that hands out the fuzzer's
// bytes piece by piece, a scratch file for parsers that read from disk, and a
// check that stops the run with a message (libFuzzer then keeps the input).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <string_view>
#include "settings/TextEncoding.h"

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace qx17::fuzz {

// Takes bytes from the front of the input; once it is used up every read
// gives zeros, so a target never reads past the fuzzer's buffer.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    // A value in [0, bound) (bound > 0).
    std::size_t below(std::size_t bound) { return byte() % bound; }

    // Up to `count` bytes, fewer when the input ends.
    std::string bytes(std::size_t count) {
        const std::size_t n = count < remaining() ? count : remaining();
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return out;
    }
    std::string rest() { return bytes(remaining()); }

    // A short text of valid UTF-8 drawn from ASCII, Latin, Cyrillic, Chinese
    // and characters outside the basic plane, so encodings are exercised.
    std::string text(std::size_t maxChars) {
        static constexpr char32_t kBlocks[] = {0x20, 0xA0, 0x400, 0x4E00, 0x1F600};
        std::string out;
        const std::size_t n = below(maxChars + 1);
        for (std::size_t i = 0; i < n && !empty(); ++i) {
            const std::uint8_t b = byte();
            const char32_t base = kBlocks[b % 5];
            const char32_t cp = base + (b / 5) % (base == 0x20 ? 0x5F : 0x30);
            appendUtf8(out, cp);
        }
        return out;
    }
    // A name of ASCII letters and digits, one character at least.
    std::string name(std::size_t maxChars) {
        static constexpr std::string_view kChars = "abcXYZ0189_-";
        std::string out(1, 'n');
        const std::size_t n = below(maxChars);
        for (std::size_t i = 0; i < n && !empty(); ++i) out += kChars[below(kChars.size())];
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A folder of this process for parsers that only read from disk; on a RAM
// file system when there is one, so a long run does not wear a disk.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path();
        std::filesystem::path dir = base / ("qx17-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return dir;
    }();
    return folder;
}

inline std::filesystem::path writeScratchFile(const std::string& name, std::string_view bytes) {
    std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace qx17::fuzz
