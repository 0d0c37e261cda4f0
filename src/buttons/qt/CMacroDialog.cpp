/*
 * Builds the macro-key dialog: a drop-down of macro names read from the record file and three
 * repeat-mode tick boxes drawn on the background rather than made as widgets. The chosen macro's
 * text is kept from the list's chosen signal, while its position is read back from the drop-down.
 * The repeat mode, 1 to 3, is the tick box index plus one, used alike for drawing, clicks and
 * keyboard controls.
 */
#include "buttons/qt/CMacroDialog.h"

#include "macros/MacroStore.h"
#include "ui/DialogTexts.h"

namespace qx17 {

CMacroDialog::CMacroDialog(const DialogSkin& skin, std::filesystem::path recordIni)
    : AssignmentDialogFrame(
          skin, QStringLiteral("/macro-key.png"), macroKeyDialogTexts(skin.style.language).loadFailureCaption,
          macroKeyDialogTexts(skin.style.language).buttons.ok, macroKeyDialogTexts(skin.style.language).buttons.cancel),
      m_recordIni(std::move(recordIni)) {
    setWindowTitle(qs(style().texts->macroKey));
    if (!backgroundLoaded()) {
        enableKeyboardControls();
        return;
    }
    const MacroKeyDialogTexts& texts = macroKeyDialogTexts(style().language);
    for (std::size_t i = 0; i < m_modeTexts.size(); ++i) m_modeTexts[i] = qs(texts.repeatModes[i]);
    m_prompt = qs(texts.prompt);
    // The lambda rereads the file through macroNames whenever the drop-down asks for entries; the
    // list starts with an empty text, so macroName stays empty until a macro is chosen.
    m_macros = new DialogDropDown(this, kDisplay, kArea, kList, [this] { return macroNames(); }, {});
    connect(m_macros, &DialogDropDown::chosen, this, [this](int, const QString& text) { m_macroName = text; });
    enableKeyboardControls();
}

std::vector<DrawnControl> CMacroDialog::keyboardControls() {
    std::vector<DrawnControl> controls = AssignmentDialogFrame::keyboardControls();
    if (!m_macros) return controls;
    std::vector<DrawnControl> own{dropDownControl(*m_macros, m_prompt)};
    for (std::size_t i = 0; i < kTickBoxes.size(); ++i) {
        DrawnControl mode = clickControl(kTickBoxes[i], DrawnRole::RadioButton, m_modeTexts[i]);
        // Only the box of the current mode reports checked, as in a radio group.
        mode.checked = m_repeatMode == static_cast<int>(i) + 1;
        own.push_back(std::move(mode));
    }
    controls.insert(controls.begin(), own.begin(), own.end());
    return controls;
}

QStringList CMacroDialog::macroNames() const {
    // A missing record.ini gives an empty list.
    QStringList names;
    for (const std::string& name : MacroStore(m_recordIni).listMacros()) names << QString::fromStdString(name);
    return names;
}

void CMacroDialog::paintContent(CMemDC& dc) {
    if (!m_macros) return;
    drawWhiteLine(dc, kPrompt, m_prompt);
    for (std::size_t i = 0; i < kTickBoxes.size(); ++i) {
        const bool chosen = m_repeatMode == static_cast<int>(i) + 1;
        drawImage(dc, chosen ? QStringLiteral("/PaneMakingTick.png") : QStringLiteral("/Pane.png"), kTickBoxes[i].left,
                  kTickBoxes[i].top);
        drawWrapped(dc, kModeTexts[i], m_modeTexts[i], Qt::AlignLeft);
    }
}

void CMacroDialog::closeListsMissedBy(QPoint point) {
    if (m_macros) m_macros->closeIfMissed(point);
}

void CMacroDialog::clickContent(QPoint point) {
    if (!m_macros) return;
    // When the drop-down takes the click, the tick boxes are not tested.
    if (m_macros->clickArea(point)) return;
    for (std::size_t i = 0; i < kTickBoxes.size(); ++i) {
        if (!kTickBoxes[i].contains(point)) continue;
        const int mode = static_cast<int>(i) + 1;
        // Clicking the box already ticked changes nothing and skips the repaint.
        if (mode == m_repeatMode) return;
        m_repeatMode = mode;
        // Repaints so paintContent draws the tick image on the new box and the plain pane on the
        // others.
        update();
        return;
    }
}

void CMacroDialog::wheelTurned(int delta) {
    if (m_macros) m_macros->scroll(delta);
}

}  // namespace qx17
