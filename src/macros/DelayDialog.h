#pragma once
// What the macro editor asks of the delay dialog: a delay typed by the user,
// as typed and as its number, or nothing after Cancel. The program answers
// with the Qt dialog; tests with a script.

#include <optional>
#include <string>

namespace qx17 {

struct DelayEntry {
    int value = 0;     // the leading digits of the text as a number, 0 when none
    std::string text;  // the text exactly as typed (leading zeros kept)
};

class DelayDialog {
public:
    virtual ~DelayDialog() = default;
    virtual std::optional<DelayEntry> askDelay() = 0;
};

class CancellingDelayDialog final : public DelayDialog {
public:
    std::optional<DelayEntry> askDelay() override { return std::nullopt; }
};

}  // namespace qx17
