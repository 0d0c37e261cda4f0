#include "ui/qt/AdvancedPage.h"

#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/SkinText.h"

namespace qx17 {

using namespace advancedpage;
using mainwindow::kTextButtonNormal;
using mainwindow::kTextButtonOver;

QString AdvancedPage::title() const { return qs(m_host.style().texts->advancedSettings); }

void AdvancedPage::paint(CMemDC& dc) {
    SkinStyle& style = m_host.style();
    const UiTexts& texts = *style.texts;
    const QFont& font = style.fonts.normal;
    drawSkinText(dc, kMouseSpeedHeading, qs(texts.mouseSpeed), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kScrollingSpeedHeading, qs(texts.scrollingSpeed), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kDoubleClickSpeedHeading, qs(texts.doubleClickSpeed), TextAlign::Centre, font,
                 style.textColor);
    for (const SkinButton& button : hoverButtons()) drawSkinButton(dc, style, button, false);
}

std::vector<SkinButton> AdvancedPage::hoverButtons() const {
    const UiTexts& texts = *m_host.style().texts;
    return {{kPointerDefault, kTextButtonNormal, kTextButtonOver, qs(texts.pointerDefault)},
            {kNewMacro, kTextButtonNormal, kTextButtonOver, qs(texts.newMacro)},
            {kDeleteMacro, kTextButtonNormal, kTextButtonOver, qs(texts.deleteMacro)},
            {kConfirmMacro, kTextButtonNormal, kTextButtonOver, qs(texts.confirm)}};
}

bool AdvancedPage::click(QPoint point) {
    // The pointer "Default" and the macro commands belong to the pointer
    // settings and the macro editor; their rectangles never start a drag.
    for (const Region& region : {kPointerDefault, kNewMacro, kDeleteMacro, kConfirmMacro})
        if (region.contains(point)) return true;
    return false;
}

} // namespace qx17
