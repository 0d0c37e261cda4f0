#pragma once
// What the desktop backends of PointerSettings share without touching a
// desktop: the choice of backend from the session's facts, the mapping of the
// pointer speed 1..20 to the scales the Linux desktops use, and the plain
// message that names the settings a desktop has no place for.

#include "desktop/pointer/PointerSettings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx17 {

// --- choosing a backend -----------------------------------------------------

enum class PointerBackendKind { GSettings, Kde, X11, Nothing };

// What the session looks like; gathered from the environment and the system
// by makePointerSettings(), filled in by hand in tests.
struct PointerDesktopFacts {
    std::string currentDesktop;     // XDG_CURRENT_DESKTOP, a ':'-separated list
    std::string sessionType;        // XDG_SESSION_TYPE ("x11", "wayland", "tty", ...)
    bool waylandDisplay = false;    // WAYLAND_DISPLAY is set
    bool x11Display = false;        // an X display could be opened
    bool gnomeMouseSchema = false;  // org.gnome.desktop.peripherals.mouse is installed
    bool kdeConfigTools = false;    // kreadconfig and kwriteconfig (5 or 6) are on PATH
};

// GNOME and the desktops built on its settings take GSettings, KDE Plasma its
// own config files; other X11 sessions the X server's pointer; another
// Wayland compositor, or no desktop at all, nothing.
PointerBackendKind choosePointerBackend(const PointerDesktopFacts& facts);

// --- speed scales -------------------------------------------------------------

// The -1..1 scale of libinput, GNOME and KDE: speed 10 (the default) is 0,
// speed 1 is -1 and speed 20 is 1, linear on either side. Speeds outside
// 1..20 are held to it.
double unitSpeedOfPointerSpeed(int speed);
// The inverse, rounded to the nearest speed: exact for every speed 1..20 even
// after a trip through a 32-bit float. Values outside -1..1 are held to it.
int pointerSpeedOfUnitSpeed(double unit);

// The X server's core pointer control for a server without libinput devices.
// It has only an acceleration factor and a threshold in pixels: the speed is
// the factor, (speed + 10) / 10, so speed 10 is the X default of 2/1; with
// precision on the factor applies past 4 pixels (the X default threshold),
// with it off only past a threshold no motion reaches, so the pointer is not
// accelerated and the speed is kept for the next time precision is turned on.
struct CorePointerControl {
    int numerator = 2;
    int denominator = 1;
    int threshold = 4;
};
inline constexpr int kCorePointerOnThreshold = 4;
inline constexpr int kCorePointerOffThreshold = 10000;

CorePointerControl corePointerControlOf(bool precision, int speed);
// Precision is on when the factor is above 1 and the threshold can be reached
// (a threshold of 0 means X's accelerating curve everywhere: on as well).
bool precisionOfCorePointer(const CorePointerControl& control);
// A factor of 1 or below, or a zero denominator, reads as the default speed 10.
int speedOfCorePointer(const CorePointerControl& control);

// The double-click time as a desktop is given it: 0 stands for the default
// 500 ms and times above 5000 ms are held to 5000, as Windows does, so a
// stray level never leaves the desktop without a usable double click.
unsigned heldDoubleClickMs(unsigned milliseconds);

// --- telling the user -----------------------------------------------------------

// "pointer precision", "pointer speed", "wheel scroll lines", "double-click time".
std::string_view pointerSettingName(PointerSetting setting);

// One plain sentence for the settings this desktop cannot take, for example
// "This desktop has no setting for wheel scroll lines; the other pointer
// settings were applied." Empty when the list is empty.
std::string unsupportedPointerSettingsMessage(std::span<const PointerSetting> unsupported);

// The settings a backend does not support, in the order they are applied.
std::vector<PointerSetting> unsupportedPointerSettings(const PointerSettings& settings);

}  // namespace qx17
