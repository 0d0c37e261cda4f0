// Chooses the pointer-settings backend for this session.

#include "ui/linux/PointerSettingsBackends.h"

#include "ui/NoPointerSettings.h"

#include <cstdlib>

namespace qx17 {

namespace {

// Turns an unset variable into an empty string, so callers test unset and empty the same way with
// empty().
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
    // An X11 display counts only if DISPLAY is set and an X11 backend can be made; the backend
    // built for this test is dropped at once.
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
        // The KDE backend needs the located config tools; without them this kind yields null.
        return tools ? makeKdePointerSettings(std::move(*tools)) : nullptr;
    }
    case PointerBackendKind::X11: return makeX11PointerSettings();
    case PointerBackendKind::Nothing: return std::make_unique<NoPointerSettings>();
    }
    return nullptr;
}

std::unique_ptr<PointerSettings> makePointerSettings() {
    auto chosen = makePointerSettingsOfKind(choosePointerBackend(gatherPointerDesktopFacts()));
    // A kind that yields null, for example Kde with no tools found, degrades to NoPointerSettings,
    // so the result is never null.
    return chosen ? std::move(chosen) : std::make_unique<NoPointerSettings>();
}

}  // namespace qx17
