#pragma once
// The backend for a session whose pointer settings this program cannot reach
// (a Wayland compositor other than GNOME's or KDE's, a console, no desktop):
// it takes nothing and reads nothing, so the page keeps its levels and the
// apply code says once that nothing was applied.

#include "desktop/pointer/PointerSettings.h"

namespace qx17 {

class NoPointerSettings final : public PointerSettings {
public:
    std::string backendName() const override { return "none (this desktop takes no pointer settings)"; }
    bool supports(PointerSetting) const override { return false; }
    std::optional<bool> readPrecision() override { return std::nullopt; }
    std::optional<int> readSpeed() override { return std::nullopt; }
    std::optional<int> readWheelLines() override { return std::nullopt; }
    std::optional<unsigned> readDoubleClickMs() override { return std::nullopt; }
    PointerWrite writePrecision(bool) override { return PointerWrite::Unsupported; }
    PointerWrite writeSpeed(int) override { return PointerWrite::Unsupported; }
    PointerWrite writeWheelLines(int) override { return PointerWrite::Unsupported; }
    PointerWrite writeDoubleClickMs(unsigned) override { return PointerWrite::Unsupported; }
};

}  // namespace qx17
