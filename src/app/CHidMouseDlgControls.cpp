// The main window's controls as the keyboard and assistive technology see
// them: the title bar, the page arrows, the page's own controls, then the
// web address and the bottom buttons. Each acts through the same click the
// mouse gives, so keys and mouse always do the same.

#include "app/CHidMouseDlg.h"

#include "ui/AccessibleTexts.h"
#include "ui/qt/MainWindowRegions.h"

namespace qx17 {

using namespace mainwindow;

std::vector<DrawnControl> CHidMouseDlg::drawnControls() {
    const UiTexts& texts = *m_style.texts;
    const AccessibleTexts& names = accessibleTexts(m_style.language);
    const auto click = [this](QPoint point) { clickAt(point); };
    const auto button = [&](const Region& rect, std::string_view name, DrawnRole role = DrawnRole::Button) {
        DrawnControl control;
        control.rect = rect;
        control.role = role;
        control.name = qs(name);
        const QPoint centre = rect.rect().center();
        control.activate = [click, centre] { click(centre); };
        return control;
    };
    std::vector<DrawnControl> controls{
        button(kSkins, names.skins),       button(kHide, names.hide),
        button(kClose, names.close),       button(kPreviousPage, names.previousPage),
        button(kNextPage, names.nextPage),
    };
    if (m_page) {
        for (DrawnControl& control : m_page->drawnControls(click)) controls.push_back(std::move(control));
    }
    controls.push_back(button(kWebAddress, texts.webAddress, DrawnRole::Link));
    controls.push_back(button(kOk, texts.ok));
    controls.push_back(button(kApply, texts.apply));
    controls.push_back(button(kCancel, texts.cancel));
    return controls;
}

}  // namespace qx17
