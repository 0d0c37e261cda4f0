/*
 * Builds the fire-key dialog on the frame: a drop-down of fire keys and two digit-only fields for
 * speed and count. With no background image it only turns on keyboard control of the frame's
 * buttons, and the other members check m_keys or m_speedField before touching any control. Opening
 * the list disables both fields and closing it enables them again. The speed is range-checked when
 * its field loses focus and again in accept, and the count on every text change.
 */
#include "buttons/qt/CFireKeyDialog.h"

#include "buttons/KeyTables.h"
#include "common/NumberConversion.h"
#include "ui/AccessibleTexts.h"
#include "ui/DialogTexts.h"

#include <QEvent>
#include <QRegularExpressionValidator>

namespace qx17 {

namespace {

// Names in the order of fireKeyList(), which is the order handed to the drop-down.
QStringList fireKeyEntries() {
    QStringList names;
    for (const KeyNameEntry& entry : fireKeyList()) names << qs(entry.name);
    return names;
}

// The band 40 pixels wider than a field on each side and 20 pixels high directly above it.
Region labelAbove(const Region& field) { return {field.left - 40, field.top - 20, field.right + 40, field.top}; }

}  // namespace

CFireKeyDialog::CFireKeyDialog(const DialogSkin& skin)
    : AssignmentDialogFrame(
          skin, QStringLiteral("/fire-key.png"), fireKeyDialogTexts(skin.style.language).loadFailureCaption,
          fireKeyDialogTexts(skin.style.language).buttons.ok, fireKeyDialogTexts(skin.style.language).buttons.cancel) {
    setWindowTitle(qs(style().texts->fireKey));
    if (!backgroundLoaded()) {
        enableKeyboardControls();
        return;
    }
    const FireKeyDialogTexts& texts = fireKeyDialogTexts(style().language);
    m_speedLabel = qs(texts.speedLabel);
    m_countLabel = qs(texts.countLabel);
    m_speedExplanation = qs(texts.speedExplanation);
    m_countExplanation = qs(texts.countExplanation);

    // The drop-down gets its entries from fireKeyEntries and starts on "A", the same text keyText
    // returns when there is no list.
    m_keys = new DialogDropDown(this, kKeyDisplay, kKeyArea, kKeyList, fireKeyEntries, QStringLiteral("A"));
    connect(m_keys, &DialogDropDown::opened, this, [this] {
        setFieldsEnabled(false);
        // The open list takes the keys (the fields it covers are off meanwhile).
        m_keys->list()->setFocus();
    });
    connect(m_keys, &DialogDropDown::closed, this, [this] { setFieldsEnabled(true); });

    m_speedField = makeNumberField(kSpeedRect, QStringLiteral("32"));
    // The dialog filters the speed field's own events to see it lose focus; the count field is
    // checked through textChanged instead.
    m_speedField->installEventFilter(this);
    m_countField = makeNumberField(kCountRect, QStringLiteral("1"));
    connect(m_countField, &QLineEdit::textChanged, this, &CFireKeyDialog::countChanged);
    enableKeyboardControls();
}

std::vector<DrawnControl> CFireKeyDialog::keyboardControls() {
    std::vector<DrawnControl> controls = AssignmentDialogFrame::keyboardControls();
    // No list means the background failed, so no fields exist either and only the frame's controls
    // are offered.
    if (!m_keys) return controls;
    // The list and both fields go ahead of the frame's own controls, in that order.
    controls.insert(controls.begin(),
                    {dropDownControl(*m_keys, qs(accessibleTexts(style().language).key)),
                     fieldControl(m_speedField, m_speedLabel), fieldControl(m_countField, m_countLabel)});
    return controls;
}

QLineEdit* CFireKeyDialog::makeNumberField(const Region& rect, const QString& text) {
    auto* field = new QLineEdit(text, this);
    field->setGeometry(rect.rect());
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setPalette(childPalette());
    field->setFont(dialogFont());
    // The validator admits digits only, so no sign can be typed; the range is checked separately.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    return field;
}

void CFireKeyDialog::speedFieldLeft() {
    const std::int32_t value = leadingNumber(m_speedField->text().toStdString());
    // Anything below 5 or above 255 puts both the field and m_speed back to 5, so the field never
    // shows a speed other than the one returned.
    if (value < 5 || value > 255) {
        m_speedField->setText(QStringLiteral("5"));
        m_speed = 5;
        return;
    }
    m_speed = static_cast<std::uint8_t>(value);
}

void CFireKeyDialog::countChanged(const QString& text) {
    const std::int32_t value = leadingNumber(text.toStdString());
    // The count may be 0..255; a value outside is replaced by 1, not clamped, so 300 becomes 1.
    if (value < 0 || value > 255) {
        m_countField->setText(QStringLiteral("1"));  // changes the text again: counted as 1
        return;
    }
    m_count = static_cast<std::uint8_t>(value);
}

void CFireKeyDialog::accept() {
    // OK is drawn, not a control, so clicking it leaves the focus in the
    // speed field; without this a typed "4" would show while 32 was returned.
    if (m_speedField) speedFieldLeft();
    AssignmentDialogFrame::accept();
}

bool CFireKeyDialog::eventFilter(QObject* watched, QEvent* event) {
    // The frame's filter still runs afterwards, so its handling of this and every other watched
    // object is kept.
    if (watched == m_speedField && event->type() == QEvent::FocusOut) speedFieldLeft();
    return AssignmentDialogFrame::eventFilter(watched, event);
}

// Only reached from the list's opened and closed signals, which can fire only after the
// constructor has made both fields.
void CFireKeyDialog::setFieldsEnabled(bool enabled) {
    m_speedField->setEnabled(enabled);
    m_countField->setEnabled(enabled);
}

void CFireKeyDialog::paintContent(CMemDC& dc) {
    // Nothing is drawn when the background failed, matching the missing controls.
    if (!m_keys) return;
    drawWhiteLine(dc, labelAbove(kSpeedRect), m_speedLabel);
    drawWhiteLine(dc, labelAbove(kCountRect), m_countLabel);
    drawWrapped(dc, kSpeedExplanation, m_speedExplanation, Qt::AlignHCenter);
    drawWrapped(dc, kCountExplanation, m_countExplanation, Qt::AlignHCenter);
}

// Each of these three forwards to the drop-down only when it exists.
void CFireKeyDialog::closeListsMissedBy(QPoint point) {
    if (m_keys) m_keys->closeIfMissed(point);
}

void CFireKeyDialog::clickContent(QPoint point) {
    if (m_keys) m_keys->clickArea(point);
}

void CFireKeyDialog::wheelTurned(int delta) {
    if (m_keys) m_keys->scroll(delta);
}

}  // namespace qx17
