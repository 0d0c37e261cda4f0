#pragma once
// The transfer buffers of the settings download. They live as long as the
// program: a buffer the download does not refill keeps its earlier contents.
// DPI blocks and macro images are stored back to back so a read reply can be
// placed by the index it names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qx17 {

struct DeviceImage {
    static constexpr std::size_t kDpiBlockSize = 24;
    static constexpr std::size_t kDpiBlocks = 2;
    static constexpr std::size_t kMacroSize = 128;
    static constexpr std::size_t kMacros = 12;
    static constexpr std::size_t kStageBytes = 8;

    std::array<std::uint8_t, 3> lightEffect{};                 // effect, option 1, option 2
    std::array<std::array<std::uint8_t, 3>, 2> lightParams{};  // parameter blocks 0 and 1
    std::array<std::uint8_t, kDpiBlocks * kDpiBlockSize> dpiBlocks{};
    std::uint8_t dpiStageCount = 0;
    std::array<std::uint8_t, kStageBytes> dpiStages{};
    std::array<std::array<std::uint8_t, 64>, 4> keyMatrices{};  // index 0 = matrix 1
    std::array<std::uint8_t, kMacros * kMacroSize> macros{};    // macro 1 first

    std::span<std::uint8_t, kDpiBlockSize> dpiBlock(std::size_t block) {
        return std::span<std::uint8_t, kDpiBlockSize>(dpiBlocks.data() + block * kDpiBlockSize, kDpiBlockSize);
    }
    std::span<std::uint8_t, kMacroSize> macro(std::size_t slot) {
        return std::span<std::uint8_t, kMacroSize>(macros.data() + slot * kMacroSize, kMacroSize);
    }
};

}  // namespace qx17
