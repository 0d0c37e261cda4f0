// Pointer settings of GNOME and the desktops on its schemas, through GIO:
// org.gnome.desktop.peripherals.mouse "accel-profile", "speed" and
// "double-click". GNOME has no wheel-scroll-lines setting.

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "desktop/pointer/PointerDesktop.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include <cstring>

namespace qx17 {

namespace {

constexpr const char* kSchemaId = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kProfileKey = "accel-profile";
constexpr const char* kSpeedKey = "speed";
constexpr const char* kDoubleClickKey = "double-click";

class GSettingsPointerSettings final : public PointerSettings {
public:
    // Takes ownership of both.
    GSettingsPointerSettings(GSettingsSchema* schema, GSettings* settings) : m_schema(schema), m_settings(settings) {}
    ~GSettingsPointerSettings() override {
        g_object_unref(m_settings);
        g_settings_schema_unref(m_schema);
    }
    GSettingsPointerSettings(const GSettingsPointerSettings&) = delete;
    GSettingsPointerSettings& operator=(const GSettingsPointerSettings&) = delete;

    std::string backendName() const override { return std::string("GSettings (") + kSchemaId + ")"; }

    bool supports(PointerSetting setting) const override { return setting != PointerSetting::WheelLines; }

    std::optional<bool> readPrecision() override {
        gchar* profile = g_settings_get_string(m_settings, kProfileKey);
        // "default" leaves the profile to libinput, whose default for a mouse
        // is the adaptive (accelerated) one.
        const bool flat = std::strcmp(profile, "flat") == 0;
        g_free(profile);
        return !flat;
    }

    std::optional<int> readSpeed() override {
        return pointerSpeedOfUnitSpeed(g_settings_get_double(m_settings, kSpeedKey));
    }

    std::optional<int> readWheelLines() override { return std::nullopt; }

    std::optional<unsigned> readDoubleClickMs() override {
        const gint ms = g_settings_get_int(m_settings, kDoubleClickKey);
        if (ms <= 0) return std::nullopt;
        return static_cast<unsigned>(ms);
    }

    PointerWrite writePrecision(bool on) override {
        return write(kProfileKey, g_variant_new_string(on ? "adaptive" : "flat"));
    }

    PointerWrite writeSpeed(int speed) override {
        return write(kSpeedKey, g_variant_new_double(unitSpeedOfPointerSpeed(speed)));
    }

    PointerWrite writeWheelLines(int) override { return PointerWrite::Unsupported; }

    PointerWrite writeDoubleClickMs(unsigned milliseconds) override {
        return write(kDoubleClickKey, g_variant_new_int32(static_cast<gint32>(heldDoubleClickMs(milliseconds))));
    }

private:
    // Writes one key (taking the floating value), waits until the settings
    // backend has it and checks that it reads back.
    PointerWrite write(const char* key, GVariant* value) {
        g_variant_ref_sink(value);
        PointerWrite result = PointerWrite::Failed;
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(m_schema, key);
        if (g_settings_schema_key_range_check(schemaKey, value) && g_settings_is_writable(m_settings, key) &&
            g_settings_set_value(m_settings, key, value)) {
            g_settings_sync();
            GVariant* stored = g_settings_get_value(m_settings, key);
            if (g_variant_equal(stored, value)) result = PointerWrite::Done;
            g_variant_unref(stored);
        }
        g_settings_schema_key_unref(schemaKey);
        g_variant_unref(value);
        return result;
    }

    GSettingsSchema* m_schema;
    GSettings* m_settings;
};

// The installed schema with every key this backend uses, or null. Looking it
// up first matters: GIO aborts the program on an unknown schema or key.
GSettingsSchema* lookUpSchema() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchemaId, TRUE);
    if (schema == nullptr) return nullptr;
    for (const char* key : {kProfileKey, kSpeedKey, kDoubleClickKey}) {
        if (!g_settings_schema_has_key(schema, key)) {
            g_settings_schema_unref(schema);
            return nullptr;
        }
    }
    return schema;
}

// GIO falls back to a backend in memory when no real one (dconf) is
// installed: writes would "succeed" and reach no desktop.
bool sessionKeepsNothing() {
    GSettingsBackend* backend = g_settings_backend_get_default();
    const bool memory = std::strcmp(G_OBJECT_TYPE_NAME(backend), "GMemorySettingsBackend") == 0;
    g_object_unref(backend);
    return memory;
}

}  // namespace

bool gnomeMouseSchemaInstalled() {
    GSettingsSchema* schema = lookUpSchema();
    if (schema == nullptr) return false;
    g_settings_schema_unref(schema);
    return true;
}

std::unique_ptr<PointerSettings> makeGSettingsPointerSettings(const std::string& keyfilePath) {
    GSettingsSchema* schema = lookUpSchema();
    if (schema == nullptr) return nullptr;
    GSettingsBackend* backend = nullptr;
    if (!keyfilePath.empty()) {
        backend = g_keyfile_settings_backend_new(keyfilePath.c_str(), "/", nullptr);
    } else if (sessionKeepsNothing()) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    GSettings* settings = g_settings_new_full(schema, backend, nullptr);
    if (backend != nullptr) g_object_unref(backend);
    return std::make_unique<GSettingsPointerSettings>(schema, settings);
}

}  // namespace qx17
