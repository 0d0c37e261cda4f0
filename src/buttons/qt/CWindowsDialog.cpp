/*
 * Gives the choice-list dialog the Windows-function background, the translated entries in their
 * table order, which is their position, and the list region, captioned with the interface's name
 * for Windows functions.
 */
#include "buttons/qt/CWindowsDialog.h"

#include "ui/DialogTexts.h"
#include "ui/UiTexts.h"

namespace qx17 {

namespace {
ChoiceListLayout windowsLayout(Language language) {
    const WindowsFunctionDialogTexts& texts = windowsFunctionDialogTexts(language);
    QStringList entries;
    for (const std::string_view entry : texts.entries) entries << qs(entry);
    return {QStringLiteral("/windows-key.png"), texts.loadFailureCaption, texts.buttons, entries, CWindowsDialog::kList,
            qs(uiTexts(language).windows)};
}
}  // namespace

CWindowsDialog::CWindowsDialog(const DialogSkin& skin) : ChoiceListDialog(skin, windowsLayout(skin.style.language)) {}

}  // namespace qx17
