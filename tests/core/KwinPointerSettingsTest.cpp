// The Plasma Wayland path against a stand-in for KWin's input-device service
// on a private session bus: the same object paths, interfaces and properties
// KWin serves, held in memory.

#include <gio/gio.h>

#include "desktop/pointer/PointerLevels.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include "support/PrivateSessionBus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace qx17 {
namespace {

// Introspection data for the two interfaces the fake serves. run() registers interfaces[0] (the
// manager) at the root device path and interfaces[1] (one device) once per device, so the order of
// the two interface elements matters.
constexpr const char* kIntrospection = R"(
<node>
  <interface name='org.kde.KWin.InputDeviceManager'>
    <property name='devicesSysNames' type='as' access='read'/>
  </interface>
  <interface name='org.kde.KWin.InputDevice'>
    <property name='pointer' type='b' access='read'/>
    <property name='touchpad' type='b' access='read'/>
    <property name='supportsPointerAccelerationProfileFlat' type='b' access='read'/>
    <property name='pointerAcceleration' type='d' access='readwrite'/>
    <property name='pointerAccelerationProfileFlat' type='b' access='readwrite'/>
  </interface>
</node>)";

// In-memory state of one device. The defaults describe a plain mouse at acceleration 0 with the
// flat profile off.
struct FakeDevice {
    bool pointer = true;
    bool touchpad = false;
    double acceleration = 0;
    bool flat = false;
};

// KWin's service on its own thread and main context, so the backend's
// blocking calls from the test's thread get answers.
class FakeKwin {
public:
    // Blocks until run() has registered every object and asked the bus for the well-known name, so
    // a backend made right after construction finds the service. `ready` lives in this frame and
    // the thread uses it only up to set_value, which is why the constructor must wait on the
    // future before returning.
    FakeKwin(std::string address, std::map<std::string, FakeDevice> devices, std::vector<std::string> listed)
        : m_address(std::move(address)), m_devices(std::move(devices)), m_listed(std::move(listed)) {
        std::promise<void> ready;
        auto started = ready.get_future();
        m_thread = std::thread([this, &ready] { run(ready); });
        started.wait();
    }
    // Quitting the loop lets run() drop its references and close the connection on its own thread
    // before join returns.
    ~FakeKwin() {
        g_main_loop_quit(m_loop);
        m_thread.join();
    }

    // Returns a copy taken under the lock, because the service thread may be writing the same
    // device while the test reads it. at() throws for a name the constructor was not given.
    FakeDevice device(const std::string& name) {
        std::lock_guard lock(m_mutex);
        return m_devices.at(name);
    }

private:
    // All D-Bus work here is attached to a fresh thread-default context, so the property callbacks
    // run on this thread. Served from the test's thread, they could not answer the backend's
    // blocking calls made from that same thread.
    void run(std::promise<void>& ready) {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        m_loop = g_main_loop_new(context, FALSE);
        // Connects as an authenticating client of the private bus daemon and does the message-bus
        // handshake, so the connection gets a unique name and can own a well-known one.
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        // Static so the table outlives registration. Method calls are left null because only
        // properties are served.
        static const GDBusInterfaceVTable vtable{nullptr, &FakeKwin::getProperty, &FakeKwin::setProperty, {}};
        g_dbus_connection_register_object(bus, "/org/kde/KWin/InputDevice", node->interfaces[0], &vtable, this, nullptr,
                                          nullptr);
        for (const auto& [name, device] : m_devices)
            g_dbus_connection_register_object(bus, ("/org/kde/KWin/InputDevice/" + name).c_str(), node->interfaces[1],
                                              &vtable, this, nullptr, nullptr);
        // Asks for the well-known name with no flags. Only a missing reply is handled; the reply's
        // result code is not examined.
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.kde.KWin", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply != nullptr) g_variant_unref(reply);
        // Signalled only after the name request has been answered, so the name is held before the
        // constructor returns.
        ready.set_value();
        // Blocks until the destructor quits the loop. The cleanup below then runs on this thread,
        // in reverse order of setup.
        g_main_loop_run(m_loop);
        g_dbus_node_info_unref(node);
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        g_main_loop_unref(m_loop);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Keeps the text after the last slash, e.g. "/org/kde/KWin/InputDevice/event9" gives "event9".
    static std::string deviceName(const gchar* path) {
        const std::string p(path);
        return p.substr(p.rfind('/') + 1);
    }

    // Serves every readable property. Any name other than devicesSysNames is looked up on the
    // device named by the path. The flat-profile support property always reads true, and any name
    // not matched earlier falls through to the flat flag.
    static GVariant* getProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* property,
                                 GError**, gpointer self) {
        auto* kwin = static_cast<FakeKwin*>(self);
        std::lock_guard lock(kwin->m_mutex);
        const std::string name(property);
        // Lists m_listed rather than the registered devices, so a test can list a name with no
        // object behind it. The strv copies the strings, so the pointers into m_listed only need
        // to last until this return.
        if (name == "devicesSysNames") {
            std::vector<const gchar*> names;
            for (const std::string& listed : kwin->m_listed) names.push_back(listed.c_str());
            return g_variant_new_strv(names.data(), static_cast<gssize>(names.size()));
        }
        const FakeDevice& d = kwin->m_devices.at(deviceName(path));
        if (name == "pointer") return g_variant_new_boolean(d.pointer);
        if (name == "touchpad") return g_variant_new_boolean(d.touchpad);
        if (name == "supportsPointerAccelerationProfileFlat") return g_variant_new_boolean(TRUE);
        if (name == "pointerAcceleration") return g_variant_new_double(d.acceleration);
        return g_variant_new_boolean(d.flat);
    }

