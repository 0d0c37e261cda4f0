#pragma once
// The delay dialog: a delay in milliseconds typed into a digits-only field.
// It returns the text as typed (leading zeros kept) and its number; the
// macro editor decides what it accepts.

#include "ui/qt/AssignmentDialogFrame.h"

#include <QLineEdit>

namespace qx17 {

class CDelayTimeDialog final : public AssignmentDialogFrame {
    Q_OBJECT
public:
    static constexpr Region kEntry = region(skin::dialog::kDelayEntry);
    // Both bands are 60 pixels wider than the entry on each side: the prompt
    // from 40 to 20 pixels above it, the range hint from 20 pixels above to its top.
    static constexpr Region kPrompt{kEntry.left - 60, kEntry.top - 40, kEntry.right + 60, kEntry.top - 20};
    static constexpr Region kRangeHint{kEntry.left - 60, kEntry.top - 20, kEntry.right + 60, kEntry.top};

    explicit CDelayTimeDialog(const DialogSkin& skin);

    int value() const { return m_value; }
    const QString& text() const { return m_text; }
    QLineEdit* entry() const { return m_entry; }

protected:
    std::vector<DrawnControl> keyboardControls() override;
    void paintContent(CMemDC& dc) override;

private:
    QLineEdit* m_entry = nullptr;
    int m_value = 0;
    QString m_text;
    QString m_prompt, m_rangeHint;
};

}  // namespace qx17
