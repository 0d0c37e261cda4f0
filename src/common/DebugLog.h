#pragma once
// Diagnostic trace texts (discovery, sensor and lighting reads, key-matrix
// writes, settings load and save). Off unless the user asks for --debug.

#include <string>
#include <string_view>

namespace qx17 {

class DebugLog {
public:
    virtual ~DebugLog() = default;
    virtual bool enabled() const = 0;
    virtual void write(std::string_view text) = 0;

    // printf-style convenience; formats only when the log is enabled.
    template <typename... Args>
    void tracef(const char* format, Args... args) {
        if (enabled()) write(formatText(format, args...));
    }

    // snprintf into a std::string of any length.
    static std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

class NullDebugLog final : public DebugLog {
public:
    bool enabled() const override { return false; }
    void write(std::string_view) override {}
};

class StderrDebugLog final : public DebugLog {
public:
    bool enabled() const override { return true; }
    void write(std::string_view text) override;
};

// The log every part uses unless it was handed another one.
DebugLog& nullDebugLog();

} // namespace qx17
