#pragma once
// Lists the HID collections present through hidapi (which only reads sysfs
// through udev for this) and computes their report lengths from each node's
// report descriptor (hidapi reports the usages but not the lengths). Every
// collection opens straight on its hidraw node as a HidrawChannel.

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

}  // namespace qx17::linuxhid
