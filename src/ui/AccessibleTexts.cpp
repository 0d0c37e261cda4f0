/*
 * Holds one constant table of assistive-technology texts per interface language and picks a table
 * by language. The tables are constexpr objects with static storage, so the returned reference
 * stays valid for the whole program. Every pattern keeps the same %1, %2 and %3 places in each
 * language, so a caller's arg() calls fill them in the same order whatever language is active.
 */
#include "ui/AccessibleTexts.h"

namespace qx17 {
namespace {

// Designated initializers must follow the member order of AccessibleTexts, or the table does not
// compile.
constexpr AccessibleTexts kEnglish{
    .skins = "Skins",
    .hide = "Hide",
    .close = "Close",
    .previousPage = "Basic Settings page",
    .nextPage = "Advanced Settings page",
    .buttonBox = "Button %1: %2",
    .reportRate = "Report rate: %1 Hz",
    .dpiStage = "DPI stage %1: %2, %3",
    .on = "on",
    .off = "off",
    .dpiStageEnabled = "DPI stage %1 on",
    .dpiStageColour = "DPI stage %1 colour",
    .captionValue = "%1: %2",
    .key = "Key",
    .key1 = "Key 1",
    .key2 = "Key 2",
    .modifier = "Modifier",
};

// The Chinese patterns use full-width punctuation with no spaces around the places.
constexpr AccessibleTexts kSimplifiedChinese{
    .skins = "皮肤",
    .hide = "隐藏",
    .close = "关闭",
    .previousPage = "基本设置页",
    .nextPage = "高级设置页",
    .buttonBox = "按键%1：%2",
    .reportRate = "回报率：%1 Hz",
    .dpiStage = "DPI第%1段：%2，%3",
    .on = "开启",
    .off = "关闭",
    .dpiStageEnabled = "启用DPI第%1段",
    .dpiStageColour = "DPI第%1段颜色",
    .captionValue = "%1：%2",
    .key = "按键",
    .key1 = "按键1",
    .key2 = "按键2",
    .modifier = "组合键",
};

constexpr AccessibleTexts kTraditionalChinese{
    .skins = "皮膚",
    .hide = "隱藏",
    .close = "關閉",
    .previousPage = "基本設置頁",
    .nextPage = "高級設置頁",
    .buttonBox = "按鍵%1：%2",
    .reportRate = "回報率：%1 Hz",
    .dpiStage = "DPI第%1段：%2，%3",
    .on = "開啟",
    .off = "關閉",
    .dpiStageEnabled = "啟用DPI第%1段",
    .dpiStageColour = "DPI第%1段顏色",
    .captionValue = "%1：%2",
    .key = "按鍵",
    .key1 = "按鍵1",
    .key2 = "按鍵2",
    .modifier = "組合鍵",
};

// The Russian on and off words agree with the masculine nouns in the DPI stage patterns.
constexpr AccessibleTexts kRussian{
    .skins = "Оформление",
    .hide = "Свернуть",
    .close = "Закрыть",
    .previousPage = "Страница основных настроек",
    .nextPage = "Страница дополнительных настроек",
    .buttonBox = "Кнопка %1: %2",
    .reportRate = "Частота опроса: %1 Гц",
    .dpiStage = "Уровень DPI %1: %2, %3",
    .on = "включён",
    .off = "выключен",
    .dpiStageEnabled = "Уровень DPI %1 включён",
    .dpiStageColour = "Цвет уровня DPI %1",
    .captionValue = "%1: %2",
    .key = "Клавиша",
    .key1 = "Клавиша 1",
    .key2 = "Клавиша 2",
    .modifier = "Модификатор",
};

}  // namespace

// The switch names all four languages, so the English fallback below is reached only by a value
// outside the enumerators.
const AccessibleTexts& accessibleTexts(Language language) {
    switch (language) {
        case Language::English: return kEnglish;
        case Language::SimplifiedChinese: return kSimplifiedChinese;
        case Language::TraditionalChinese: return kTraditionalChinese;
        case Language::Russian: return kRussian;
    }
    return kEnglish;
}

}  // namespace qx17
