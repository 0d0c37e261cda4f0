#pragma once
// The Windows-function dialog: one of the eleven application-launch and
// browser functions, by position.

#include "buttons/qt/ChoiceListDialog.h"

namespace qx17 {

class CWindowsDialog final : public ChoiceListDialog {
    Q_OBJECT
public:
    static constexpr Region kList{42, 146, 151, 306};
    explicit CWindowsDialog(const DialogSkin& skin);
};

}  // namespace qx17
