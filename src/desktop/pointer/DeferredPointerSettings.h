#pragma once
// Pointer settings whose backend is chosen on first use. Choosing one looks
// at the desktop (opens a display connection, reads the settings schemas,
// searches for the KDE tools), which the program's start need not wait for:
// only the Advanced page and OK/Apply use the pointer settings.

#include "desktop/pointer/PointerSettings.h"

#include <functional>
#include <memory>
#include <utility>

namespace qx17 {

class DeferredPointerSettings final : public PointerSettings {
public:
    using Factory = std::function<std::unique_ptr<PointerSettings>()>;
    explicit DeferredPointerSettings(Factory make) : m_make(std::move(make)) {}

    // Whether the backend has been chosen yet.
    bool chosen() const { return m_settings != nullptr; }

    std::string backendName() const override { return get().backendName(); }
    bool supports(PointerSetting setting) const override { return get().supports(setting); }
    std::optional<bool> readPrecision() override { return get().readPrecision(); }
    std::optional<int> readSpeed() override { return get().readSpeed(); }
    std::optional<int> readWheelLines() override { return get().readWheelLines(); }
    std::optional<unsigned> readDoubleClickMs() override { return get().readDoubleClickMs(); }
    PointerWrite writePrecision(bool on) override { return get().writePrecision(on); }
    PointerWrite writeSpeed(int speed) override { return get().writeSpeed(speed); }
    PointerWrite writeWheelLines(int lines) override { return get().writeWheelLines(lines); }
    PointerWrite writeDoubleClickMs(unsigned milliseconds) override { return get().writeDoubleClickMs(milliseconds); }

private:
    PointerSettings& get() const {
        if (!m_settings) m_settings = m_make();
        // A factory that gives nothing leaves the values in memory.
        if (!m_settings) m_settings = std::make_unique<InMemoryPointerSettings>();
        return *m_settings;
    }

    Factory m_make;
    mutable std::unique_ptr<PointerSettings> m_settings;
};

}  // namespace qx17
