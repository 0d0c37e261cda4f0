// Pointer settings of an X11 session without a settings daemon of its own
// that we know (Xfce, MATE, LXQt, window managers): precision and speed go
// to the X server. Where the libinput driver runs the pointers, every pointer
// device gets its "libinput Accel Profile Enabled" and "libinput Accel Speed"
// through XInput2; otherwise the core pointer control carries both (see
// CorePointerControl). X has no double-click time or wheel lines.

#include "desktop/pointer/PointerDesktop.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "desktop/pointer/linux/XlibLoader.h"

#include <cstring>
#include <vector>

namespace qx17 {

namespace {

// Both names are interned only if they already exist, so a server where no libinput driver ever
// made them gives None.
constexpr const char* kProfileProperty = "libinput Accel Profile Enabled";
constexpr const char* kSpeedProperty = "libinput Accel Speed";

// Xlib reports protocol errors to a process-wide handler, later than the call
// that caused them. While one of these lives, errors are counted instead of
// ending the program; sync() flushes the requests and tells whether any failed.
class ErrorTrap {
public:
    // Syncing first sends the earlier requests' errors to the previous handler rather than
    // counting them here. s_errors is shared by all traps, and each new trap resets it.
    explicit ErrorTrap(Display* display) : m_display(display) {
        XSync(m_display, False);
        s_errors = 0;
        m_previous = XSetErrorHandler(&ErrorTrap::count);
    }
    // The closing sync counts errors from requests made under this trap before the previous
    // handler comes back.
    ~ErrorTrap() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool sync() {
        XSync(m_display, False);
        return s_errors == 0;
    }

private:
    // Xlib ignores the handler's return value; counting keeps the default handler from ending the
    // process.
    static int count(Display*, XErrorEvent*) {
        ++s_errors;
        return 0;
    }
    static inline int s_errors = 0;
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

class X11PointerSettings final : public PointerSettings {
public:
    // XInput2 is used only when the extension exists and the server accepts version 2.0; otherwise
    // m_xi2 stays false and every call takes the core pointer path.
    explicit X11PointerSettings(Display* display) : m_display(display) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error)) {
            int major = 2, minor = 0;
            m_xi2 = XIQueryVersion(m_display, &major, &minor) == Success;
        }
    }
    // Owns the display that makeX11PointerSettings opened and passed in.
    ~X11PointerSettings() override { XCloseDisplay(m_display); }
    X11PointerSettings(const X11PointerSettings&) = delete;
    X11PointerSettings& operator=(const X11PointerSettings&) = delete;

    std::string backendName() const override {
        // The device list is looked up on each call, so the name can change as libinput pointers
        // come and go.
        return libinputPointers().empty() ? "X11 (core pointer)" : "X11 (libinput)";
    }

    bool supports(PointerSetting setting) const override {
        return setting == PointerSetting::Precision || setting == PointerSetting::Speed;
    }

    std::optional<bool> readPrecision() override {
        const auto devices = libinputPointers();
        if (devices.empty()) {
            const auto control = readCore();
            if (!control) return std::nullopt;
            return precisionOfCorePointer(*control);
        }
        // Only the first libinput pointer is read, while the writes give every device the same
        // value.
        const auto profile = readBytes(devices.front(), atom(kProfileProperty));
        if (profile.empty()) return std::nullopt;
        // The first entry is the adaptive profile; the rest flat (and custom).
        return profile[0] != 0;
    }

    std::optional<int> readSpeed() override {
        const auto devices = libinputPointers();
        if (devices.empty()) {
            const auto control = readCore();
            if (!control) return std::nullopt;
            return speedOfCorePointer(*control);
        }
        const auto unit = readFloat(devices.front(), atom(kSpeedProperty));
        if (!unit) return std::nullopt;
        return pointerSpeedOfUnitSpeed(*unit);
    }

    std::optional<int> readWheelLines() override { return std::nullopt; }
    std::optional<unsigned> readDoubleClickMs() override { return std::nullopt; }

    PointerWrite writePrecision(bool on) override {
        const auto devices = libinputPointers();
        if (devices.empty()) {
            const auto control = readCore();
            if (!control) return PointerWrite::Failed;
            // The core control holds precision and speed together, so changing one rewrites it
            // with the current value of the other.
            return writeCore(corePointerControlOf(on, speedOfCorePointer(*control)));
        }
        const Atom property = atom(kProfileProperty);
        bool written = false;
        for (int device : devices) {
            auto profile = readBytes(device, property);
            // If every device is skipped, nothing is written and the result is Failed.
            if (profile.size() < 2) continue;  // a device without a choice of profile
            std::fill(profile.begin(), profile.end(), 0);
            // Exactly one entry is enabled: with three entries and on false, the profile becomes
            // {0,1,0}.
            profile[on ? 0 : 1] = 1;
            ErrorTrap trap(m_display);
            XIChangeProperty(m_display, device, property, XA_INTEGER, 8, XIPropModeReplace, profile.data(),
                             static_cast<int>(profile.size()));
            // The value is read back to confirm the server kept it. The first failure stops the
            // loop, and the devices already handled keep their new profile.
            if (!trap.sync() || readBytes(device, property) != profile) return PointerWrite::Failed;
            written = true;
        }
        return written ? PointerWrite::Done : PointerWrite::Failed;
    }

