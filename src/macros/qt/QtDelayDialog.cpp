/*
 * Asks for a delay through a modal dialog in the attached skin; without a skin, or unless
 * accepted, nothing is returned.
 */
#include "macros/qt/QtDelayDialog.h"

#include "macros/qt/CDelayTimeDialog.h"

namespace qx17 {

std::optional<DelayEntry> QtDelayDialog::askDelay() {
    if (!m_style) return std::nullopt;
    CDelayTimeDialog dialog({*m_style, m_messages, m_parent});
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return DelayEntry{dialog.value(), dialog.text().toStdString()};
}

}  // namespace qx17
