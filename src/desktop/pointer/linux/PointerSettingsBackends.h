#pragma once
// The desktop backends of PointerSettings and the one place that chooses
// among them. No GLib or X11 header comes in through here: they stay in the
// backends' own .cpp files.

#include "desktop/pointer/PointerDesktop.h"
#include "desktop/pointer/PointerSettings.h"

#include <memory>
#include <optional>
#include <string>

namespace qx17 {

// The backend for this session: XDG_CURRENT_DESKTOP first, then what is
// actually there (the GNOME schema, KDE's config tools, an X display).
// Never null; the backend that takes nothing when none fits.
std::unique_ptr<PointerSettings> makePointerSettings();

// The facts choosePointerBackend() decides on, read from this process's
// environment and system.
PointerDesktopFacts gatherPointerDesktopFacts();

// One given backend, or null when it cannot work here (no schema, no tools,
// no display). Used by `qx17ctl pointer --backend`.
std::unique_ptr<PointerSettings> makePointerSettingsOfKind(PointerBackendKind kind);

// GSettings, org.gnome.desktop.peripherals.mouse. With keyfilePath the values
// live in that GLib keyfile (the format GSETTINGS_BACKEND=keyfile uses)
// rather than in the session's settings. Null when the schema or one of its
// keys is not installed.
std::unique_ptr<PointerSettings> makeGSettingsPointerSettings(const std::string& keyfilePath = {});
bool gnomeMouseSchemaInstalled();

// KDE Plasma through its own kreadconfig/kwriteconfig tools.
struct KdeConfigTools {
    std::string readConfig;   // kreadconfig6 or kreadconfig5
    std::string writeConfig;  // kwriteconfig6 or kwriteconfig5
    // Tell running applications through the session bus after a write.
    bool notifyDesktop = true;
    // Also apply precision and speed to the running session: the X server's
    // pointers in an X11 session (Plasma reads kcminputrc there at login
    // only), KWin's mice in a Wayland session (KWin keeps them per device).
    bool applyNow = true;
    // When set, the tools run with XDG_CONFIG_HOME set to this folder.
    std::string configHome;
    // When set, the session is taken as Wayland and KWin is looked for on
    // this bus rather than on the session bus.
    std::string kwinBusAddress;
};
// The newest pair of tools on PATH, 6 before 5; nothing when neither is complete.
std::optional<KdeConfigTools> findKdeConfigTools();
std::unique_ptr<PointerSettings> makeKdePointerSettings(KdeConfigTools tools);

// Precision and speed of the mice KWin runs in a Plasma Wayland session,
// through KWin's D-Bus interface. busAddress empty: the session bus. Null when
// the bus cannot be reached or KWin is not on it.
std::unique_ptr<PointerSettings> makeKwinPointerSettings(const std::string& busAddress = {});

// The X server's pointers: the libinput properties of every pointer device
// where the libinput driver runs them, otherwise the core pointer control.
// displayName empty: DISPLAY. Null when the display cannot be opened or
// libX11 and libXi are not installed (they are opened only here).
std::unique_ptr<PointerSettings> makeX11PointerSettings(const std::string& displayName = {});

}  // namespace qx17
