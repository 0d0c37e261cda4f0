/*
 * Builds the delay dialog on the shared assignment frame. When the background image loads, it adds
 * a centred entry that takes only digits; each change to the entry updates the kept text and its
 * leading number. The entry comes first in keyboard order, and the prompt and range hint are
 * painted above it. When the background fails, only the frame's keyboard controls are enabled and
 * nothing of the dialog's own is drawn.
 */
#include "macros/qt/CDelayTimeDialog.h"

#include "common/NumberConversion.h"
#include "ui/DialogTexts.h"

#include <QRegularExpressionValidator>

namespace qx17 {

CDelayTimeDialog::CDelayTimeDialog(const DialogSkin& skin)
    : AssignmentDialogFrame(
          skin, QStringLiteral("/delay-time.png"), delayDialogTexts(skin.style.language).loadFailureCaption,
          delayDialogTexts(skin.style.language).buttons.ok, delayDialogTexts(skin.style.language).buttons.cancel) {
    const DelayDialogTexts& texts = delayDialogTexts(style().language);
    setWindowTitle(qs(texts.prompt));
    // Without the background no entry is made, so m_entry stays null; keyboardControls and
    // paintContent test it, and the dialog keeps only its frame buttons.
    if (!backgroundLoaded()) {
        enableKeyboardControls();
        return;
    }
    m_prompt = qs(texts.prompt);
    m_rangeHint = qs(texts.rangeHint);
    m_entry = new QLineEdit(this);
    m_entry->setGeometry(kEntry.rect());
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setFrame(false);
    m_entry->setPalette(childPalette());
    m_entry->setFont(dialogFont());
    m_entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_entry));
    // Both the text as typed and its number are kept, so "007" stays "007" for the caller while
    // value() gives 7.
    connect(m_entry, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_text = text;
        m_value = leadingNumber(text.toStdString());
    });
    enableKeyboardControls();
    m_entry->setFocus();
}

std::vector<DrawnControl> CDelayTimeDialog::keyboardControls() {
    std::vector<DrawnControl> controls = AssignmentDialogFrame::keyboardControls();
    // The entry is inserted before the frame's controls, so it is the first control in keyboard
    // order.
    if (m_entry) controls.insert(controls.begin(), fieldControl(m_entry, m_prompt));
    return controls;
}

void CDelayTimeDialog::paintContent(CMemDC& dc) {
    if (!m_entry) return;
    drawWhiteLine(dc, kPrompt, m_prompt);
    drawWhiteLine(dc, kRangeHint, m_rangeHint);
}

}  // namespace qx17
