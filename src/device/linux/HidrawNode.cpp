/*
 * Opens hidraw nodes, mapping the errno of a failed open to an ErrorCode with a message, and
 * fetches a node's raw report descriptor. readReportDescriptor tries the sysfs copy first and
 * calls openNode only as a fallback, so a node this user may not open still yields its descriptor
 * whenever sysfs can be read.
 */
#include "device/linux/HidrawNode.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qx17::linuxhid {

namespace {

// The last path component: "/dev/hidraw2" gives "hidraw2"; a path with no slash is returned whole.
std::string nodeName(const std::string& nodePath) {
    const auto slash = nodePath.find_last_of('/');
    return slash == std::string::npos ? nodePath : nodePath.substr(slash + 1);
}

}  // namespace

std::string permissionMessage(const std::string& nodePath) {
    return "The VORTANE QX17 is plugged in, but this user may not open " + nodePath +
           " (permission denied). Install the udev rule 70-vortane-qx17.rules into /etc/udev/rules.d "
           "(\"sudo cmake --install build\" does it), run \"sudo udevadm control --reload && sudo udevadm "
           "trigger\", then unplug the mouse and plug it in again. The program itself never needs root.";
}

Result<int> openNode(const std::string& nodePath) {
    const int fd = ::open(nodePath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) return fd;
    // errno is copied at once, because building the message strings below may change it.
    const int error = errno;
    if (error == EACCES || error == EPERM) return makeError(ErrorCode::PermissionDenied, permissionMessage(nodePath));
    if (error == ENOENT || error == ENODEV || error == ENXIO)
        return makeError(ErrorCode::NotFound, "The mouse's node " + nodePath + " is gone.");
    return makeError(ErrorCode::Io, "Cannot open " + nodePath + ": " + std::strerror(error) + ".");
}

Result<std::vector<std::uint8_t>> readReportDescriptor(const std::string& nodePath) {
    const std::string sysfs = "/sys/class/hidraw/" + nodeName(nodePath) + "/device/report_descriptor";
    // A sysfs file that cannot be opened or reads back empty falls through to the ioctl path
    // instead of failing.
    if (std::ifstream in{sysfs, std::ios::binary}) {
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!bytes.empty()) return bytes;
    }
    auto fd = openNode(nodePath);
    if (!fd) return fd.error();
    int size = 0;
    hidraw_report_descriptor descriptor{};
    // The size ioctl must succeed and its size must fit the fixed value buffer before
    // descriptor.size is set; otherwise short-circuiting skips HIDIOCGRDESC entirely.
    const bool ok = ::ioctl(*fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE &&
                    (descriptor.size = static_cast<__u32>(size), ::ioctl(*fd, HIDIOCGRDESC, &descriptor) == 0);
    // Saved before close, which can overwrite errno.
    const int error = errno;
    ::close(*fd);
    if (!ok)
        return makeError(ErrorCode::Io,
                         "Cannot read the report descriptor of " + nodePath + ": " + std::strerror(error) + ".");
    return std::vector<std::uint8_t>(descriptor.value, descriptor.value + descriptor.size);
}

}  // namespace qx17::linuxhid
