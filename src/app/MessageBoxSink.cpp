/*
 * Shows each program message as a modal Qt message box whose icon follows the message's kind,
 * parented to whichever widget was last set.
 */
#include "app/MessageBoxSink.h"

#include <QMessageBox>

namespace qx17 {

void MessageBoxSink::show(const Message& message) {
    // An empty caption is replaced by a fixed one, so no box shows a blank title.
    const QString caption =
        message.caption.empty() ? QStringLiteral("vortane") : QString::fromStdString(message.caption);
    const QString text = QString::fromStdString(message.text);
    switch (message.kind) {
        case MessageKind::Info: QMessageBox::information(m_parent, caption, text); break;
        case MessageKind::Warning: QMessageBox::warning(m_parent, caption, text); break;
        case MessageKind::Error: QMessageBox::critical(m_parent, caption, text); break;
    }
}

}  // namespace qx17