    PointerWrite writeSpeed(int speed) override {
        const auto devices = libinputPointers();
        if (devices.empty()) {
            const auto control = readCore();
            if (!control) return PointerWrite::Failed;
            return writeCore(corePointerControlOf(precisionOfCorePointer(*control), speed));
        }
        const Atom property = atom(kSpeedProperty);
        const Atom floatType = atom("FLOAT");
        // The property holds one item of format 32 and type FLOAT. memcpy moves the float's bit
        // pattern into that 32-bit item.
        const float unit = static_cast<float>(unitSpeedOfPointerSpeed(speed));
        for (int device : devices) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &unit, sizeof bits);
            ErrorTrap trap(m_display);
            XIChangeProperty(m_display, device, property, floatType, 32, XIPropModeReplace,
                             reinterpret_cast<unsigned char*>(&bits), 1);
            const auto stored = trap.sync() ? readFloat(device, property) : std::nullopt;
            // The exact comparison needs the server to return the same 32 bits that were sent; any
            // other value, or an X error, gives Failed.
            if (!stored || *stored != unit) return PointerWrite::Failed;
        }
        // Reached only when each device read back the new value.
        return PointerWrite::Done;
    }

    PointerWrite writeWheelLines(int) override { return PointerWrite::Unsupported; }
    PointerWrite writeDoubleClickMs(unsigned) override { return PointerWrite::Unsupported; }

private:
    // With only-if-exists, a name the server has never interned gives None, and readRaw and
    // libinputPointers check for it.
    Atom atom(const char* name) const { return XInternAtom(m_display, name, True); }

    // The slave pointers that the libinput driver runs, looked up at every
    // call: pointers come and go.
    std::vector<int> libinputPointers() const {
        std::vector<int> out;
        const Atom speed = atom(kSpeedProperty);
        // Without XInput2 or a known speed atom the list is empty, and callers fall back to the
        // core pointer.
        if (!m_xi2 || speed == None) return out;
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(m_display, XIAllDevices, &count);
        for (int i = 0; i < count; ++i) {
            // Master pointers, keyboards and floating devices are skipped; only slave pointers
            // that carry the speed property count.
            if (devices[i].use != XISlavePointer) continue;
            if (hasProperty(devices[i].deviceid, speed)) out.push_back(devices[i].deviceid);
        }
        XIFreeDeviceInfo(devices);
        return out;
    }

    bool hasProperty(int device, Atom property) const {
        int count = 0;
        Atom* properties = XIListProperties(m_display, device, &count);
        bool found = false;
        for (int i = 0; i < count && !found; ++i) found = properties[i] == property;
        XFree(properties);
        return found;
    }

    // The raw items of a property in its own format, or nothing.
    std::optional<std::vector<unsigned char>> readRaw(int device, Atom property, int wantFormat) const {
        if (property == None) return std::nullopt;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        ErrorTrap trap(m_display);
        // The offset and the length of 64 are in 4-byte units, and the property is kept on the
        // server (delete False).
        const Status status = XIGetProperty(m_display, device, property, 0, 64, False, AnyPropertyType, &type, &format,
                                            &items, &after, &data);
        std::optional<std::vector<unsigned char>> out;
        // The byte count is items times format/8: format 32 with one item gives 4 bytes. A failed
        // request, an X error, a different format or zero items all give nothing.
        if (status == Success && trap.sync() && data != nullptr && format == wantFormat && items > 0)
            out.emplace(data, data + items * static_cast<unsigned long>(format / 8));
        if (data != nullptr) XFree(data);
        return out;
    }

    std::vector<unsigned char> readBytes(int device, Atom property) const {
        return readRaw(device, property, 8).value_or(std::vector<unsigned char>{});
    }

    std::optional<float> readFloat(int device, Atom property) const {
        const auto raw = readRaw(device, property, 32);
        if (!raw || raw->size() < sizeof(float)) return std::nullopt;
        float value = 0;
        std::memcpy(&value, raw->data(), sizeof value);
        return value;
    }

    std::optional<CorePointerControl> readCore() const {
        CorePointerControl control;
        ErrorTrap trap(m_display);
        // XGetPointerControl can fail only through an X error, which the trap catches on sync.
        XGetPointerControl(m_display, &control.numerator, &control.denominator, &control.threshold);
        if (!trap.sync()) return std::nullopt;
        return control;
    }

    PointerWrite writeCore(const CorePointerControl& control) {
        ErrorTrap trap(m_display);
        // Both flags are True, so the server takes the acceleration fraction and the threshold
        // together.
        XChangePointerControl(m_display, True, True, control.numerator, control.denominator, control.threshold);
        if (!trap.sync()) return PointerWrite::Failed;
        const auto stored = readCore();
        // The read-back is judged by the precision and speed it maps to, not by the three raw
        // numbers.
        if (!stored || precisionOfCorePointer(*stored) != precisionOfCorePointer(control) ||
            speedOfCorePointer(*stored) != speedOfCorePointer(control))
            return PointerWrite::Failed;
        return PointerWrite::Done;
    }

    Display* m_display;
    bool m_xi2 = false;
};

}  // namespace

std::unique_ptr<PointerSettings> makeX11PointerSettings(const std::string& displayName) {
    // The X calls in this file go through the loaded table, so without it no display is opened and
    // there is no backend.
    if (xlib::functions() == nullptr) return nullptr;
    // An empty name passes null, so Xlib falls back to the DISPLAY variable.
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) return nullptr;
    return std::make_unique<X11PointerSettings>(display);
}

}  // namespace qx17
