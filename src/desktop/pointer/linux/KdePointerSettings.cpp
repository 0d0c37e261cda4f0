// Pointer settings of KDE Plasma, kept where its own settings module keeps
// them and written with its own tools, so the format is always the one the
// installed Plasma reads:
//   kcminputrc [Mouse] XLbInptAccelProfileFlat (precision off = true) and
//                      XLbInptPointerAcceleration (-1..1, 0 = default speed)
//   kdeglobals [KDE]   WheelScrollLines and DoubleClickInterval (ms)
// After a write, running applications are told through the session bus (the
// notice KDE applications listen to for mouse settings). Precision and speed
// also go to the running session: to the X server in an X11 session, to
// KWin's mice under Wayland, where KWin's per-device values are the ones in
// force and are read first. Plasma has no "one screen per notch": that
// choice is refused.

#include <gio/gio.h>

#include "desktop/pointer/PointerDesktop.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace qx17 {

namespace {

struct ConfigKey {
    const char* file;
    const char* group;
    const char* key;
    const char* fallback;  // what Plasma takes when the key is not written
};

constexpr ConfigKey kFlatProfile{"kcminputrc", "Mouse", "XLbInptAccelProfileFlat", "false"};
constexpr ConfigKey kAcceleration{"kcminputrc", "Mouse", "XLbInptPointerAcceleration", "0"};
constexpr ConfigKey kWheelLines{"kdeglobals", "KDE", "WheelScrollLines", "3"};
constexpr ConfigKey kDoubleClick{"kdeglobals", "KDE", "DoubleClickInterval", "400"};

// KGlobalSettings' change notice: type SettingsChanged (3), category SETTINGS_MOUSE (0).
constexpr int kSettingsChanged = 3;
constexpr int kMouseSettings = 0;

std::optional<long> wholeNumber(std::string_view text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> decimalNumber(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string shortestText(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

class KdePointerSettings final : public PointerSettings {
public:
    // live: where precision and speed take effect now, or null; liveFirst:
    // its values are the ones in force, so reads ask it first.
    KdePointerSettings(KdeConfigTools tools, std::unique_ptr<PointerSettings> live, bool liveFirst)
        : m_tools(std::move(tools)), m_live(std::move(live)), m_liveFirst(liveFirst) {}

    std::string backendName() const override {
        std::string name = "KDE Plasma (kcminputrc, kdeglobals";
        if (m_live) name += "; now: " + m_live->backendName();
        return name + ")";
    }

    bool supports(PointerSetting) const override { return true; }

    std::optional<bool> readPrecision() override {
        if (m_live && m_liveFirst)
            if (const auto live = m_live->readPrecision()) return live;
        // Read as text: kreadconfig answers a bool only in its exit status.
        const auto flat = read(kFlatProfile);
        if (!flat) return std::nullopt;
        for (const char* yes : {"true", "on", "yes", "1"})
            if (*flat == yes) return false;
        for (const char* no : {"false", "off", "no", "0"})
            if (*flat == no) return true;
        return std::nullopt;
    }

    std::optional<int> readSpeed() override {
        if (m_live && m_liveFirst)
            if (const auto live = m_live->readSpeed()) return live;
        const auto text = read(kAcceleration);
        const auto unit = text ? decimalNumber(*text) : std::nullopt;
        if (!unit) return std::nullopt;
        return pointerSpeedOfUnitSpeed(*unit);
    }

    std::optional<int> readWheelLines() override {
        const auto text = read(kWheelLines);
        const auto lines = text ? wholeNumber(*text) : std::nullopt;
        if (!lines || *lines < 1 || *lines > 255) return std::nullopt;
        return static_cast<int>(*lines);
    }

    std::optional<unsigned> readDoubleClickMs() override {
        const auto text = read(kDoubleClick);
        const auto ms = text ? wholeNumber(*text) : std::nullopt;
        if (!ms || *ms < 1 || *ms > 60000) return std::nullopt;
        return static_cast<unsigned>(*ms);
    }

    PointerWrite writePrecision(bool on) override {
        const PointerWrite result = write(kFlatProfile, on ? "false" : "true", "bool");
        return applied(result, [&] { return m_live->writePrecision(on); });
    }

    PointerWrite writeSpeed(int speed) override {
        const PointerWrite result = write(kAcceleration, shortestText(unitSpeedOfPointerSpeed(speed)));
        return applied(result, [&] { return m_live->writeSpeed(speed); });
    }

    PointerWrite writeWheelLines(int lines) override {
        // Plasma scrolls by lines only; a negative count would scroll backwards.
        if (lines < 1) return PointerWrite::Unsupported;
        return write(kWheelLines, std::to_string(lines));
    }

    PointerWrite writeDoubleClickMs(unsigned milliseconds) override {
        return write(kDoubleClick, std::to_string(heldDoubleClickMs(milliseconds)));
    }

private:
    // After a config write: the session takes the value now. Where KWin's
    // values are the ones in force, its refusal is the write's failure; the X
    // server's only lasts until the next login, when Plasma applies the file.
    template <typename Write>
    PointerWrite applied(PointerWrite configWrite, Write liveWrite) {
        if (configWrite != PointerWrite::Done || !m_live) return configWrite;
        const PointerWrite live = liveWrite();
        return m_liveFirst && live == PointerWrite::Failed ? PointerWrite::Failed : PointerWrite::Done;
    }

    // Runs one tool with its arguments (no shell) and gives its output
    // without the trailing newline, or nothing when it could not run or failed.
    std::optional<std::string> run(const std::vector<std::string>& args) const {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        gchar** environment = g_get_environ();
        if (!m_tools.configHome.empty())
            environment = g_environ_setenv(environment, "XDG_CONFIG_HOME", m_tools.configHome.c_str(), TRUE);
        gchar* output = nullptr;
        gint waitStatus = 0;
        GError* error = nullptr;
        const gboolean ran = g_spawn_sync(nullptr, argv.data(), environment,
                                          static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                                          nullptr, nullptr, &output, nullptr, &waitStatus, &error);
        g_strfreev(environment);
        std::optional<std::string> out;
        if (ran && g_spawn_check_wait_status(waitStatus, nullptr)) {
            out.emplace(output != nullptr ? output : "");
            while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
        }
        g_free(output);
        if (error != nullptr) g_error_free(error);
        return out;
    }

    std::optional<std::string> read(const ConfigKey& key) const {
        return run({m_tools.readConfig, "--file", key.file, "--group", key.group, "--key", key.key, "--default",
                    key.fallback});
    }

    PointerWrite write(const ConfigKey& key, const std::string& value, const char* type = nullptr) {
        std::vector<std::string> args{m_tools.writeConfig, "--file", key.file, "--group", key.group, "--key", key.key};
        if (type != nullptr) args.insert(args.end(), {"--type", type});
        // "--" keeps a negative value from reading as an option.
        args.insert(args.end(), {"--", value});
        if (!run(args)) return PointerWrite::Failed;
        const auto stored = read(key);
        if (!stored || *stored != value) return PointerWrite::Failed;
        if (m_tools.notifyDesktop) notifyApplications();
        return PointerWrite::Done;
    }

    // Without a session bus there is nobody to tell; the files are written.
    static void notifyApplications() {
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus == nullptr) return;
        g_dbus_connection_emit_signal(bus, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
                                      g_variant_new("(ii)", kSettingsChanged, kMouseSettings), nullptr);
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }

    KdeConfigTools m_tools;
    std::unique_ptr<PointerSettings> m_live;
    bool m_liveFirst = false;
};

std::string programOnPath(const char* name) {
    gchar* found = g_find_program_in_path(name);
    std::string out = found != nullptr ? found : "";
    g_free(found);
    return out;
}

}  // namespace

std::optional<KdeConfigTools> findKdeConfigTools() {
    for (const auto& [reader, writer] :
         {std::pair{"kreadconfig6", "kwriteconfig6"}, std::pair{"kreadconfig5", "kwriteconfig5"}}) {
        KdeConfigTools tools;
        tools.readConfig = programOnPath(reader);
        tools.writeConfig = programOnPath(writer);
        if (!tools.readConfig.empty() && !tools.writeConfig.empty()) return tools;
    }
    return std::nullopt;
}

std::unique_ptr<PointerSettings> makeKdePointerSettings(KdeConfigTools tools) {
    std::unique_ptr<PointerSettings> live;
    bool liveFirst = false;
    if (tools.applyNow) {
        const char* session = std::getenv("XDG_SESSION_TYPE");
        const bool wayland = !tools.kwinBusAddress.empty() || std::getenv("WAYLAND_DISPLAY") != nullptr ||
                             (session != nullptr && std::string_view(session) == "wayland");
        if (wayland) {
            live = makeKwinPointerSettings(tools.kwinBusAddress);
            liveFirst = live != nullptr;
        } else {
            live = makeX11PointerSettings();
        }
    }
    return std::make_unique<KdePointerSettings>(std::move(tools), std::move(live), liveFirst);
}

}  // namespace qx17
