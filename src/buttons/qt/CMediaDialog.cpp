/*
 * Gives the choice-list dialog the multimedia background, the translated entries in their table
 * order, which is their position, and the list region, captioned with the interface's multimedia
 * name.
 */
#include "buttons/qt/CMediaDialog.h"

#include "ui/DialogTexts.h"
#include "ui/UiTexts.h"

namespace qx17 {

namespace {
ChoiceListLayout mediaLayout(Language language) {
    const MultimediaDialogTexts& texts = multimediaDialogTexts(language);
    QStringList entries;
    for (const std::string_view entry : texts.entries) entries << qs(entry);
    return {QStringLiteral("/media-key.png"), texts.loadFailureCaption, texts.buttons, entries, CMediaDialog::kList,
            qs(uiTexts(language).multimedia)};
}
}  // namespace

CMediaDialog::CMediaDialog(const DialogSkin& skin) : ChoiceListDialog(skin, mediaLayout(skin.style.language)) {}

}  // namespace qx17
