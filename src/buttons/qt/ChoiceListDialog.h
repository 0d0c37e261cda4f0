#pragma once
// A dialog that asks for one entry of a fixed list through a drop-down list:
// the base of the multimedia-key and Windows-function dialogs. It starts on
// entry 0 and returns the chosen position and its text.

#include "ui/DialogTexts.h"
#include "ui/qt/AssignmentDialogFrame.h"
#include "ui/qt/DialogDropDown.h"

namespace qx17 {

struct ChoiceListLayout {
    QString backgroundImage;
    std::string_view loadFailureCaption;
    DialogButtonTexts buttons;
    QStringList entries;
    Region list;           // the display and click area are the same for both dialogs
    QString functionName;  // the dialog's name for assistive technology, and its list's caption
};

class ChoiceListDialog : public AssignmentDialogFrame {
    Q_OBJECT
public:
    static constexpr Region kDisplay = dropDownDisplay(skin::dialog::kChoice);
    static constexpr Region kArea = region(skin::dialog::kChoice.area);

    ChoiceListDialog(const DialogSkin& skin, const ChoiceListLayout& layout);

    int position() const { return m_choice ? m_choice->position() : 0; }
    QString text() const { return m_choice ? m_choice->text() : m_firstEntry; }
    DialogDropDown* choice() const { return m_choice; }

protected:
    std::vector<DrawnControl> keyboardControls() override;
    void closeListsMissedBy(QPoint point) override;
    void clickContent(QPoint point) override;

private:
    DialogDropDown* m_choice = nullptr;
    QString m_firstEntry;
    QString m_functionName;
};

}  // namespace qx17
