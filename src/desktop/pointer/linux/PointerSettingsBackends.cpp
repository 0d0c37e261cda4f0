// Chooses the pointer-settings backend for this session.

#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include "desktop/pointer/NoPointerSettings.h"

#include <cstdlib>

namespace qx17 {

namespace {

// An unset variable and one set to an empty value both come back empty, and callers read either as
// absent.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

PointerDesktopFacts gatherPointerDesktopFacts() {
    PointerDesktopFacts facts;
    facts.currentDesktop = environment("XDG_CURRENT_DESKTOP");
    facts.sessionType = environment("XDG_SESSION_TYPE");
    facts.waylandDisplay = !environment("WAYLAND_DISPLAY").empty();
    // DISPLAY alone is not enough: a display must also open through the loaded X libraries. The
    // probe backend is dropped at once, and its destructor closes that display again.
    facts.x11Display = !environment("DISPLAY").empty() && makeX11PointerSettings() != nullptr;
    facts.gnomeMouseSchema = gnomeMouseSchemaInstalled();
    facts.kdeConfigTools = findKdeConfigTools().has_value();
    return facts;
}

std::unique_ptr<PointerSettings> makePointerSettingsOfKind(PointerBackendKind kind) {
    switch (kind) {
        case PointerBackendKind::GSettings: return makeGSettingsPointerSettings();
        case PointerBackendKind::Kde: {
            auto tools = findKdeConfigTools();
            return tools ? makeKdePointerSettings(std::move(*tools)) : nullptr;
        }
        case PointerBackendKind::X11: return makeX11PointerSettings();
        case PointerBackendKind::Nothing: return std::make_unique<NoPointerSettings>();
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return nullptr;
}

std::unique_ptr<PointerSettings> makePointerSettings() {
    PointerDesktopFacts facts = gatherPointerDesktopFacts();
    const PointerBackendKind kind = choosePointerBackend(facts);
    if (auto chosen = makePointerSettingsOfKind(kind)) return chosen;
    // The desktop's own store did not open (GIO without dconf, say): the
    // next best for this session.
    facts.gnomeMouseSchema = facts.gnomeMouseSchema && kind != PointerBackendKind::GSettings;
    facts.kdeConfigTools = facts.kdeConfigTools && kind != PointerBackendKind::Kde;
    facts.x11Display = facts.x11Display && kind != PointerBackendKind::X11;
    if (auto next = makePointerSettingsOfKind(choosePointerBackend(facts))) return next;
    // The second choice may also give null, so the backend that takes nothing keeps the result
    // non-null.
    return std::make_unique<NoPointerSettings>();
}

}  // namespace qx17
