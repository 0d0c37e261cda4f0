/*
 * Builds a one-list dialog from a layout: the drop-down holds the layout's entries and starts on
 * the first, captioned with the function name that is also the window title. Without a background
 * there is no drop-down, and position and text fall back to 0 and the first entry.
 */
#include "buttons/qt/ChoiceListDialog.h"

namespace qx17 {

ChoiceListDialog::ChoiceListDialog(const DialogSkin& skin, const ChoiceListLayout& layout)
    : AssignmentDialogFrame(skin, layout.backgroundImage, layout.loadFailureCaption, layout.buttons.ok,
                            layout.buttons.cancel),
      m_firstEntry(layout.entries.value(0)),
      m_functionName(layout.functionName) {
    setWindowTitle(m_functionName);
    if (backgroundLoaded()) {
        // The lambda keeps its own copy of the entries, since layout is only a reference for the
        // length of this call.
        const QStringList entries = layout.entries;
        m_choice = new DialogDropDown(
            this, kDisplay, kArea, layout.list, [entries] { return entries; }, m_firstEntry);
    }
    enableKeyboardControls();
}

std::vector<DrawnControl> ChoiceListDialog::keyboardControls() {
    std::vector<DrawnControl> controls = AssignmentDialogFrame::keyboardControls();
    if (m_choice) controls.insert(controls.begin(), dropDownControl(*m_choice, m_functionName));
    return controls;
}

void ChoiceListDialog::closeListsMissedBy(QPoint point) {
    if (m_choice) m_choice->closeIfMissed(point);
}

void ChoiceListDialog::clickContent(QPoint point) {
    if (m_choice) m_choice->clickArea(point);
}

}  // namespace qx17