    // Only the two readwrite properties reach here, and any name other than pointerAcceleration is
    // taken as the flat flag. The lock lets device() see each update whole.
    static gboolean setProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* property,
                                GVariant* value, GError**, gpointer self) {
        auto* kwin = static_cast<FakeKwin*>(self);
        std::lock_guard lock(kwin->m_mutex);
        FakeDevice& d = kwin->m_devices.at(deviceName(path));
        if (std::string(property) == "pointerAcceleration")
            d.acceleration = g_variant_get_double(value);
        else
            d.flat = g_variant_get_boolean(value) != FALSE;
        return TRUE;
    }

    std::string m_address;
    std::mutex m_mutex;
    // Keyed by the last element of the object path. The set of keys is fixed at construction; only
    // the values change.
    std::map<std::string, FakeDevice> m_devices;
    std::vector<std::string> m_listed;
    // Set on the service thread before ready is signalled, so the destructor always finds it set.
    GMainLoop* m_loop = nullptr;
    std::thread m_thread;
};

class KwinBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // The test is skipped, not failed, when the private bus could not be started.
        if (m_bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
    }
    test::PrivateSessionBus m_bus;
};

TEST_F(KwinBackend, MiceTakeEveryLevelTouchpadsAndOtherDevicesAreLeftAlone) {
    // event3 and event9 are plain mice, event4 is a touchpad and event7 is no pointer at all.
    FakeKwin kwin(
        m_bus.address(),
        {{"event3", {}}, {"event4", {true, true, 0.5, true}}, {"event7", {false, false, 0, false}}, {"event9", {}}},
        // A name no object path can hold is skipped, not used.
        {"event3", "event4", "event7", "event9", "../x y"});
    auto settings = makeKwinPointerSettings(m_bus.address());
    ASSERT_TRUE(settings);
    // Both mice start with flat off, which reads as precision on, and at acceleration 0, which
    // reads as speed 10.
    EXPECT_EQ(settings->readPrecision(), true);
    EXPECT_EQ(settings->readSpeed(), 10);

    // Each level from 1 to 11 must round-trip: the write sets the mouse's acceleration to that
    // level's unit speed, and the read maps back to the same level. The value_or(-99) makes a
    // missing reading fail the check.
    for (int level = 1; level <= 11; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(settings->writeSpeed(pointerSpeedOfLevel(level)), PointerWrite::Done);
        EXPECT_DOUBLE_EQ(kwin.device("event9").acceleration, unitSpeedOfPointerSpeed(pointerSpeedOfLevel(level)));
        EXPECT_EQ(levelOfPointerSpeed(settings->readSpeed().value_or(-99)), level);
    }
    // Turning precision off sets the flat flag on every mouse.
    ASSERT_EQ(settings->writePrecision(false), PointerWrite::Done);
    EXPECT_TRUE(kwin.device("event3").flat);
    EXPECT_TRUE(kwin.device("event9").flat);
    EXPECT_EQ(settings->readPrecision(), false);

    EXPECT_DOUBLE_EQ(kwin.device("event4").acceleration, 0.5);  // the touchpad
    EXPECT_DOUBLE_EQ(kwin.device("event7").acceleration, 0);    // not a pointer
    // This backend reports wheel lines as something it cannot set.
    EXPECT_EQ(settings->writeWheelLines(3), PointerWrite::Unsupported);
}

TEST_F(KwinBackend, NoKwinOnTheBusGivesNoBackendAndNoMiceFailsTheWrite) {
    // Before any fake exists, nothing owns the name and no backend is made. Afterwards the only
    // device is a touchpad, so with no mouse to read the speed is empty and a write fails.
    EXPECT_EQ(makeKwinPointerSettings(m_bus.address()), nullptr);

    FakeKwin kwin(m_bus.address(), {{"event4", {true, true, 0.5, false}}}, {"event4"});
    auto settings = makeKwinPointerSettings(m_bus.address());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->readSpeed(), std::nullopt);
    EXPECT_EQ(settings->writeSpeed(10), PointerWrite::Failed);
}

TEST_F(KwinBackend, PlasmaOnWaylandAppliesToKwinAndReadsWhatKwinHolds) {
    if (::system("command -v kreadconfig5 >/dev/null && command -v kwriteconfig5 >/dev/null") != 0)
        GTEST_SKIP() << "libkf5config-bin is not installed";
    test::TempDir home;
    FakeKwin kwin(m_bus.address(), {{"event3", {true, false, 0.5, true}}}, {"event3"});
    KdeConfigTools tools{"kreadconfig5", "kwriteconfig5", false, true, home.path().string(), m_bus.address()};
    auto settings = makeKdePointerSettings(tools);
    EXPECT_EQ(settings->backendName(), "KDE Plasma (kcminputrc, kdeglobals; now: KWin (Wayland))");
    // KWin's values are the ones in force, whatever kcminputrc says.
    EXPECT_EQ(settings->readSpeed(), 15);
    EXPECT_EQ(settings->readPrecision(), false);

    ASSERT_EQ(settings->writeSpeed(pointerSpeedOfLevel(2)), PointerWrite::Done);
    // Writing precision on clears KWin's flat flag.
    ASSERT_EQ(settings->writePrecision(true), PointerWrite::Done);
    EXPECT_DOUBLE_EQ(kwin.device("event3").acceleration, unitSpeedOfPointerSpeed(2));
    EXPECT_FALSE(kwin.device("event3").flat);
    EXPECT_EQ(levelOfPointerSpeed(settings->readSpeed().value_or(-99)), 2);
    // Double-click and wheel lines are Plasma's own files still.
    EXPECT_EQ(settings->writeDoubleClickMs(550), PointerWrite::Done);
    EXPECT_EQ(settings->readDoubleClickMs(), 550u);
}

}  // namespace
}  // namespace qx17
