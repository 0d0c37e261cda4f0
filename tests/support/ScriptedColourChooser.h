#pragma once
// A colour chooser that answers from a script (nothing = Cancel) and keeps
// the colours it was opened with.

#include "ui/ColourChooser.h"

#include <vector>

namespace qx17::test {

class ScriptedColourChooser final : public ColourChooser {
public:
    std::optional<Rgb> answer;
    std::vector<Rgb> openedWith;

    std::optional<Rgb> chooseColour(Rgb initial) override {
        openedWith.push_back(initial);
        return answer;
    }
};

}  // namespace qx17::test
