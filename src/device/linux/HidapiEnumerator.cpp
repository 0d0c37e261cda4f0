#include "device/linux/HidapiEnumerator.h"

#include "device/ReportDescriptor.h"
#include "device/linux/HidrawChannel.h"
#include "device/linux/HidrawNode.h"

#include <hidapi/hidapi.h>

#include <set>

namespace qx17::linuxhid {

HidapiEnumerator::HidapiEnumerator(DebugLog& log) : m_log(log), m_initialised(hid_init() == 0) {}

HidapiEnumerator::~HidapiEnumerator() {
    if (m_initialised) hid_exit();
}

Result<std::vector<HidCollectionInfo>> HidapiEnumerator::enumerate(std::uint16_t vendorId, std::uint16_t productId) {
    if (!m_initialised) return makeError(ErrorCode::Io, "The HID library could not be started.");
    std::vector<HidCollectionInfo> collections;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    // hidapi may list one node once per usage; each node is read once.
    std::set<std::string> seen;
    for (hid_device_info* device = list; device; device = device->next) {
        if (!device->path || !seen.insert(device->path).second) continue;
        HidCollectionInfo base;
        base.path = device->path;
        base.vendorId = device->vendor_id;
        base.productId = device->product_id;
        base.releaseNumber = device->release_number;

        auto descriptor = readReportDescriptor(base.path);
        auto parsed =
            descriptor ? parseReportDescriptor(*descriptor) : Result<ReportDescriptorInfo>(descriptor.error());
        if (!parsed) {
            // Without a descriptor the lengths are unknown: list the node
            // with hidapi's usages and no reports, so it is seen but unused.
            m_log.tracef("%s: %s\n", base.path.c_str(), parsed.error().message.c_str());
            base.usagePage = device->usage_page;
            base.usage = device->usage;
            collections.push_back(base);
            continue;
        }
        appendNodeCollections(base, *parsed, collections);
    }
    hid_free_enumeration(list);
    return collections;
}

Result<std::unique_ptr<HidChannel>> HidapiEnumerator::open(const HidCollectionInfo& collection) {
    // Both collections are opened on their hidraw node by us: hidapi's own
    // open asks the node for its report descriptor and, when the mouse leaves
    // at that moment, uses memory it has already freed. Our channel turns a
    // node that has gone into failed calls instead.
    auto fd = openNode(collection.path);
    if (!fd) return fd.error();
    return std::unique_ptr<HidChannel>(std::make_unique<HidrawChannel>(*fd, collection));
}

}  // namespace qx17::linuxhid
