#pragma once
// Lists the HID collections present through hidapi and computes their report
// lengths from each node's report descriptor (hidapi reports the usages but
// not the lengths). Collections with feature reports open through hidapi;
// collections with input reports only (the event collection) open straight on
// the hidraw node so their reader can sleep in poll().

#include "common/DebugLog.h"
#include "device/HidEnumerator.h"

namespace qx17::linuxhid {

class HidapiEnumerator final : public HidEnumerator {
public:
    explicit HidapiEnumerator(DebugLog& log = nullDebugLog());
    ~HidapiEnumerator() override;

    Result<std::vector<HidCollectionInfo>> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    Result<std::unique_ptr<HidChannel>> open(const HidCollectionInfo& collection) override;

private:
    DebugLog& m_log;
    bool m_initialised = false;
};

} // namespace qx17::linuxhid
