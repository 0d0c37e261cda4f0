/*
 * Holds the desktop-independent pointer logic. It picks a backend from the session facts by
 * matching XDG_CURRENT_DESKTOP entries case-insensitively, and converts the 1..20 speed to and
 * from the -1..1 scale and the X core pointer's factor and threshold. It also holds the
 * double-click time and builds the user's message from what a backend reports as unsupported.
 * Every function depends only on its arguments.
 */
#include "desktop/pointer/PointerDesktop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace qx17 {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// XDG_CURRENT_DESKTOP names the desktop and what it derives from, most
// specific first ("ubuntu:GNOME", "Budgie:GNOME").
bool desktopListHas(std::string_view list, std::span<const std::string_view> names) {
    const std::string all = lowered(list);
    std::size_t start = 0;
    // Running while start <= size makes an empty list or a trailing ':' still yield an empty last
    // entry; after the last entry start becomes size + 1 and the loop ends. "ubuntu:GNOME" gives
    // "ubuntu", then "gnome".
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        const std::string_view entry = std::string_view(all).substr(start, end - start);
        for (std::string_view name : names)
            if (entry == name) return true;
        start = end + 1;
    }
    return false;
}

constexpr std::array<std::string_view, 1> kKdeDesktops{"kde"};
// The desktops that keep their mouse settings in GNOME's schema.
constexpr std::array<std::string_view, 6> kGnomeSchemaDesktops{"gnome", "gnome-classic", "gnome-flashback",
                                                               "unity", "budgie",        "pantheon"};

}  // namespace

PointerBackendKind choosePointerBackend(const PointerDesktopFacts& facts) {
    // KDE is taken only when its config tools exist; otherwise such a session falls through to the
    // GNOME schema and then the X or none checks.
    if (desktopListHas(facts.currentDesktop, kKdeDesktops) && facts.kdeConfigTools) return PointerBackendKind::Kde;
    if (desktopListHas(facts.currentDesktop, kGnomeSchemaDesktops) && facts.gnomeMouseSchema)
        return PointerBackendKind::GSettings;
    // Under Wayland an X display is Xwayland: its pointer settings do not
    // reach the compositor, so they would change nothing.
    const bool wayland = lowered(facts.sessionType) == "wayland" || facts.waylandDisplay;
    // Example: session type "x11" with an X display gives X11, but the same display with
    // WAYLAND_DISPLAY set gives Nothing.
    if (!wayland && facts.x11Display) return PointerBackendKind::X11;
    return PointerBackendKind::Nothing;
}

double unitSpeedOfPointerSpeed(int speed) {
    const int s = std::clamp(speed, 1, 20);
    // Two slopes meet at 10: speed 5 gives -5/9, about -0.556, and speed 15 gives 0.5.
    return s <= 10 ? (s - 10) / 9.0 : (s - 10) / 10.0;
}

int pointerSpeedOfUnitSpeed(double unit) {
    // NaN would pass through std::clamp unchanged, so it is turned into the default speed first.
    if (std::isnan(unit)) return 10;
    const double u = std::clamp(unit, -1.0, 1.0);
    // Example: -0.556 gives 10 - 5.0 = 5.0, which rounds to speed 5.
    const double speed = u <= 0 ? 10 + 9 * u : 10 + 10 * u;
    return std::clamp(static_cast<int>(std::lround(speed)), 1, 20);
}

CorePointerControl corePointerControlOf(bool precision, int speed) {
    // The factor is (speed + 10)/10: speed 10 gives 20/10, speed 20 gives 30/10.
    return {std::clamp(speed, 1, 20) + 10, 10, precision ? kCorePointerOnThreshold : kCorePointerOffThreshold};
}

bool precisionOfCorePointer(const CorePointerControl& control) {
    return control.denominator > 0 && control.numerator > control.denominator &&
           control.threshold < kCorePointerOffThreshold;
}

int speedOfCorePointer(const CorePointerControl& control) {
    if (control.denominator <= 0 || control.numerator <= control.denominator) return 10;
    const double factor = static_cast<double>(control.numerator) / control.denominator;
    // Example: 25/10 is a factor of 2.5; 10 * 2.5 = 25, minus 10 gives speed 15.
    return std::clamp(static_cast<int>(std::lround(10 * factor)) - 10, 1, 20);
}

unsigned heldDoubleClickMs(unsigned milliseconds) {
    if (milliseconds == 0) return 500;
    return std::min(milliseconds, 5000u);
}

std::string_view pointerSettingName(PointerSetting setting) {
    switch (setting) {
        case PointerSetting::Precision: return "pointer precision";
        case PointerSetting::Speed: return "pointer speed";
        case PointerSetting::WheelLines: return "wheel scroll lines";
        case PointerSetting::DoubleClick: return "double-click time";
    }
    return "pointer setting";
}

std::string unsupportedPointerSettingsMessage(std::span<const PointerSetting> unsupported) {
    if (unsupported.empty()) return {};
    // Four or more entries, which from unsupportedPointerSettings means every setting, get the
    // sentence that none were applied.
    if (unsupported.size() >= 4)
        return "This desktop has no pointer settings that this program can change; none were applied.";
    std::string names;
    for (std::size_t i = 0; i < unsupported.size(); ++i) {
        // Names are joined as "a", "a or b", "a, b or c": only the last separator is " or ".
        if (i > 0) names += i + 1 == unsupported.size() ? " or " : ", ";
        names += pointerSettingName(unsupported[i]);
    }
    return "This desktop has no setting for " + names + "; the other pointer settings were applied.";
}

std::vector<PointerSetting> unsupportedPointerSettings(const PointerSettings& settings) {
    std::vector<PointerSetting> out;
    for (PointerSetting s :
         {PointerSetting::Precision, PointerSetting::Speed, PointerSetting::WheelLines, PointerSetting::DoubleClick})
        if (!settings.supports(s)) out.push_back(s);
    return out;
}

}  // namespace qx17
