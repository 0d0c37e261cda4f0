#pragma once
// Helpers shared by the hidraw backends: reading a node's report descriptor
// and turning the errno of a failed open into a message the user can act on.

#include "common/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx17::linuxhid {

// The raw report descriptor of /dev/hidrawN: from sysfs when readable
// (needs no access to the node), else with the HIDIOCGRDESC ioctl.
Result<std::vector<std::uint8_t>> readReportDescriptor(const std::string& nodePath);

// Opens the node for reading and writing (close-on-exec, non-blocking, and
// never as a controlling terminal, whatever the node turns out to be).
// EACCES/EPERM become ErrorCode::PermissionDenied with the fix in the text.
Result<int> openNode(const std::string& nodePath);

// The message for a node this user may not open.
std::string permissionMessage(const std::string& nodePath);

}  // namespace qx17::linuxhid
