#pragma once
// The assignment dialogs the button page opens, as Qt dialogs over the main
// window in its current skin and language. Each call makes a fresh dialog,
// runs it modally and reads it after OK.

#include "buttons/AssignmentDialogs.h"
#include "buttons/EvdevKeyNaming.h"

#include <filesystem>

class QWidget;

namespace qx17 {

class MessageSink;
struct SkinStyle;

class QtAssignmentDialogs final : public AssignmentDialogs {
public:
    // `recordIni` is where the macro-key dialog finds the macros.
    QtAssignmentDialogs(MessageSink& messages, std::filesystem::path recordIni);
    // The window the dialogs belong to and whose skin they wear; set before the first call.
    void attach(QWidget* parent, SkinStyle& style);

    std::optional<ListChoice> chooseWindowsFunction() override;
    std::optional<ListChoice> chooseMultimediaKey() override;
    std::optional<FireKeyChoice> chooseFireKey() override;
    std::optional<SingleKeyChoice> chooseSingleKey() override;
    std::optional<ComboKeyChoice> chooseComboKey() override;
    std::optional<MacroKeyChoice> chooseMacroKey() override;

private:
    MessageSink& m_messages;
    std::filesystem::path m_recordIni;
    QWidget* m_parent = nullptr;
    SkinStyle* m_style = nullptr;
    EvdevKeyNaming m_naming;
};

}  // namespace qx17
