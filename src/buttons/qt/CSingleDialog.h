#pragma once
// The single-key dialog: shows the name of the last key pressed or released
// while it is open and returns it after OK (empty when no key was pressed).
// Enter and Escape are named like every other key instead of closing the
// dialog, and the Super (Windows) keys go no further than the dialog. Once
// the keys are up again the focus moves to OK, so a second Enter confirms;
// Shift+Tab returns to the key, and any key but Tab, Enter and Space is
// taken as the new key at once.

#include "buttons/qt/KeyCapture.h"
#include "ui/qt/AssignmentDialogFrame.h"

#include <QLabel>

#include <memory>

namespace qx17 {

class CSingleDialog final : public AssignmentDialogFrame {
    Q_OBJECT
public:
    static constexpr Region kPromptRect = region(skin::dialog::kSinglePrompt);
    static constexpr Region kNameRect = region(skin::dialog::kSingleKeyName);

    CSingleDialog(const DialogSkin& skin, const KeyNaming& naming);

    const QString& keyName() const { return m_keyName; }
    QLabel* nameDisplay() const { return m_display; }

protected:
    void paintContent(CMemDC& dc) override;
    std::vector<DrawnControl> keyboardControls() override;

private:
    void keyCaptured(const QString& name);

    QString m_prompt;
    QString m_keyName;
    QLabel* m_display = nullptr;
    std::unique_ptr<KeyCapture> m_capture;
};

}  // namespace qx17
