// config.bin: any file loads or is refused cleanly; a loaded record, however
// damaged, goes through everything that reads it (download to the simulated
// mouse, key matrices, notices, page texts) without reading out of bounds, and
// saves back byte for byte.

#include "FuzzSupport.h"
#include "buttons/ButtonCodes.h"
#include "device/DeviceImage.h"
#include "device/Notice.h"
#include "device/Protocol.h"
#include "device/SettingsDownload.h"
#include "device/simulated/SimulatedMouse.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "ui/DpiScale.h"
#include "ui/LightingTexts.h"
#include "ui/ReportRateTable.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace qx17;

class NullSink final : public MessageSink {
public:
    void show(const Message&) override { ++count; }
    int count = 0;
};

class NoSleep final : public Sleeper {
public:
    void sleepMs(int) override {}
};

void useRecord(const SettingsRecord& record, std::uint8_t sensorType) {
    SimulatedMouse mouse({.sensorType = sensorType});
    NoSleep sleeper;
    Protocol protocol(sleeper);
    FUZZ_CHECK(protocol.open(mouse.configChannel()).ok());
    FUZZ_CHECK(protocol.probe().present);
    DeviceImage image;
    const auto summary = downloadSettings(&protocol, record, sensorType, image, {});
    FUZZ_CHECK(summary.ok());
    const auto matrices = buildKeyMatrices(record);
    for (std::size_t i = 0; i < matrices.size(); ++i) FUZZ_CHECK(mouse.memory().keyMatrices[i] == matrices[i]);
    for (std::size_t i = 0; i < kMacroSlots; ++i)
        FUZZ_CHECK(std::equal(mouse.memory().macros[i].begin(), mouse.memory().macros[i].end(), record.macroImage(i)));

    for (Language language :
         {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese, Language::Russian}) {
        const UiTexts& texts = uiTexts(language);
        for (int code : {kNoticeReportRate, kNoticeDpiStage, kNoticeKeyMatrix, kNoticeMacroKey})
            for (int value : {0, 1, 4, 255}) (void)noticeBalloon(DeviceNotice{code, value}, texts, record, sensorType);
        (void)lightingDisplay(texts, record);
    }
    for (std::uint8_t level : record.dpiLevel) {
        (void)dpiLabel(sensorType, level);
        (void)dpiNoticeLabel(sensorType, level);
    }
    (void)reportRateHz(record.reportRateCode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::uint8_t sensorType = in.below(4);
    const std::string bytes = in.rest();
    NullSink messages;

    // The file as given: a size other than the file's own is set aside and
    // the record starts from the factory settings, never from zeros.
    SettingsState state{};
    state.record = zeroRecord();
    const auto path = fuzz::writeScratchFile("config.bin", bytes);
    const ConfigLoad asGiven = loadConfigFile(path, state, messages);
    if (asGiven != ConfigLoad::Loaded) {
        FUZZ_CHECK(state.record == factoryRecord() && state.firstRunFlag == 0);
    }
    // Files set aside as damaged would pile up over a long run.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ignored))
        if (entry.path().filename().string().rfind("config.bin.damaged", 0) == 0)
            std::filesystem::remove(entry.path(), ignored);

    // The same bytes made up to the size of the file, so every record is tried.
    std::string whole(kConfigFileSize, '\0');
    for (std::size_t i = 0; i < whole.size() && !bytes.empty(); ++i) whole[i] = bytes[i % bytes.size()];
    fuzz::writeScratchFile("config.bin", whole);
    FUZZ_CHECK(loadConfigFile(path, state, messages) == ConfigLoad::Loaded);
    FUZZ_CHECK(state.firstRunFlag == static_cast<std::uint8_t>(whole[0]));
    useRecord(state.record, sensorType);

    FUZZ_CHECK(saveConfigFile(path, state.record, messages));
    const auto saved = readWholeFile(path);
    FUZZ_CHECK(saved.ok() && saved->size() == kConfigFileSize);
    FUZZ_CHECK((*saved)[0] == 1 && std::memcmp(saved->data() + 1, whole.data() + 1, kSettingsRecordSize) == 0);
    return 0;
}
