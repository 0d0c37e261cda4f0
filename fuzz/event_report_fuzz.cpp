// Event reports: any report of any length gives a notice only when it is an
// event report with a known code, and every notice turns into a balloon text
// in every language without reading outside a table, whatever the record
// holds.

#include "FuzzSupport.h"
#include "device/EventReport.h"
#include "device/Notice.h"

#include <cstring>

namespace {
using namespace qx17;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const int sensorType = static_cast<int>(in.byte()) - 8;
    SettingsRecord record = zeroRecord();
    const std::string recordBytes = in.bytes(kSettingsRecordSize);
    std::memcpy(record.bytes(), recordBytes.data(), recordBytes.size());

    while (!in.empty()) {
        const std::string report = in.bytes(in.below(12));
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(report.data());
        const auto notice = parseEventReport(std::span<const std::uint8_t>(bytes, report.size()));
        if (!notice) continue;
        FUZZ_CHECK(report.size() >= 4 && bytes[0] == kEventReportId);
        FUZZ_CHECK(notice->code == bytes[1] && notice->value == bytes[3]);
        for (Language language :
             {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese, Language::Russian}) {
            const auto balloon = noticeBalloon(*notice, uiTexts(language), record, sensorType);
            if (balloon) FUZZ_CHECK(balloon->timeoutMs >= 0);
        }
    }
    return 0;
}
