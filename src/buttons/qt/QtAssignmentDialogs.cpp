/*
 * Each choose method builds a fresh dialog from the style, message sink and parent that attach
 * recorded, runs it modally with exec, and on Accepted copies the dialog's fields into a choice
 * struct, turning each QString into a std::string. Any other result gives nullopt. Until attach
 * has been called, every method returns nullopt without showing anything, because m_style is still
 * null. The single-key and combo dialogs also get the member EvdevKeyNaming, and the macro dialog
 * gets the record.ini path passed to the constructor.
 */
#include "buttons/qt/QtAssignmentDialogs.h"

#include "buttons/qt/CComboDialog.h"
#include "buttons/qt/CFireKeyDialog.h"
#include "buttons/qt/CMacroDialog.h"
#include "buttons/qt/CMediaDialog.h"
#include "buttons/qt/CSingleDialog.h"
#include "buttons/qt/CWindowsDialog.h"

namespace qx17 {

QtAssignmentDialogs::QtAssignmentDialogs(MessageSink& messages, std::filesystem::path recordIni)
    : m_messages(messages), m_recordIni(std::move(recordIni)) {}

void QtAssignmentDialogs::attach(QWidget* parent, SkinStyle& style) {
    m_parent = parent;
    // Only the address of the style is kept, so the style must outlive every later choose call.
    m_style = &style;
}

std::optional<ListChoice> QtAssignmentDialogs::chooseWindowsFunction() {
    // With no style there is nothing to build the dialog from, so the caller sees the same result
    // as a cancel.
    if (!m_style) return std::nullopt;
    CWindowsDialog dialog({*m_style, m_messages, m_parent});
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The position and the shown text are read only after OK; a rejected or closed dialog is never
    // read.
    return ListChoice{dialog.position(), dialog.text().toStdString()};
}

std::optional<ListChoice> QtAssignmentDialogs::chooseMultimediaKey() {
    if (!m_style) return std::nullopt;
    CMediaDialog dialog({*m_style, m_messages, m_parent});
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ListChoice{dialog.position(), dialog.text().toStdString()};
}

std::optional<FireKeyChoice> QtAssignmentDialogs::chooseFireKey() {
    if (!m_style) return std::nullopt;
    CFireKeyDialog dialog({*m_style, m_messages, m_parent});
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FireKeyChoice{dialog.keyPosition(), dialog.keyText().toStdString(), dialog.speed(), dialog.count()};
}

std::optional<SingleKeyChoice> QtAssignmentDialogs::chooseSingleKey() {
    if (!m_style) return std::nullopt;
    CSingleDialog dialog({*m_style, m_messages, m_parent}, m_naming);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return SingleKeyChoice{dialog.keyName().toStdString()};
}

std::optional<ComboKeyChoice> QtAssignmentDialogs::chooseComboKey() {
    if (!m_style) return std::nullopt;
    CComboDialog dialog({*m_style, m_messages, m_parent}, m_naming);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ComboKeyChoice{dialog.modifierName().toStdString(), dialog.key1Name().toStdString(),
                          dialog.key2Name().toStdString()};
}

std::optional<MacroKeyChoice> QtAssignmentDialogs::chooseMacroKey() {
    if (!m_style) return std::nullopt;
    // The macro dialog finds the macros in this file on each opening, so a macro recorded since
    // the last call is offered.
    CMacroDialog dialog({*m_style, m_messages, m_parent}, m_recordIni);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return MacroKeyChoice{dialog.macroIndex(), dialog.macroName().toStdString(), dialog.repeatMode()};
}

}  // namespace qx17
