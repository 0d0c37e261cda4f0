/*
 * Builds the single-key dialog: a sunken label showing the last key name and a key capture that
 * reports key events from the whole application. The capture's gate lets the keyboard navigator
 * decide which keys are named, and the Super keys are stopped after naming. With no background
 * there is neither label nor capture, so keyName stays empty.
 */
#include "buttons/qt/CSingleDialog.h"

#include "ui/AccessibleTexts.h"
#include "ui/DialogTexts.h"
#include "ui/qt/KeyboardNavigator.h"

#include <QKeyEvent>

namespace qx17 {

CSingleDialog::CSingleDialog(const DialogSkin& skin, const KeyNaming& naming)
    : AssignmentDialogFrame(skin, QStringLiteral("/single-key.png"),
                            singleKeyDialogTexts(skin.style.language).loadFailureCaption,
                            singleKeyDialogTexts(skin.style.language).buttons.ok,
                            singleKeyDialogTexts(skin.style.language).buttons.cancel) {
    // Enter and Escape then reach the capture instead of closing the dialog.
    setSwallowEnterEscape(true);
    // The name a screen reader gives the dialog: the function it assigns.
    setWindowTitle(qs(style().texts->singleKey));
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
    enableKeyboardControls();
    // Super and Meta are still named; the drop rule only keeps them from going further.
    m_capture = std::make_unique<KeyCapture>(naming, dropSuper);
    m_capture->setGate([this](const QKeyEvent& key) { return navigator()->admitCapture(key); });
    connect(m_capture.get(), &KeyCapture::captured, this, &CSingleDialog::keyCaptured);
    // keyboardControls inserts the key field first, so control 0 is the key field and the dialog
    // opens with it focused.
    navigator()->focusControl(0);
}

std::vector<DrawnControl> CSingleDialog::keyboardControls() {
    std::vector<DrawnControl> controls = AssignmentDialogFrame::keyboardControls();
    DrawnControl key;
    key.rect = kNameRect;
    key.role = DrawnRole::KeyField;
    key.name = qs(accessibleTexts(style().language).key);
    key.valueText = m_keyName;
    key.capture = true;
    controls.insert(controls.begin(), std::move(key));
    return controls;
}

void CSingleDialog::keyCaptured(const QString& name) {
    // One key event can be reported once for each object it passes; a repeated name leaves the
    // label alone.
    if (name == m_keyName) return;
    m_keyName = name;
    m_display->setText(name);
}

void CSingleDialog::paintContent(CMemDC& dc) { drawWhiteLine(dc, kPromptRect, m_prompt); }

}  // namespace qx17
