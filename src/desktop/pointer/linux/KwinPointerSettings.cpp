// Precision and speed of every mouse that KWin runs in a Plasma Wayland
// session, through KWin's own D-Bus interface for input devices (the one its
// settings module uses). KWin stores what is set there in its own config, so
// the change lasts. Touchpads keep their own settings in Plasma: left alone.

#include <gio/gio.h>

#include "desktop/pointer/PointerDesktop.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include <string>
#include <vector>

namespace qx17 {

namespace {

constexpr const char* kService = "org.kde.KWin";
constexpr const char* kManagerPath = "/org/kde/KWin/InputDevice";
constexpr const char* kManagerInterface = "org.kde.KWin.InputDeviceManager";
constexpr const char* kDeviceInterface = "org.kde.KWin.InputDevice";
// Every D-Bus call below waits at most this long. A timed-out Get reads as nothing, and a
// timed-out Set as a failed write.
constexpr int kTimeoutMs = 2000;

// Owns one D-Bus connection, which it unrefs on destruction. Every read and write first lists the
// current mice through mice().
class KwinPointerSettings final : public PointerSettings {
public:
    explicit KwinPointerSettings(GDBusConnection* bus) : m_bus(bus) {}
    ~KwinPointerSettings() override { g_object_unref(m_bus); }
    KwinPointerSettings(const KwinPointerSettings&) = delete;
    KwinPointerSettings& operator=(const KwinPointerSettings&) = delete;

    std::string backendName() const override { return "KWin (Wayland)"; }

    // Wheel lines and double-click time answer nothing and Unsupported below.
    bool supports(PointerSetting setting) const override {
        return setting == PointerSetting::Precision || setting == PointerSetting::Speed;
    }

    std::optional<bool> readPrecision() override {
        const auto devices = mice();
        if (devices.empty()) return std::nullopt;
        // Only the first mouse is read; precision is on when its profile is not flat.
        const auto flat = boolean(devices.front(), "pointerAccelerationProfileFlat");
        if (!flat) return std::nullopt;
        return !*flat;
    }

    std::optional<int> readSpeed() override {
        const auto devices = mice();
        if (devices.empty()) return std::nullopt;
        GVariant* value = get(devices.front(), kDeviceInterface, "pointerAcceleration");
        if (value == nullptr) return std::nullopt;
        std::optional<int> speed;
        // A reply of any type other than double gives nothing.
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE))
            speed = pointerSpeedOfUnitSpeed(g_variant_get_double(value));
        g_variant_unref(value);
        return speed;
    }

    std::optional<int> readWheelLines() override { return std::nullopt; }
    std::optional<unsigned> readDoubleClickMs() override { return std::nullopt; }

    // A mouse is read back after its write, and a mismatch returns Failed at once, after earlier
    // mice may already have been written. With no mouse written, for example with no mice or none
    // supporting a flat profile, the result is Failed.
    PointerWrite writePrecision(bool on) override {
        bool written = false;
        for (const std::string& device : mice()) {
            // A failed or non-boolean read gives nullopt, which the != true test treats like no
            // support, so that mouse is skipped.
            if (boolean(device, "supportsPointerAccelerationProfileFlat") != true) continue;
            if (!set(device, "pointerAccelerationProfileFlat", g_variant_new_boolean(!on)) ||
                boolean(device, "pointerAccelerationProfileFlat") != !on)
                return PointerWrite::Failed;
            written = true;
        }
        return written ? PointerWrite::Done : PointerWrite::Failed;
    }

    // Every mouse gets the same unit speed, with no read-back, and the first refused Set ends the
    // loop with Failed.
    PointerWrite writeSpeed(int speed) override {
        const auto devices = mice();
        if (devices.empty()) return PointerWrite::Failed;
        for (const std::string& device : devices)
            if (!set(device, "pointerAcceleration", g_variant_new_double(unitSpeedOfPointerSpeed(speed))))
                return PointerWrite::Failed;
        return PointerWrite::Done;
    }

