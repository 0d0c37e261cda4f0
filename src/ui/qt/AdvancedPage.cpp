/*
 * Implements the Advanced page by passing each page hook on to its pointer section and macro
 * section. Painting and hover buttons combine both sections, clicks go through them in a fixed
 * order, and only the macro section has real controls to create and destroy.
 */
#include "ui/qt/AdvancedPage.h"

namespace qx17 {

AdvancedPage::AdvancedPage(PageHost& host, std::filesystem::path recordIni, PointerSettingsApply& pointerApply)
    : MainPage(host), m_pointer(host, pointerApply), m_macros(host, std::move(recordIni), m_keyNaming) {}

QString AdvancedPage::title() const { return qs(m_host.style().texts->advancedSettings); }

void AdvancedPage::paint(CMemDC& dc) {
    m_pointer.paint(dc);
    m_macros.paint(dc);
}

std::vector<SkinButton> AdvancedPage::hoverButtons() const {
    std::vector<SkinButton> buttons = m_pointer.hoverButtons();
    for (SkinButton& button : m_macros.hoverButtons()) buttons.push_back(std::move(button));
    return buttons;
}

// Any open list closes first when the click falls outside it. The check boxes and default button
// are tested next, then the macro controls; a hit on either ends the search.
bool AdvancedPage::click(QPoint point) {
    m_macros.closeListOnClickOutside(point);
    if (m_pointer.clickBoxesAndDefault(point)) return true;
    if (m_macros.click(point)) return true;
    // The selector header opens or closes its list; testing goes on with the sliders.
    const bool header = m_macros.clickSelectorHeader(point);
    return m_pointer.clickSliders(point) || header;
}

void AdvancedPage::createControls() {
    m_macros.createControls();
    m_pointer.showPendingMessages();
}

void AdvancedPage::destroyControls() { m_macros.destroyControls(); }

}  // namespace qx17
