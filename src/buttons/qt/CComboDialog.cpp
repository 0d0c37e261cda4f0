/*
 * Builds the combo-key assignment dialog: a drawn drop-down of the eight modifier names and two
 * read-only fields that show the names of captured keys. Key presses pass through a KeyCapture
 * filtered by the keyboard navigator and land in whichever key field has focus. While the modifier
 * list is open, both fields are disabled so the keys drive the list instead. The caller reads back
 * the chosen modifier, key names and modifier position, and clicks and wheel turns on the surface
 * are forwarded to the drop-down.
 */
#include "buttons/qt/CComboDialog.h"

#include "buttons/KeyTables.h"
#include "ui/AccessibleTexts.h"
#include "ui/DialogTexts.h"
#include "ui/qt/KeyboardNavigator.h"

#include <QApplication>

namespace qx17 {

namespace {
// Position n in this list is modifier bit n, counted the same way as modifierBitOfName.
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
    // The name a screen reader gives the dialog: the function it assigns.
    setWindowTitle(qs(style().texts->comboKey));
    // Without the background, no drop-down, key fields or capture are made, which is why the later
    // methods test m_modifiers and the fields for null.
    if (!backgroundLoaded()) return;
    enableKeyboardControls();
    m_modifiers = new DialogDropDown(this, kModifierDisplay, kModifierArea, kModifierList, modifierEntries, {});
    connect(m_modifiers, &DialogDropDown::opened, this, [this] {
        setKeyFieldsEnabled(false);
        // The open list has the keys (arrows, Enter, Escape), never a key field.
        if (m_modifiers->list())
            m_modifiers->list()->setFocus();
        else
            setFocus();
    });
    // Closing the list, whether by a choice or a dismissal, hands the keys back to the fields.
    connect(m_modifiers, &DialogDropDown::closed, this, [this] { setKeyFieldsEnabled(true); });
    // Only an actual choice counts: until then modifierName() is empty, even though the drop-down
    // shows a text.
    connect(m_modifiers, &DialogDropDown::chosen, this, [this] { m_modifierChosen = true; });
    m_key1 = makeKeyField(kKey1Rect);
    m_key2 = makeKeyField(kKey2Rect);
    m_key1->setAccessibleName(qs(accessibleTexts(style().language).key1));
    m_key2->setAccessibleName(qs(accessibleTexts(style().language).key2));
    m_capture = std::make_unique<KeyCapture>(naming);
    // Each key must pass the navigator's admitCapture before it can be captured as a key name.
    m_capture->setGate([this](const QKeyEvent& key) { return navigator()->admitCapture(key); });
    connect(m_capture.get(), &KeyCapture::captured, this, &CComboDialog::keyCaptured);
}

// The list is rebuilt on each call so that the modifier's value text and open state are current.
// The order is the drop-down, then key 1 and key 2, then the frame's own controls.
std::vector<DrawnControl> CComboDialog::keyboardControls() {
    std::vector<DrawnControl> controls;
    if (m_modifiers) {
        DrawnControl modifier;
        modifier.rect = kModifierArea;
        modifier.role = DrawnRole::ComboBox;
        modifier.name = qs(accessibleTexts(style().language).modifier);
        modifier.valueText = m_modifiers->text();
        modifier.expanded = m_modifiers->isOpen();
        modifier.activate = [this] { m_modifiers->toggle(); };
        modifier.dismiss = [this] { m_modifiers->close(); };
        // The open list gets the same accessible name as its drop-down.
        m_modifiers->setListName(modifier.name);
        controls.push_back(std::move(modifier));
    }
    for (QLineEdit* field : {m_key1, m_key2}) {
        if (!field) continue;
        DrawnControl key;
        key.widget = field;
        key.rect = {field->x(), field->y(), field->x() + field->width(), field->y() + field->height()};
        key.role = DrawnRole::KeyField;
        key.capture = true;
        controls.push_back(std::move(key));
    }
    for (DrawnControl& control : AssignmentDialogFrame::keyboardControls()) controls.push_back(std::move(control));
    return controls;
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

// A blank name here gives modifier bit 0, and that part is left out of the combination text.
QString CComboDialog::modifierName() const { return m_modifiers && m_modifierChosen ? m_modifiers->text() : QString(); }

int CComboDialog::modifierPosition() const { return m_modifiers ? m_modifiers->position() : 0; }

// A captured key goes to the focused field only if that field is enabled. With focus elsewhere, or
// with the modifier list open, the key is dropped.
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

}  // namespace qx17
