/*
 * Checks the table of interface texts in each of the four languages. It covers which codes select
 * a language, that each language's section name follows its code, fixed wordings, the order of
 * entries(), that no entry is empty, and that translations differ from English apart from a few
 * shared texts. It also checks the separate view-button captions, which differ only for Russian.
 */
#include "ui/UiTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace qx17 {
namespace {

// The four languages that each loop below covers.
constexpr Language kAllLanguages[] = {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese,
                                      Language::Russian};

// Only the exact codes CHS, CHT and RUS pick a language. Any other text falls back to English,
// whether lower or mixed case, padded, longer or shorter, and so do EN itself and the empty
// string.
TEST(UiTexts, LanguageCodeSelectsOnlyExactUpperCaseCodes) {
    const struct {
        std::string_view code;
        Language expected;
    } cases[] = {
        {"CHS", Language::SimplifiedChinese},
        {"CHT", Language::TraditionalChinese},
        {"RUS", Language::Russian},
        {"EN", Language::English},
        {"", Language::English},
        {"chs", Language::English},
        {"Rus", Language::English},
        {"CHS ", Language::English},
        {" CHT", Language::English},
        {"CHSX", Language::English},
        {"RU", Language::English},
    };
    // The code is printed in quotes so that padding shows in a failure message.
    for (const auto& c : cases) EXPECT_EQ(languageFromCode(c.code), c.expected) << '"' << c.code << '"';
}

TEST(UiTexts, LanguageCodeAndSectionRoundTrip) {
    for (Language language : kAllLanguages) {
        EXPECT_EQ(languageFromCode(languageCode(language)), language);
        // Each language's section name is "Setting-" followed by its own code, for example
        // Setting-RUS.
        EXPECT_EQ(uiTexts(language).languageSection, "Setting-" + std::string(languageCode(language)));
    }
}

// Rows whose wording in every language is fixed by the shipped program.
TEST(UiTexts, FixedRowsInAllLanguages) {
    using Get = std::string_view (*)(const UiTexts&);
    // Each row pairs a getter with its four expected wordings. The lambdas capture nothing, so
    // they convert to the plain function pointer Get.
    const struct {
        Get get;
        std::string_view en, chs, cht, rus;
    } rows[] = {
        {[](const UiTexts& t) { return t.basicSettings; }, "Basic Settings", "基本设置", "基本設置",
         "Базовые настройки"},
        {[](const UiTexts& t) { return t.advancedSettings; }, "Advanced Settings", "高级设置", "高級設置",
         "Расширенные настройки"},
        {[](const UiTexts& t) { return t.ok; }, "OK", "确定", "確定", "Сохранить"},
        {[](const UiTexts& t) { return t.apply; }, "Apply", "应用", "應用", "Применить"},
        {[](const UiTexts& t) { return t.cancel; }, "Cancel", "取消", "取消", "Отмена"},
        {[](const UiTexts& t) { return t.keySetting; }, "Key Setting", "按键设置", "按鍵設置", "Настройка кнопок"},
        {[](const UiTexts& t) { return t.reportRateSetting; }, "Report Rate Setting", "报告率设置", "報告率設置",
         "Част. опр. шины"},
        {[](const UiTexts& t) { return t.dpiSetting; }, "DPI Setting", "DPI设置", "DPI設置", "Настройка DPI"},
        {[](const UiTexts& t) { return t.dpiEffect; }, "DPI Effect", "DPI显示特效", "DPI顯示特效", "Подсветка"},
        {[](const UiTexts& t) { return t.mode; }, "Mode", "模式", "模式", "Режим "},
        {[](const UiTexts& t) { return t.parameter; }, "Parameter", "参数", "參數", "Параметр"},
        {[](const UiTexts& t) { return t.effect; }, "Effect", "效果", "效果", "Эффект"},
        {[](const UiTexts& t) { return t.off; }, "Off", "关闭模式", "關閉模式", "Выключено"},
        {[](const UiTexts& t) { return t.standard; }, "Standard", "标准模式", "標準模式", "Стандартный режим"},
        {[](const UiTexts& t) { return t.respiration; }, "Respiration", "呼吸模式", "呼吸模式", "Дыхание"},
        {[](const UiTexts& t) { return t.neon; }, "Neon", "霓虹模式", "霓虹模式", "Неон"},
        {[](const UiTexts& t) { return t.nonDisplay; }, "Non-Disolay", "关闭", "關閉", "Non-Display"},
        {[](const UiTexts& t) { return t.rgbEffect; }, "RGB Effect", "RGB效果", "RGB效果", "RGB эффект"},
        {[](const UiTexts& t) { return t.rgbFlash; }, "RGB Flash", "RGB闪烁", "RGB閃爍", "RGB вспышка"},
        {[](const UiTexts& t) { return t.rgbFixedOn; }, "RGB Fixed On", "RGB常亮", "RGB常亮", "RGB постоянно"},
        {[](const UiTexts& t) { return t.keyDefault; }, "Default", "按键恢复", "按鍵恢復", "По умолчанию"},
        {[](const UiTexts& t) { return t.keyConfiguration[0]; }, "Key Configuration 1", "按键配置1", "按鍵配置1",
         "Режим 1"},
        {[](const UiTexts& t) { return t.leftKeyMustBeSelected; }, "Left key must be selected!", "左键功能必须选择！",
         "左鍵功能必須選擇！", "Хотя бы одна кнопка должна быть настроена как левая кнопка мыши!"},
        {[](const UiTexts& t) { return t.mouseSpeed; }, "Mouse Speed", "鼠标移动速度", "滑鼠移動速度",
         "Скорость курсора"},
        {[](const UiTexts& t) { return t.scrollingSpeed; }, "Scrolling Speed", "鼠标滚动速度", "滑鼠滾動速度",
         "Скор. прокрутки"},
        {[](const UiTexts& t) { return t.doubleClickSpeed; }, "Double-Click Speed", "鼠标双击速度", "滑鼠雙擊速度",
         "Скор. дв. клика"},
        {[](const UiTexts& t) { return t.enhancePointerPrecision; }, "Enhance Pointer Precision", "提高指针准确度",
         "提高指針準確度", "Увеличенная точность установки курсора"},
        {[](const UiTexts& t) { return t.scrollOneScreen; }, "Scroll One Screen", "一次滚动一个屏幕",
         "一次滾動一個螢幕", "Прокрутка на один экран"},
        {[](const UiTexts& t) { return t.pointerDefault; }, "Default", "恢复默认", "恢復默認", "По умолчанию"},
        {[](const UiTexts& t) { return t.switchDpiStage[0]; }, "Switch DPI into the first stage ", "DPI切换到第一段",
         "DPI切換到第一段", "DPI - уровень  1 "},
        {[](const UiTexts& t) { return t.mouseNotDetected; }, "The system did not detect the gaming mouse!",
         "系统没有检测到游戏鼠标！", "系統沒有檢測到遊戲滑鼠！", "Игровая мышь не подключена"},
        {[](const UiTexts& t) { return t.mouseDetected; }, "The system detect the gaming mouse.",
         "系统检测到游戏鼠标。", "系統檢測到遊戲滑鼠。", "Игровая мышь подключена"},
        {[](const UiTexts& t) { return t.languageSection; }, "Setting-EN", "Setting-CHS", "Setting-CHT", "Setting-RUS"},
    };
    // The English text doubles as the failure message, so a mismatch names its row.
    for (const auto& row : rows) {
        EXPECT_EQ(row.get(uiTexts(Language::English)), row.en);
        EXPECT_EQ(row.get(uiTexts(Language::SimplifiedChinese)), row.chs) << row.en;
        EXPECT_EQ(row.get(uiTexts(Language::TraditionalChinese)), row.cht) << row.en;
        EXPECT_EQ(row.get(uiTexts(Language::Russian)), row.rus) << row.en;
    }
}

// The English table in documentation order; also checks that entries() lists
// every member exactly where it belongs.
TEST(UiTexts, EnglishTableInOrder) {
    // The array is sized by kUiTextCount, so an extra initializer fails to compile. A missing one
    // leaves an empty view that no filled entry can equal.
    const std::string_view expected[kUiTextCount] = {
        "Basic Settings",
        "Advanced Settings",
        "OK",
        "Apply",
        "Cancel",
        "https://vortane.example/qx17",
        "Key Setting",
        "Left Click",
        "Right Click",
        "Mid Click",
        "Forward",
        "Backward",
        "Triple-click",
        "DPI Switch",
        "Report Rate Switch",
        "Shift",
        "RGB On/Off",
        "Windows",
        "Multimedia",
        "Fire Key",
        "Single Key",
        "Combo Key",
        "Macro Key",
        "Key Off",
        "Left key must be selected!",
        "Default",
        "Key Configuration 1",
        "Key Configuration 2",
        "Key Configuration 3",
        "Key Configuration 4",
        "Report Rate Setting",
        "DPI Setting",
        "DPI Effect",
        "Mode",
        "Parameter",
        "Effect",
        "Off",
        "Standard",
        "Respiration",
        "Neon",
        "Non-Disolay",
        "RGB Effect",
        "RGB Flash",
        "RGB Fixed On",
        "Switch report rate into 1000HZ",
        "Switch report rate into 500HZ",
        "Switch report rate into 250HZ",
        "Switch report rate into 125HZ",
        "Switch DPI into the first stage ",
        "Switch DPI into the second stage ",
        "Switch DPI into the third stage ",
        "Switch DPI into the fourth stage ",
        "Switch to key matrix 1",
        "Switch to key matrix 2",
        "Switch to key matrix 3",
        "Switch to key matrix 4",
        "Switch to macro key",
        "Exit",
        "The system did not detect the gaming mouse!",
        "The system detect the gaming mouse.",
        "Mouse Speed",
        "Scrolling Speed",
        "Double-Click Speed",
        "Enhance Pointer Precision",
        "Scroll One Screen",
        "Default",
        "Macro Setting",
        "Select Macro",
        "Key Press Sequence",
        "Record Option",
        "Macro Name",
        "Start Recording",
        "Stop Recording",
        "Loop Times",
        "Insert A Mouse Event",
        "New",
        "Delete",
        "Confirm",
        "Macro name is blank",
        "Macro name already exists",
        "Press Ctrl+Break key to stop recording",
        "It doesn\xE2\x80\x99t start recording, unnecessary to press Stop key!",
        "Setting-EN"};
    const auto entries = uiTexts(Language::English).entries();
    // Comparing by index checks that entries() lists each member at its place, not just that the
    // texts exist.
    for (std::size_t i = 0; i < kUiTextCount; ++i) EXPECT_EQ(entries[i], expected[i]) << "entry " << i;
}

TEST(UiTexts, EveryEntryFilledInEveryLanguage) {
    for (Language language : kAllLanguages) {
        const auto entries = uiTexts(language).entries();
        for (std::size_t i = 0; i < kUiTextCount; ++i)
            EXPECT_FALSE(entries[i].empty()) << languageCode(language) << " entry " << i;
        // The web address must also be the same in every language.
        EXPECT_EQ(uiTexts(language).webAddress, uiTexts(Language::English).webAddress);
    }
}

// A translation left as the English text is almost always an oversight; only
// the texts that read the same in every language may match.
TEST(UiTexts, TranslationsDifferFromEnglishExceptSharedTexts) {
    const auto english = uiTexts(Language::English).entries();
    // Only these three entries may equal English, so a new text that needs no translation must be
    // added here or the test fails.
    const auto shared = [](std::string_view text) {
        return text == "Shift" || text == "Windows" || text == "https://vortane.example/qx17";
    };
    for (Language language : {Language::SimplifiedChinese, Language::TraditionalChinese, Language::Russian}) {
        const auto entries = uiTexts(language).entries();
        for (std::size_t i = 0; i < kUiTextCount; ++i) {
            if (shared(english[i]))
                EXPECT_EQ(entries[i], english[i]) << languageCode(language) << " entry " << i;
            else
                EXPECT_NE(entries[i], english[i]) << languageCode(language) << " entry " << i;
        }
    }
}

// The view-button captions are English for every language except Russian.
TEST(UiTexts, ViewButtonsAndDpiCaptionsFollowRussianTestOnly) {
    for (Language language : kAllLanguages) {
        const ViewButtonTexts& texts = viewButtonTexts(language);
        const bool russian = language == Language::Russian;
        EXPECT_EQ(texts.modeA, russian ? "Режим 1" : "Mode A");
        EXPECT_EQ(texts.modeB, russian ? "Режим 2" : "Mode B");
        EXPECT_EQ(texts.color, russian ? "Цвет" : "Color");
        EXPECT_EQ(texts.select, russian ? "Выбор" : "Select");
    }
    // In Russian the view buttons and the key configuration names share their wording.
    const UiTexts& russian = uiTexts(Language::Russian);
    // Russian keyConfiguration[1] is the second configuration's name, and it must equal the Mode B
    // button caption.
    EXPECT_EQ(russian.keyConfiguration[1], viewButtonTexts(Language::Russian).modeB);
    EXPECT_EQ(russian.keyConfiguration[3], "Режим 4");
}

}  // namespace
}  // namespace qx17
