#pragma once
// The macro-key dialog: one macro of record.ini (a drop-down list filled from
// the file each time it opens, in file order, so the position is the macro's
// image slot) and one of three repeat modes, shown as tick boxes.

#include "ui/qt/AssignmentDialogFrame.h"
#include "ui/qt/DialogDropDown.h"

#include <array>
#include <filesystem>

namespace qx17 {

class CMacroDialog final : public AssignmentDialogFrame {
    Q_OBJECT
public:
    static constexpr Region kDisplay = dropDownDisplay(skin::dialog::kChoice);
    static constexpr Region kArea = region(skin::dialog::kChoice.area);
    static constexpr Region kList{42, 146, 151, 286};
    static constexpr std::array<Region, 3> kTickBoxes{region(skin::dialog::kRepeatBoxes[0]),
                                                      region(skin::dialog::kRepeatBoxes[1]),
                                                      region(skin::dialog::kRepeatBoxes[2])};
    static constexpr std::array<Region, 3> kModeTexts{Region{237, 70, 390, 102}, Region{237, 120, 390, 152},
                                                      Region{237, 170, 390, 202}};
    // 50 pixels wider than the list opener on each side, the 16 pixels above it.
    static constexpr Region kPrompt{kArea.left - 50, kArea.top - 16, kArea.right + 50, kArea.top};

    CMacroDialog(const DialogSkin& skin, std::filesystem::path recordIni);

    int macroIndex() const { return m_macros ? m_macros->position() : 0; }
    QString macroName() const { return m_macroName; }
    int repeatMode() const { return m_repeatMode; }
    DialogDropDown* macros() const { return m_macros; }

protected:
    std::vector<DrawnControl> keyboardControls() override;
    void paintContent(CMemDC& dc) override;
    void closeListsMissedBy(QPoint point) override;
    void clickContent(QPoint point) override;
    void wheelTurned(int delta) override;

private:
    QStringList macroNames() const;

    std::filesystem::path m_recordIni;
    DialogDropDown* m_macros = nullptr;
    QString m_macroName;
    // Mode 1 also when the background failed: a mode 0 would be stored as an invalid mode 255.
    int m_repeatMode = 1;
    std::array<QString, 3> m_modeTexts;
    QString m_prompt;
};

}  // namespace qx17
