#pragma once
// The combo-key dialog: a modifier from a drop-down list of the eight
// modifier names and up to two keys. A key field takes the name of the last
// key pressed or released while it has the focus; typing elsewhere changes
// nothing. While the modifier list is open the key fields are disabled.
// Enter and Escape are named like every other key instead of closing the dialog.
// Once the keys are up again the focus moves to OK, so a second Enter
// confirms; Tab reaches the list and both fields again.

#include "buttons/qt/KeyCapture.h"
#include "ui/qt/AssignmentDialogFrame.h"
#include "ui/qt/DialogDropDown.h"

#include <QLineEdit>

#include <memory>

namespace qx17 {

class CComboDialog final : public AssignmentDialogFrame {
    Q_OBJECT
public:
    static constexpr Region kModifierDisplay = dropDownDisplay(skin::dialog::kComboModifier);
    static constexpr Region kModifierArea = region(skin::dialog::kComboModifier.area);
    static constexpr Region kModifierList{49, 87, 132, 227};
    static constexpr Region kKey1Rect = region(skin::dialog::kComboKey1);
    static constexpr Region kKey2Rect = region(skin::dialog::kComboKey2);

    CComboDialog(const DialogSkin& skin, const KeyNaming& naming);

    QString modifierName() const;
    int modifierPosition() const;
    const QString& key1Name() const { return m_key1Name; }
    const QString& key2Name() const { return m_key2Name; }

    DialogDropDown* modifiers() const { return m_modifiers; }
    QLineEdit* key1Field() const { return m_key1; }
    QLineEdit* key2Field() const { return m_key2; }

protected:
    void closeListsMissedBy(QPoint point) override;
    void clickContent(QPoint point) override;
    void wheelTurned(int delta) override;
    std::vector<DrawnControl> keyboardControls() override;

private:
    QLineEdit* makeKeyField(const Region& rect);
    void keyCaptured(const QString& name);
    void setKeyFieldsEnabled(bool enabled);

    DialogDropDown* m_modifiers = nullptr;
    bool m_modifierChosen = false;
    QLineEdit* m_key1 = nullptr;
    QLineEdit* m_key2 = nullptr;
    QString m_key1Name, m_key2Name;
    std::unique_ptr<KeyCapture> m_capture;
};

}  // namespace qx17
