#pragma once
// Assignment dialogs that answer from a script: each dialog gives the answer
// set for it (nothing = Cancel) and counts how often it was opened.

#include "buttons/AssignmentDialogs.h"

namespace qx17::test {

class ScriptedAssignmentDialogs final : public AssignmentDialogs {
public:
    std::optional<ListChoice> windowsFunction, multimediaKey;
    std::optional<FireKeyChoice> fireKey;
    std::optional<SingleKeyChoice> singleKey;
    std::optional<ComboKeyChoice> comboKey;
    std::optional<MacroKeyChoice> macroKey;
    int opened = 0;

    std::optional<ListChoice> chooseWindowsFunction() override { return answer(windowsFunction); }
    std::optional<ListChoice> chooseMultimediaKey() override { return answer(multimediaKey); }
    std::optional<FireKeyChoice> chooseFireKey() override { return answer(fireKey); }
    std::optional<SingleKeyChoice> chooseSingleKey() override { return answer(singleKey); }
    std::optional<ComboKeyChoice> chooseComboKey() override { return answer(comboKey); }
    std::optional<MacroKeyChoice> chooseMacroKey() override { return answer(macroKey); }

private:
    template <typename T>
    std::optional<T> answer(const std::optional<T>& scripted) {
        ++opened;
        return scripted;
    }
};

}  // namespace qx17::test
