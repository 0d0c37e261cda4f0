/*
 * Builds the 8-byte command frames sent to the mouse. The constructor writes the code into byte 0
 * and the parameters from byte 1, leaves unused bytes at zero and seals byte 7 with frameChecksum.
 * The factories in `commands` fix each command's parameter layout, so callers never place bytes by
 * hand. commandName maps a raw code byte back to its enumerator's name.
 */
#include "device/CommandFrame.h"

#include <cassert>

namespace qx17 {

std::string_view commandName(std::uint8_t code) {
    // Any byte can be cast here. A value with no enumerator matches no case and falls through to
    // the empty view below.
    switch (static_cast<CommandCode>(code)) {
        case CommandCode::Probe: return "Probe";
        case CommandCode::SetReportRate: return "SetReportRate";
        case CommandCode::SetSensor: return "SetSensor";
        case CommandCode::SetLightParams: return "SetLightParams";
        case CommandCode::SetLightEffect: return "SetLightEffect";
        case CommandCode::WriteDpiBlock: return "WriteDpiBlock";
        case CommandCode::WriteDpiStages: return "WriteDpiStages";
        case CommandCode::WriteKeyMatrix: return "WriteKeyMatrix";
        case CommandCode::WriteMacro: return "WriteMacro";
        case CommandCode::GetSensor: return "GetSensor";
        case CommandCode::GetLightParams: return "GetLightParams";
        case CommandCode::GetLightEffect: return "GetLightEffect";
        case CommandCode::ReadDpiBlock: return "ReadDpiBlock";
        case CommandCode::ReadMacro: return "ReadMacro";
    }
    // For example 0x02, which lies between SetReportRate and SetSensor, ends here.
    return {};
}

std::uint8_t frameChecksum(const std::uint8_t* bytes) {
    unsigned sum = 0;
    // Sums bytes 0..6 in an unsigned int, so no byte is lost to overflow before the mask.
    for (std::size_t i = 0; i < kFrameSize - 1; ++i) sum += bytes[i];
    // For getSensor's frame (83 followed by six zeros) the sum is 0x83, so byte 7 becomes 0x7C and
    // the eight bytes total 0xFF.
    return static_cast<std::uint8_t>(0xFF - (sum & 0xFF));
}

CommandFrame::CommandFrame(CommandCode code, std::initializer_list<std::uint8_t> params) {
    // At most six parameters fit, in bytes 1..6, because byte 7 is reserved for the checksum.
    assert(params.size() <= kFrameSize - 2);
    bytes[0] = static_cast<std::uint8_t>(code);
    std::size_t i = 1;
    for (std::uint8_t p : params) {
        // When asserts are compiled out, surplus parameters are dropped instead of overwriting the
        // checksum byte.
        if (i >= kFrameSize - 1) break;
        bytes[i++] = p;
    }
    // Runs after every byte is written, because the checksum covers bytes 0..6.
    setChecksum();
}

namespace commands {

CommandFrame probe() { return {CommandCode::Probe, {kProbeEcho[0], kProbeEcho[1], kProbeEcho[2], kProbeEcho[3]}}; }
CommandFrame setReportRate(std::uint8_t reportRateCode) { return {CommandCode::SetReportRate, {reportRateCode}}; }
CommandFrame setSensor(const std::array<std::uint8_t, 4>& s) {
    return {CommandCode::SetSensor, {s[0], s[1], s[2], s[3]}};
}
CommandFrame setLightParams(std::uint8_t block, const std::array<std::uint8_t, 3>& p) {
    return {CommandCode::SetLightParams, {block, p[0], p[1], p[2]}};
}
CommandFrame setLightEffect(const std::array<std::uint8_t, 3>& e) {
    return {CommandCode::SetLightEffect, {e[0], e[1], e[2]}};
}
// Byte 2 is the data length. 24 bytes fit in one 32-byte chunk (chunkCount gives 1).
CommandFrame writeDpiBlock(std::uint8_t block) { return {CommandCode::WriteDpiBlock, {block, kDpiBlockLength}}; }
// Byte 1 holds the stage count (4) and byte 2 the 8-byte length.
CommandFrame writeDpiStages() { return {CommandCode::WriteDpiStages, {kDpiStageCount, kDpiStagesLength}}; }
// A 64-byte matrix travels as two chunks.
CommandFrame writeKeyMatrix(std::uint8_t matrix) { return {CommandCode::WriteKeyMatrix, {matrix, kKeyMatrixLength}}; }
// A 128-byte macro travels as four chunks.
CommandFrame writeMacro(std::uint8_t macro) { return {CommandCode::WriteMacro, {macro, kMacroLength}}; }
// This read code has bit 7 set, so isRead() is true. Bytes 1..6 stay zero.
CommandFrame getSensor() { return {CommandCode::GetSensor, {}}; }
CommandFrame getLightParams(std::uint8_t block) { return {CommandCode::GetLightParams, {block}}; }
CommandFrame getLightEffect() { return {CommandCode::GetLightEffect, {}}; }
CommandFrame readDpiBlock(std::uint8_t block) { return {CommandCode::ReadDpiBlock, {block}}; }
CommandFrame readMacro(std::uint8_t macro) { return {CommandCode::ReadMacro, {macro}}; }

}  // namespace commands

}  // namespace qx17
