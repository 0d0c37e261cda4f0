#pragma once
// The desktop's pointer settings: pointer precision (acceleration), pointer
// speed, wheel scroll lines (or one screen per notch) and the double-click
// time. The Advanced page reads them on its first show and writes them on OK
// and Apply; `qx17ctl pointer` does the same from a terminal. Values are in
// the desktop's terms; PointerLevels.h maps them to the page's slider levels.
// Backends: GSettings, KDE config, X11, and one for desktops that take none.

#include <optional>
#include <string>

namespace qx17 {

enum class PointerSetting { Precision, Speed, WheelLines, DoubleClick };

enum class PointerWrite {
    Done,
    Unsupported,  // this desktop has no such setting; nothing was changed
    Failed,       // the desktop refused or the write did not take
};

class PointerSettings {
public:
    virtual ~PointerSettings() = default;

    // A short name of the backend for messages and `qx17ctl pointer`.
    virtual std::string backendName() const = 0;
    virtual bool supports(PointerSetting setting) const = 0;

    // Reads answer nothing when the read failed or the desktop has no such setting.
    virtual std::optional<bool> readPrecision() = 0;
    virtual std::optional<int> readSpeed() = 0;               // 1..20, 10 = the desktop's default
    virtual std::optional<int> readWheelLines() = 0;          // lines per notch; -1 = one screen
    virtual std::optional<unsigned> readDoubleClickMs() = 0;  // milliseconds

    virtual PointerWrite writePrecision(bool on) = 0;
    virtual PointerWrite writeSpeed(int speed) = 0;
    virtual PointerWrite writeWheelLines(int lines) = 0;
    virtual PointerWrite writeDoubleClickMs(unsigned milliseconds) = 0;
};

// Holds the four values in memory, every setting supported: the double for
// tests and the stand-in until a desktop backend is chosen.
class InMemoryPointerSettings final : public PointerSettings {
public:
    bool precision = false;
    int speed = 10;
    int wheelLines = 3;
    unsigned doubleClickMs = 500;

    std::string backendName() const override { return "memory"; }
    bool supports(PointerSetting) const override { return true; }
    std::optional<bool> readPrecision() override { return precision; }
    std::optional<int> readSpeed() override { return speed; }
    std::optional<int> readWheelLines() override { return wheelLines; }
    std::optional<unsigned> readDoubleClickMs() override { return doubleClickMs; }
    PointerWrite writePrecision(bool on) override {
        precision = on;
        return PointerWrite::Done;
    }
    PointerWrite writeSpeed(int value) override {
        speed = value;
        return PointerWrite::Done;
    }
    PointerWrite writeWheelLines(int lines) override {
        wheelLines = lines;
        return PointerWrite::Done;
    }
    PointerWrite writeDoubleClickMs(unsigned ms) override {
        doubleClickMs = ms;
        return PointerWrite::Done;
    }
};

}  // namespace qx17
