#pragma once
// The 8-byte command frame: every exchange with the mouse starts with one.
// Byte 0 is the command code (bit 7 set = the mouse answers with a reply
// frame), bytes 1..6 the parameters, byte 7 the checksum that makes all eight
// bytes sum to 0xFF.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace qx17 {

constexpr std::size_t kFrameSize = 8;
constexpr std::size_t kChunkSize = 32;  // data bytes per bulk output or input report

enum class CommandCode : std::uint8_t {
    Probe = 0x00,
    SetReportRate = 0x01,
    SetSensor = 0x03,
    SetLightParams = 0x07,
    SetLightEffect = 0x0D,
    WriteDpiBlock = 0x10,
    WriteDpiStages = 0x11,
    WriteKeyMatrix = 0x12,
    WriteMacro = 0x13,
    GetSensor = 0x83,
    GetLightParams = 0x87,
    GetLightEffect = 0x8D,
    ReadDpiBlock = 0x90,
    ReadMacro = 0x93,
};

// The name of a command code ("ReadMacro"), or an empty view for a code the
// mouse does not know.
std::string_view commandName(std::uint8_t code);

// Bulk commands carry the data length in byte 2; the data travels in 32-byte
// chunks, the last one padded with zeros.
constexpr std::size_t chunkCount(std::size_t length) { return (length + kChunkSize - 1) / kChunkSize; }

// Byte 7 of a frame whose bytes 0..6 are given.
std::uint8_t frameChecksum(const std::uint8_t* bytes);

struct CommandFrame {
    std::array<std::uint8_t, kFrameSize> bytes{};

    CommandFrame() = default;
    // code followed by up to six parameter bytes; the checksum is set.
    CommandFrame(CommandCode code, std::initializer_list<std::uint8_t> params);

    std::uint8_t code() const { return bytes[0]; }
    bool isRead() const { return (bytes[0] & 0x80) != 0; }
    std::uint8_t& operator[](std::size_t i) { return bytes[i]; }
    std::uint8_t operator[](std::size_t i) const { return bytes[i]; }

    // Recomputes byte 7 from bytes 0..6.
    void setChecksum() { bytes[7] = frameChecksum(bytes.data()); }
    bool checksumValid() const { return bytes[7] == frameChecksum(bytes.data()); }

    bool operator==(const CommandFrame&) const = default;
};

// Every command the program sends, by name. Block and matrix numbers are the
// wire values (DPI blocks and light-parameter blocks 0..1, key matrices
// 1..4, macros 1..12).
namespace commands {

constexpr std::uint8_t kProbeEcho[4] = {0xAA, 0xDD, 0x3B, 0x62};
constexpr std::uint8_t kDpiBlockLength = 24;
constexpr std::uint8_t kDpiStagesLength = 8;
constexpr std::uint8_t kDpiStageCount = 4;
constexpr std::uint8_t kKeyMatrixLength = 64;
constexpr std::uint8_t kMacroLength = 128;

CommandFrame probe();
CommandFrame setReportRate(std::uint8_t reportRateCode);
CommandFrame setSensor(const std::array<std::uint8_t, 4>& sensor);
CommandFrame setLightParams(std::uint8_t block, const std::array<std::uint8_t, 3>& params);
CommandFrame setLightEffect(const std::array<std::uint8_t, 3>& effect);
CommandFrame writeDpiBlock(std::uint8_t block);
CommandFrame writeDpiStages();
CommandFrame writeKeyMatrix(std::uint8_t matrix);
CommandFrame writeMacro(std::uint8_t macro);
CommandFrame getSensor();
CommandFrame getLightParams(std::uint8_t block);
CommandFrame getLightEffect();
CommandFrame readDpiBlock(std::uint8_t block);
CommandFrame readMacro(std::uint8_t macro);

}  // namespace commands

}  // namespace qx17
