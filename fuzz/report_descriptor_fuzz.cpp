// The report-descriptor parser: any bytes give a result or a clean refusal;
// what it finds is within the limits it promises, and listing a node from it
// gives one entry per top-level collection.

#include "FuzzSupport.h"
#include "device/ReportDescriptor.h"

namespace {
using namespace qx17;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = parseReportDescriptor(std::span<const std::uint8_t>(data, size));
    if (!parsed) {
        FUZZ_CHECK(!parsed.error().message.empty());
        return 0;
    }
    FUZZ_CHECK(size <= kMaxReportDescriptorSize);
    for (const TopLevelCollection& c : parsed->collections) {
        for (std::uint16_t length : {c.lengths.feature, c.lengths.input, c.lengths.output}) FUZZ_CHECK(length <= 65535);
        if (!parsed->numberedReports)
            for (std::uint8_t id : c.inputReportIds) FUZZ_CHECK(id == 0);
    }
    // The same bytes give the same answer.
    const auto again = parseReportDescriptor(std::span<const std::uint8_t>(data, size));
    FUZZ_CHECK(again.ok() && again->collections == parsed->collections);

    HidCollectionInfo node;
    node.path = "/dev/hidraw-fuzz";
    std::vector<HidCollectionInfo> listed;
    appendNodeCollections(node, *parsed, listed);
    FUZZ_CHECK(listed.size() == parsed->collections.size());
    return 0;
}
