/*
 * Sends a settings record to the mouse as one series under an exclusive lock. It sets the report
 * rate, then reads the light effect, the light parameters and both DPI blocks into the
 * DeviceImage. It then writes the DPI blocks, light parameters, light effect, DPI stages, macros
 * and key matrices, each built from the record on top of what was read. The compute-only helpers
 * change only the image, so reading must come before merging. No individual command's result is
 * checked; afterwards the summary records whether the channel went away, and the two save
 * callbacks run.
 */
#include "device/SettingsDownload.h"

#include <algorithm>

#include "buttons/ButtonCodes.h"
#include "device/CommandFrame.h"
#include "device/DpiTable.h"
#include "device/Protocol.h"

namespace qx17 {

namespace {

constexpr int kSeriesPauseMs = 2;  // between the commands of a series

// A 64-byte matrix holds 16 four-byte codes, each read little-endian.
std::uint32_t codeAt(const std::array<std::uint8_t, 64>& matrix, std::size_t entry) {
    const std::uint8_t* b = matrix.data() + 4 * entry;
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

void traceKeyMatrix(DebugLog& log, int number, const std::array<std::uint8_t, 64>& m) {
    log.tracef(
        "Write KeyMatrix[%d]:\n%08x\n %08x\n %08x\n %08x\n %08x\n %08x\n %08x\n %08x\n %08x\n %08x\n %08x\n "
        "%08x\n %08x\n %08x\n %08x\n %08x\n",
        number, codeAt(m, 0), codeAt(m, 1), codeAt(m, 2), codeAt(m, 3), codeAt(m, 4), codeAt(m, 5), codeAt(m, 6),
        codeAt(m, 7), codeAt(m, 8), codeAt(m, 9), codeAt(m, 10), codeAt(m, 11), codeAt(m, 12), codeAt(m, 13),
        codeAt(m, 14), codeAt(m, 15));
}

// The reply comes back in the same frame, so its bytes 1..3 are read after sending.
void readLightEffect(Protocol& protocol, DeviceImage& image, DebugLog& log) {
    CommandFrame frame = commands::getLightEffect();
    protocol.sendCommand(frame);
    image.lightEffect = {frame[1], frame[2], frame[3]};
    log.tracef("Effect:%02x\n,Option1:%02x\n,Option2:%02x\n", unsigned{frame[1]}, unsigned{frame[2]},
               unsigned{frame[3]});
}

void readLightParams(Protocol& protocol, DeviceImage& image, DebugLog& log) {
    CommandFrame frame = commands::getLightParams(0);
    for (std::uint8_t block = 0; block < 2; ++block) {
        if (block > 0) {
            // The second request goes out in the first reply's buffer: the
            // mouse sees the first block's bytes in bytes 2..6.
            frame[0] = static_cast<std::uint8_t>(CommandCode::GetLightParams);
            frame[1] = block;
        }
        protocol.sendCommand(frame);
        // The index comes from the reply, not the loop. An out-of-range index is only logged, and
        // that image slot keeps its earlier value.
        const std::uint8_t index = frame[1];
        if (index < image.lightParams.size())
            image.lightParams[index] = {frame[2], frame[3], frame[4]};
        else
            log.tracef("Reply 87 rejected: index %u; expected 0..1\n", unsigned{index});
        protocol.pause(kSeriesPauseMs);
    }
}

}  // namespace

void applyLightingMapping(const SettingsRecord& record, DeviceImage& image) {
    auto& effect = image.lightEffect;
    auto& block0 = image.lightParams[0];
    const std::uint8_t mode = record.ledMode;
    // A mode outside 1..3 leaves the effect and block 0 exactly as read; k indexes the per-mode
    // arrays of the record.
    if (mode < 1 || mode > 3) return;
    const std::size_t k = mode - 1u;
    const std::uint8_t variant = record.ledEffect[k];
    effect[0] = mode;
    // For example ledParam 2 is sent as 3; 255 wraps to 0.
    effect[1] = static_cast<std::uint8_t>(record.ledParam[k] + 1);
    switch (mode) {
        case 1:
            effect[2] = 2;
            block0[0] = 1;
            break;
        case 2:
            // Variants other than 1 and 2 change nothing in mode 2; mode 3 never sets effect[2].
            if (variant == 1) {
                effect[2] = 2;
                block0[0] = 1;
            } else if (variant == 2) {
                effect[2] = 3;
                block0 = {2, 250, 3};
            }
            break;
        case 3:
            if (variant == 2)
                block0 = {2, 100, 10};
            else if (variant == 3)
                block0 = {3, 5, 5};
            break;
    }
}

void fillDpiColourBlock(const SettingsRecord& record, DeviceImage& image) {
    auto block = image.dpiBlock(1);
    // Zeroing first means bytes past the colours never keep values read from the mouse.
    std::fill(block.begin(), block.end(), 0);
    std::copy(record.dpiStageColor.begin(), record.dpiStageColor.end(), block.begin());
}

void fillDpiStages(const SettingsRecord& record, std::uint8_t sensorType, DeviceImage& image) {
    image.dpiStageCount = commands::kDpiStageCount;
    for (std::size_t n = 0; n < kDpiStages; ++n)
        image.dpiStages[n] = dpiStageByte(sensorType, record.dpiLevel[n], record.dpiStageEnabled[n] != 0);
    // Stages past kDpiStages are set to kDpiStageUnused.
    for (std::size_t n = kDpiStages; n < image.dpiStages.size(); ++n) image.dpiStages[n] = kDpiStageUnused;
}

Result<DownloadSummary> downloadSettings(Protocol* protocol, const SettingsRecord& record, std::uint8_t sensorType,
                                         DeviceImage& image, const DownloadSaves& saves, DebugLog& log) {
    // Returns before taking the lock, so neither save callback runs.
    if (!protocol || !protocol->isOpen())
        return makeError(ErrorCode::NoDevice, "No mouse is present; the settings were not sent.");
    Protocol& p = *protocol;
    // If the lock is not obtained, nothing has been sent yet. Past this point Unlock releases the
    // lock on every return.
    if (auto locked = p.lockExclusive(saves.lockWaitMs, saves.waitingForMouse); !locked) return locked.error();
    struct Unlock {
        Protocol& protocol;
        ~Unlock() { protocol.unlockExclusive(); }
    } unlock{p};

    CommandFrame rate = commands::setReportRate(record.reportRateCode);
    p.sendCommand(rate);

    // These reads must come before applyLightingMapping, which only overwrites what a mode names.
    readLightEffect(p, image, log);
    readLightParams(p, image, log);

    // Block 0 is later written back as read; only block 1 is rebuilt from the record.
    for (std::uint8_t block = 0; block < 2; ++block) {
        CommandFrame frame = commands::readDpiBlock(block);
        p.transferRead(frame, {image.dpiBlocks, DeviceImage::kDpiBlockSize, 0});
        p.pause(kSeriesPauseMs);
    }

    applyLightingMapping(record, image);
    fillDpiColourBlock(record, image);

    for (std::uint8_t block = 0; block < 2; ++block) {
        p.transferWrite(commands::writeDpiBlock(block), image.dpiBlock(block));
        p.pause(kSeriesPauseMs);
    }
    for (std::uint8_t block = 0; block < 2; ++block) {
        CommandFrame frame = commands::setLightParams(block, image.lightParams[block]);
        p.sendCommand(frame);
        p.pause(kSeriesPauseMs);
    }
    CommandFrame effect = commands::setLightEffect(image.lightEffect);
    p.sendCommand(effect);

    fillDpiStages(record, sensorType, image);
    p.transferWrite(commands::writeDpiStages(), image.dpiStages);

    image.keyMatrices[0].fill(0);
    std::copy(record.macroArea.begin(), record.macroArea.end(), image.macros.begin());
    for (std::uint8_t number = 1; number <= DeviceImage::kMacros; ++number) {
        p.transferWrite(commands::writeMacro(number), image.macro(number - 1u));
        p.pause(kSeriesPauseMs);
    }
    // The read-back only refreshes the transfer buffer; the record stays as it is.
    for (std::uint8_t number = 1; number <= DeviceImage::kMacros; ++number) {
        CommandFrame frame = commands::readMacro(number);
        p.transferRead(frame, {image.macros, DeviceImage::kMacroSize, 1});
        p.pause(kSeriesPauseMs);
    }

    // Every key matrix is rebuilt from the record just before it is written.
    image.keyMatrices = buildKeyMatrices(record);
    for (std::size_t number = 1; number <= image.keyMatrices.size(); ++number) {
        const auto& matrix = image.keyMatrices[number - 1];
        traceKeyMatrix(log, static_cast<int>(number), matrix);
        p.transferWrite(commands::writeKeyMatrix(static_cast<std::uint8_t>(number)), matrix);
        p.pause(kSeriesPauseMs);
    }

    DownloadSummary summary;
    // This is checked once, after the whole series.
    summary.mouseLeft = p.channelGone();
    // The saves run even when the mouse left during the series.
    summary.settingsSaved = saves.saveSettings ? saves.saveSettings(record) : false;
    summary.labelsSaved = saves.saveLabels ? saves.saveLabels(record) : false;
    return summary;
}

}  // namespace qx17
