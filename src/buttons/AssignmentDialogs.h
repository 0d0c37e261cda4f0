#pragma once
// What the button page asks of the assignment dialogs. Each call runs one
// dialog modally and answers its values after OK, or nothing after Cancel
// (the close button included). The program answers with the Qt dialogs; tests
// answer with a script.

#include <cstdint>
#include <optional>
#include <string>

namespace qx17 {

// The Windows-function and multimedia-key dialogs: a position in their list.
struct ListChoice {
    int position = 0;
    std::string text;  // the entry's text in the interface language
};

struct FireKeyChoice {
    int position = 0;  // index into the fire-key list (0..60)
    std::string keyText = "A";
    std::uint8_t speed = 32;  // 5..255, smaller is faster
    std::uint8_t count = 1;   // 0..255, 0 = until the button is released
};

struct SingleKeyChoice {
    std::string keyName;  // empty when no key was pressed
};

struct ComboKeyChoice {
    std::string modifierName;  // each empty when not chosen
    std::string key1Name;
    std::string key2Name;
};

struct MacroKeyChoice {
    int macroIndex = 0;  // position of the macro in record.ini = its image slot
    std::string macroName;
    int repeatMode = 1;  // 1..3; the record stores repeatMode - 1
};

class AssignmentDialogs {
public:
    virtual ~AssignmentDialogs() = default;
    virtual std::optional<ListChoice> chooseWindowsFunction() = 0;
    virtual std::optional<ListChoice> chooseMultimediaKey() = 0;
    virtual std::optional<FireKeyChoice> chooseFireKey() = 0;
    virtual std::optional<SingleKeyChoice> chooseSingleKey() = 0;
    virtual std::optional<ComboKeyChoice> chooseComboKey() = 0;
    virtual std::optional<MacroKeyChoice> chooseMacroKey() = 0;
};

// Answers Cancel to everything: for callers without dialogs.
class CancellingAssignmentDialogs final : public AssignmentDialogs {
public:
    std::optional<ListChoice> chooseWindowsFunction() override { return std::nullopt; }
    std::optional<ListChoice> chooseMultimediaKey() override { return std::nullopt; }
    std::optional<FireKeyChoice> chooseFireKey() override { return std::nullopt; }
    std::optional<SingleKeyChoice> chooseSingleKey() override { return std::nullopt; }
    std::optional<ComboKeyChoice> chooseComboKey() override { return std::nullopt; }
    std::optional<MacroKeyChoice> chooseMacroKey() override { return std::nullopt; }
};

}  // namespace qx17
