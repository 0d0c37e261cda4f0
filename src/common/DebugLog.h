#pragma once
// Diagnostic trace texts (discovery, sensor and lighting reads, key-matrix
// writes, settings load and save). Off unless the user asks for --debug.

#include <cstdarg>
#include <string>
#include <string_view>

namespace qx17 {

class DebugLog {
public:
    virtual ~DebugLog() = default;
    virtual bool enabled() const = 0;
    virtual void write(std::string_view text) = 0;

    // printf-style convenience; formats only when the log is enabled. The
    // compiler checks every call's arguments against its format.
    void tracef(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // snprintf into a std::string of any length.
    static std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string formatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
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

}  // namespace qx17
