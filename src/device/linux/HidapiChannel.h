#pragma once
// One collection opened through hidapi (hidraw backend). hidapi passes
// report ID 0 on to the kernel, which drops it for an unnumbered device, so
// writes and feature reports already follow our convention; reads of an
// unnumbered device come back without the ID byte and are shifted into place
// here. On a node shared with other collections, reads keep only this
// collection's report IDs (see HidrawChannel.h).

#include "device/HidEnumerator.h"

#include <vector>

struct hid_device_;

namespace qx17::linuxhid {

class HidapiChannel final : public HidChannel {
public:
    // Takes ownership of `device`.
    HidapiChannel(hid_device_* device, const HidCollectionInfo& collection);
    ~HidapiChannel() override;
    HidapiChannel(const HidapiChannel&) = delete;
    HidapiChannel& operator=(const HidapiChannel&) = delete;

    ReportLengths lengths() const override { return m_lengths; }
    bool setFeature(std::span<const std::uint8_t> report) override;
    bool getFeature(std::span<std::uint8_t> report) override;
    bool writeOutput(std::span<const std::uint8_t> report) override;
    int readInput(std::span<std::uint8_t> report, int timeoutMs) override;

private:
    hid_device_* m_device;
    ReportLengths m_lengths;
    bool m_numbered;
    std::vector<std::uint8_t> m_acceptedInputIds;
};

} // namespace qx17::linuxhid
