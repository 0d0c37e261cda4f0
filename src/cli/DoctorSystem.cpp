/*
 * Asks the machine for doctor's facts. It uses libudev to find the mouse's hidraw nodes, then
 * stat, getxattr and access on each node. It looks for the rule file in the folders udev reads,
 * probes the session bus through GIO, and reads uname and /etc/os-release. Each function stands
 * alone and reports failure as an empty result or a problem string, never by throwing, so doctor
 * can always print a report.
 */
#include "cli/DoctorSystem.h"

#include <gio/gio.h>
#include <grp.h>
#include <libudev.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace qx17::cli {

namespace {

namespace fs = std::filesystem;

// Compares a sysfs value with a lowercase expected string, folding A–F to lowercase. For example,
// "04D9" matches "04d9". A null value or a different length never matches, and the expected text
// must itself be lowercase.
bool sameHex(const char* value, std::string_view expected) {
    if (!value) return false;
    const std::string_view text(value);
    if (text.size() != expected.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = (text[i] >= 'A' && text[i] <= 'F') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != expected[i]) return false;
    }
    return true;
}

// Falls back to the number when the uid has no passwd entry, for example "1001".
std::string userName(uid_t uid) {
    if (const passwd* pw = ::getpwuid(uid)) return pw->pw_name;
    return std::to_string(uid);
}

std::string groupName(gid_t gid) {
    if (const group* gr = ::getgrgid(gid)) return gr->gr_name;
    return std::to_string(gid);
}

// One deleter overloaded for the three libudev types, so each unique_ptr calls its matching unref.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

}  // namespace

std::vector<HidrawNodeFacts> mouseHidrawNodes() {
    std::vector<HidrawNodeFacts> nodes;
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    // If udev cannot be opened, the list is empty, which the report shows the same way as an
    // unplugged mouse.
    if (!context) return nodes;
    std::unique_ptr<udev_enumerate, UdevDeleter> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate) return nodes;
    udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw");
    udev_enumerate_scan_devices(enumerate.get());
    udev_list_entry* entry = nullptr;
    // Each hidraw device is kept only when its parent USB device has vendor 04d9 and product a09f.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        std::unique_ptr<udev_device, UdevDeleter> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;
        // The parent belongs to the child: it is not unreferenced here.
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_device");
        if (!usb || !sameHex(udev_device_get_sysattr_value(usb, "idVendor"), "04d9") ||
            !sameHex(udev_device_get_sysattr_value(usb, "idProduct"), "a09f"))
            continue;
        const char* devnode = udev_device_get_devnode(device.get());
        if (!devnode) continue;
        HidrawNodeFacts node;
        node.path = devnode;
        struct stat info {};
        // If stat fails, owner and group stay empty and the mode stays 0.
        if (::stat(devnode, &info) == 0) {
            node.owner = userName(info.st_uid);
            node.group = groupName(info.st_gid);
            node.mode = info.st_mode & 07777u;
        }
        // Asks only for the size of the ACL attribute: a positive size means an access list
        // exists, while 0 or -1 counts as none.
        node.hasAcl = ::getxattr(devnode, "system.posix_acl_access", nullptr, 0) > 0;
        // access() checks the real uid and gid, so the answer is true for root on any node.
        node.canOpen = ::access(devnode, R_OK | W_OK) == 0;
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::vector<std::string> installedUdevRules() {
    std::vector<std::string> found;
    // All four folders are checked, /etc first, and every copy found is listed.
    for (const char* dir : {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
        const fs::path rule = fs::path(dir) / kUdevRuleName;
        std::error_code ec;
        if (!fs::is_regular_file(rule, ec)) continue;
        // /lib is a link to /usr/lib on merged systems: name each file once.
        const fs::path real = fs::canonical(rule, ec);
        // When the canonical path cannot be found, the plain path is used for the duplicate check.
        const std::string name = ec ? rule.string() : real.string();
        if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
    }
    return found;
}

SessionBusFacts probeSessionBus() {
    SessionBusFacts facts;
    // The address is found here rather than by GIO, which would start a bus
    // of its own (autolaunch) when there is none.
    std::string address;
    // An empty variable counts as unset, and the runtime folder's bus socket is tried instead.
    if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set && *set) {
        address = set;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const fs::path socket = fs::path(runtime) / "bus";
        std::error_code ec;
        if (fs::exists(socket, ec)) {
            gchar* escaped = g_dbus_address_escape_value(socket.c_str());
            address = std::string("unix:path=") + escaped;
            g_free(escaped);
        }
    }
    if (address.empty()) {
        facts.problem = "DBUS_SESSION_BUS_ADDRESS is not set and there is no $XDG_RUNTIME_DIR/bus";
        return facts;
    }
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection) {
        facts.problem = error ? error->message : "cannot connect";
        if (error) g_error_free(error);
        return facts;
    }
    // Asks the bus daemon's NameHasOwner with a 2-second timeout. Any error or missing reply
    // counts as no owner.
    const auto hasOwner = [connection](const char* name) {
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        return owned == TRUE;
    };
    facts.statusNotifierWatcher = hasOwner("org.kde.StatusNotifierWatcher");
    facts.notifications = hasOwner("org.freedesktop.Notifications");
    // Closed and released before returning, since only these two answers are needed.
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return facts;
}

std::string systemDescription() {
    std::string text;
    utsname names{};
    // For example, "Linux 6.1.0-18-amd64". If uname fails, the text starts with the distribution
    // name alone.
    if (::uname(&names) == 0) text = std::string(names.sysname) + " " + names.release;
    std::ifstream release("/etc/os-release");
    std::string line;
    while (std::getline(release, line)) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // 12 is the length of "PRETTY_NAME=". Quotes are removed only when both ends carry one.
        std::string value = line.substr(12);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        text += (text.empty() ? "" : ", ") + value;
        break;
    }
    return text;
}

}  // namespace qx17::cli
