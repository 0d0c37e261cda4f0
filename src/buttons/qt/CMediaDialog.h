#pragma once
// The multimedia-key dialog: one of the seven media functions, by position.

#include "buttons/qt/ChoiceListDialog.h"

namespace qx17 {

class CMediaDialog final : public ChoiceListDialog {
    Q_OBJECT
public:
    static constexpr Region kList{42, 146, 151, 266};
    explicit CMediaDialog(const DialogSkin& skin);
};

}  // namespace qx17
