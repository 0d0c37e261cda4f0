#include "buttons/qt/CComboDialog.h"

#include "buttons/KeyTables.h"
#include "ui/DialogTexts.h"

#include <QApplication>

namespace qx17 {

namespace {
QStringList modifierEntries() {
    QStringList names;
    for (const std::string_view name : modifierNames()) names << qs(name);
    return names;
}
}  // namespace

CComboDialog::CComboDialog(const DialogSkin& skin, const KeyNaming& naming)
    : AssignmentDialogFrame(skin, QStringLiteral("/combo-key.png"),
                            comboKeyDialogTexts(skin.style.language).loadFailureCaption,
                            comboKeyDialogTexts(skin.style.language).buttons.ok,
                            comboKeyDialogTexts(skin.style.language).buttons.cancel) {
    setSwallowEnterEscape(true);
    if (!backgroundLoaded()) return;
    m_modifiers = new DialogDropDown(this, kModifierDisplay, kModifierArea, kModifierList, modifierEntries, {});
    connect(m_modifiers, &DialogDropDown::opened, this, [this] {
        setKeyFieldsEnabled(false);
        setFocus();
    });
    connect(m_modifiers, &DialogDropDown::closed, this, [this] { setKeyFieldsEnabled(true); });
    connect(m_modifiers, &DialogDropDown::chosen, this, [this] { m_modifierChosen = true; });
    m_key1 = makeKeyField(kKey1Rect);
    m_key2 = makeKeyField(kKey2Rect);
    m_capture = std::make_unique<KeyCapture>(naming);
    connect(m_capture.get(), &KeyCapture::captured, this, &CComboDialog::keyCaptured);
}

QLineEdit* CComboDialog::makeKeyField(const Region& rect) {
    auto* field = new QLineEdit(this);
    field->setGeometry(rect.rect());
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setPalette(childPalette());
    field->setFont(dialogFont());
    // The field shows key names only; what is typed names a key and is not inserted.
    field->setReadOnly(true);
    return field;
}

QString CComboDialog::modifierName() const {
    return m_modifiers && m_modifierChosen ? m_modifiers->text() : QString();
}

int CComboDialog::modifierPosition() const { return m_modifiers ? m_modifiers->position() : 0; }

void CComboDialog::keyCaptured(const QString& name) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == m_key1 && m_key1->isEnabled()) {
        m_key1Name = name;
        m_key1->setText(name);
    } else if (focus == m_key2 && m_key2->isEnabled()) {
        m_key2Name = name;
        m_key2->setText(name);
    }
}

void CComboDialog::setKeyFieldsEnabled(bool enabled) {
    m_key1->setEnabled(enabled);
    m_key2->setEnabled(enabled);
}

void CComboDialog::closeListsMissedBy(QPoint point) {
    if (m_modifiers) m_modifiers->closeIfMissed(point);
}

void CComboDialog::clickContent(QPoint point) {
    if (m_modifiers) m_modifiers->clickArea(point);
}

void CComboDialog::wheelTurned(int delta) {
    if (m_modifiers) m_modifiers->scroll(delta);
}

} // namespace qx17