    PointerWrite writeWheelLines(int) override { return PointerWrite::Unsupported; }
    PointerWrite writeDoubleClickMs(unsigned) override { return PointerWrite::Unsupported; }

private:
    // A property's value, or null when the call failed.
    GVariant* get(const std::string& path, const char* interface, const char* property) const {
        GVariant* reply =
            g_dbus_connection_call_sync(m_bus, kService, path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                                        g_variant_new("(ss)", interface, property), G_VARIANT_TYPE("(v)"),
                                        G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, nullptr);
        // The call was given reply type (v), so a reply that is not null always unpacks as one
        // variant.
        if (reply == nullptr) return nullptr;
        GVariant* value = nullptr;
        // value is a new reference that the caller must unref; the reply tuple is released here.
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }

    std::optional<bool> boolean(const std::string& path, const char* property) const {
        GVariant* value = get(path, kDeviceInterface, property);
        if (value == nullptr) return std::nullopt;
        std::optional<bool> out;
        // Only a boolean value gives an answer; a value of any other type gives nothing.
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) out = g_variant_get_boolean(value) != FALSE;
        g_variant_unref(value);
        return out;
    }

    bool set(const std::string& path, const char* property, GVariant* value) {
        GError* error = nullptr;
        // The floating value passed in is consumed by the new argument tuple, so the caller keeps
        // no reference.
        GVariant* reply = g_dbus_connection_call_sync(m_bus, kService, path.c_str(), "org.freedesktop.DBus.Properties",
                                                      "Set", g_variant_new("(ssv)", kDeviceInterface, property, value),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, &error);
        if (reply != nullptr) g_variant_unref(reply);
        // Success is judged only by the absence of an error; the reply's contents are not looked
        // at.
        if (error == nullptr) return true;
        g_error_free(error);
        return false;
    }

    // The object paths of the pointer devices that are not touchpads, looked
    // up at every call: mice come and go.
    std::vector<std::string> mice() const {
        std::vector<std::string> out;
        // devicesSysNames lists every input device; keyboards, touchpads and the rest are filtered
        // out per name below.
        GVariant* names = get(kManagerPath, kManagerInterface, "devicesSysNames");
        if (names == nullptr) return out;
        if (g_variant_is_of_type(names, G_VARIANT_TYPE_STRING_ARRAY)) {
            gsize count = 0;
            const gchar** list = g_variant_get_strv(names, &count);
            for (gsize i = 0; i < count; ++i) {
                // The names are sysfs names ("event5"); nothing else may go into a path.
                if (!g_variant_is_object_path((std::string(kManagerPath) + "/" + list[i]).c_str())) continue;
                const std::string path = std::string(kManagerPath) + "/" + list[i];
                // A device counts only when it answers pointer = true; a failed touchpad read does
                // not exclude it.
                if (boolean(path, "pointer") == true && boolean(path, "touchpad") != true) out.push_back(path);
            }
            // The strings still belong to names, so only the array is freed here, and names is
            // released after it.
            g_free(list);
        }
        g_variant_unref(names);
        return out;
    }

    GDBusConnection* m_bus;
};

}  // namespace

// An empty address means the session bus. Otherwise a new connection to the given address is made,
// authenticating as a client of a message bus.
std::unique_ptr<PointerSettings> makeKwinPointerSettings(const std::string& busAddress) {
    GDBusConnection* bus = nullptr;
    if (busAddress.empty()) {
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    } else {
        bus = g_dbus_connection_new_for_address_sync(
            busAddress.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }
    // A null result here is what leaves the KDE backend without a live part, since it sets
    // liveFirst only for a non-null object.
    if (bus == nullptr) return nullptr;
    // Only when KWin is on this bus.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", kService), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, nullptr);
    gboolean present = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &present);
        g_variant_unref(reply);
    }
    // A failed NameHasOwner call leaves present FALSE, which counts as KWin not being on the bus.
    if (!present) {
        g_object_unref(bus);
        return nullptr;
    }
    return std::make_unique<KwinPointerSettings>(bus);
}

}  // namespace qx17
