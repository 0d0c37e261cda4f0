#include "buttons/qt/CSingleDialog.h"

#include "ui/DialogTexts.h"

#include <QKeyEvent>

namespace qx17 {

CSingleDialog::CSingleDialog(const DialogSkin& skin, const KeyNaming& naming)
    : AssignmentDialogFrame(skin, QStringLiteral("/single-key.png"),
                            singleKeyDialogTexts(skin.style.language).loadFailureCaption,
                            singleKeyDialogTexts(skin.style.language).buttons.ok,
                            singleKeyDialogTexts(skin.style.language).buttons.cancel) {
    setSwallowEnterEscape(true);
    if (!backgroundLoaded()) return;  // no controls and no key capture
    m_prompt = qs(singleKeyDialogTexts(style().language).prompt);
    m_display = new QLabel(this);
    m_display->setGeometry(kNameRect.rect());
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setPalette(childPalette());
    m_display->setAutoFillBackground(true);
    m_display->setFont(dialogFont());
    // The Super keys would otherwise reach the desktop's shortcuts through the dialog.
    auto dropSuper = [](const QKeyEvent& key) {
        return key.key() == Qt::Key_Super_L || key.key() == Qt::Key_Super_R || key.key() == Qt::Key_Meta;
    };
    m_capture = std::make_unique<KeyCapture>(naming, dropSuper);
    connect(m_capture.get(), &KeyCapture::captured, this, &CSingleDialog::keyCaptured);
}

void CSingleDialog::keyCaptured(const QString& name) {
    if (name == m_keyName) return;
    m_keyName = name;
    m_display->setText(name);
}

void CSingleDialog::paintContent(CMemDC& dc) { drawWhiteLine(dc, kPromptRect, m_prompt); }

} // namespace qx17
