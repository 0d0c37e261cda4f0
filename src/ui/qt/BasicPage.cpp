#include "ui/qt/BasicPage.h"

#include "settings/SettingsRecord.h"
#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/SkinText.h"

namespace qx17 {

using namespace basicpage;
using mainwindow::kTextButtonNormal;
using mainwindow::kTextButtonOver;

QString BasicPage::title() const { return qs(m_host.style().texts->basicSettings); }

void BasicPage::paint(CMemDC& dc) {
    SkinStyle& style = m_host.style();
    const UiTexts& texts = *style.texts;
    const QFont& font = style.fonts.normal;
    drawSkinText(dc, kKeySettingHeading, qs(texts.keySetting), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kReportRateHeading, qs(texts.reportRateSetting), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kDpiSettingHeading, qs(texts.dpiSetting), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kDpiEffectHeading, qs(texts.dpiEffect), TextAlign::Centre, font, style.textColor);
    paintViewButtons(dc);
    drawSkinButton(dc, style, hoverButtons().front(), false);
}

std::vector<SkinButton> BasicPage::hoverButtons() const {
    return {{kKeyDefault, kTextButtonNormal, kTextButtonOver, qs(m_host.style().texts->keyDefault)}};
}

void BasicPage::paintViewButtons(CMemDC& dc) {
    SkinStyle& style = m_host.style();
    // The view captions are not in the language tables: Russian numbers the
    // views, every other language (Chinese included) letters them.
    const bool russian = style.language == Language::Russian;
    const SkinButton modeA{kModeA, kTextButtonNormal, kTextButtonOver,
                           russian ? QStringLiteral("Режим 1") : QStringLiteral("Mode A")};
    const SkinButton modeB{kModeB, kTextButtonNormal, kTextButtonOver,
                           russian ? QStringLiteral("Режим 2") : QStringLiteral("Mode B")};
    const bool secondShown = m_host.settings().record.shownKeyConfig == 1;
    drawSkinButton(dc, style, modeA, !secondShown);
    drawSkinButton(dc, style, modeB, secondShown);
}

void BasicPage::showKeyConfig(int which) {
    m_host.settings().record.shownKeyConfig = static_cast<std::uint8_t>(which);
    m_host.repaintThroughCanvas([this](CMemDC& dc) { paintViewButtons(dc); });
}

bool BasicPage::click(QPoint point) {
    if (kModeA.contains(point)) {
        showKeyConfig(0);
        return true;
    }
    if (kModeB.contains(point)) {
        showKeyConfig(1);
        return true;
    }
    // The key "Default" command belongs to the button column.
    if (kKeyDefault.contains(point)) return true;
    return false;
}

} // namespace qx17
