/*
 * Holds the main window's texts as four constant UiTexts tables, one per interface language, plus
 * two ViewButtonTexts tables. languageFromCode and languageCode convert between a str.ini code and
 * a Language. uiTexts and viewButtonTexts return a reference to the matching table, and
 * UiTexts::entries flattens any table into kUiTextCount views. Every table has static storage and
 * is never changed, so the references and views handed out stay valid for the whole run. English
 * is the fallback in every lookup: an unknown code, or the English enumerator, lands on it.
 */
#include "ui/UiTexts.h"

namespace qx17 {
namespace {

// Every member must appear in entries(); this catches a member added to the
// struct but not to the list.
static_assert(sizeof(UiTexts) == kUiTextCount * sizeof(std::string_view));

// The English table. C++20 designated initializers must follow the member order of UiTexts, and a
// member left out becomes an empty view rather than a compile error, so a new member needs an
// entry here and in each other table. languageSection is a str.ini section name, not shown text.
constexpr UiTexts kEnglish{
    .basicSettings = "Basic Settings",
    .advancedSettings = "Advanced Settings",
    .ok = "OK",
    .apply = "Apply",
    .cancel = "Cancel",
    .webAddress = "https://vortane.example/qx17",

    .keySetting = "Key Setting",
    .leftClick = "Left Click",
    .rightClick = "Right Click",
    .midClick = "Mid Click",
    .forward = "Forward",
    .backward = "Backward",
    .tripleClick = "Triple-click",
    .dpiSwitch = "DPI Switch",
    .reportRateSwitch = "Report Rate Switch",
    .shift = "Shift",
    .rgbOnOff = "RGB On/Off",
    .windows = "Windows",
    .multimedia = "Multimedia",
    .fireKey = "Fire Key",
    .singleKey = "Single Key",
    .comboKey = "Combo Key",
    .macroKey = "Macro Key",
    .keyOff = "Key Off",
    .leftKeyMustBeSelected = "Left key must be selected!",
    .keyDefault = "Default",
    .keyConfiguration = {"Key Configuration 1", "Key Configuration 2", "Key Configuration 3",
                         "Key Configuration 4"},

    .reportRateSetting = "Report Rate Setting",
    .dpiSetting = "DPI Setting",
    .dpiEffect = "DPI Effect",
    .mode = "Mode",
    .parameter = "Parameter",
    .effect = "Effect",
    .off = "Off",
    .standard = "Standard",
    .respiration = "Respiration",
    .neon = "Neon",
    .nonDisplay = "Non-Disolay",  // sic: the shipped English text
    .rgbEffect = "RGB Effect",
    .rgbFlash = "RGB Flash",
    .rgbFixedOn = "RGB Fixed On",

    .switchReportRate = {"Switch report rate into 1000HZ", "Switch report rate into 500HZ",
                         "Switch report rate into 250HZ", "Switch report rate into 125HZ"},
    // The DPI label of the stage follows directly, hence the trailing blank.
    .switchDpiStage = {"Switch DPI into the first stage ", "Switch DPI into the second stage ",
                       "Switch DPI into the third stage ", "Switch DPI into the fourth stage "},
    .switchKeyMatrix = {"Switch to key matrix 1", "Switch to key matrix 2", "Switch to key matrix 3",
                        "Switch to key matrix 4"},
    .switchMacroKey = "Switch to macro key",
    .exit = "Exit",
    .mouseNotDetected = "The system did not detect the gaming mouse!",
    .mouseDetected = "The system detect the gaming mouse.",

    .mouseSpeed = "Mouse Speed",
    .scrollingSpeed = "Scrolling Speed",
    .doubleClickSpeed = "Double-Click Speed",
    .enhancePointerPrecision = "Enhance Pointer Precision",
    .scrollOneScreen = "Scroll One Screen",
    .pointerDefault = "Default",

    .macroSetting = "Macro Setting",
    .selectMacro = "Select Macro",
    .keyPressSequence = "Key Press Sequence",
    .recordOption = "Record Option",
    .macroName = "Macro Name",
    .startRecording = "Start Recording",
    .stopRecording = "Stop Recording",
    .loopTimes = "Loop Times",
    .insertMouseEvent = "Insert A Mouse Event",
    .newMacro = "New",
    .deleteMacro = "Delete",
    .confirm = "Confirm",
    .macroNameBlank = "Macro name is blank",
    .macroNameExists = "Macro name already exists",
    .pressCtrlBreakToStop = "Press Ctrl+Break key to stop recording",
    .notRecordingWarning = "It doesn\u2019t start recording, unnecessary to press Stop key!",

    .languageSection = "Setting-EN",
};

// The Simplified Chinese table. Unlike English, its switchDpiStage entries have no trailing blank,
// so an appended DPI label follows them with no space; Shift and Windows stay in Latin letters.
constexpr UiTexts kSimplifiedChinese{
    .basicSettings = "基本设置",
    .advancedSettings = "高级设置",
    .ok = "确定",
    .apply = "应用",
    .cancel = "取消",
    .webAddress = "https://vortane.example/qx17",

    .keySetting = "按键设置",
    .leftClick = "左键",
    .rightClick = "右键",
    .midClick = "中键",
    .forward = "前进",
    .backward = "后退",
    .tripleClick = "三击",
    .dpiSwitch = "DPI切换",
    .reportRateSwitch = "报告率切换",
    .shift = "Shift",
    .rgbOnOff = "RGB开/关",
    .windows = "Windows",
    .multimedia = "多媒体",
    .fireKey = "火力键",
    .singleKey = "单键",
    .comboKey = "组合键",
    .macroKey = "宏键",
    .keyOff = "按键关闭",
    .leftKeyMustBeSelected = "左键功能必须选择！",
    .keyDefault = "按键恢复",
    .keyConfiguration = {"按键配置1", "按键配置2", "按键配置3", "按键配置4"},

    .reportRateSetting = "报告率设置",
    .dpiSetting = "DPI设置",
    .dpiEffect = "DPI显示特效",
    .mode = "模式",
    .parameter = "参数",
    .effect = "效果",
    .off = "关闭模式",
    .standard = "标准模式",
    .respiration = "呼吸模式",
    .neon = "霓虹模式",
    .nonDisplay = "关闭",
    .rgbEffect = "RGB效果",
    .rgbFlash = "RGB闪烁",
    .rgbFixedOn = "RGB常亮",

    .switchReportRate = {"报告率切换到1000HZ", "报告率切换到500HZ", "报告率切换到250HZ",
                         "报告率切换到125HZ"},
    .switchDpiStage = {"DPI切换到第一段", "DPI切换到第二段", "DPI切换到第三段", "DPI切换到第四段"},
    .switchKeyMatrix = {"切换到按键矩阵1", "切换到按键矩阵2", "切换到按键矩阵3", "切换到按键矩阵4"},
    .switchMacroKey = "切换到宏键",
    .exit = "退出",
    .mouseNotDetected = "系统没有检测到游戏鼠标！",
    .mouseDetected = "系统检测到游戏鼠标。",

    .mouseSpeed = "鼠标移动速度",
    .scrollingSpeed = "鼠标滚动速度",
    .doubleClickSpeed = "鼠标双击速度",
    .enhancePointerPrecision = "提高指针准确度",
    .scrollOneScreen = "一次滚动一个屏幕",
    .pointerDefault = "恢复默认",

    .macroSetting = "宏设置",
    .selectMacro = "选择宏",
    .keyPressSequence = "按键序列",
    .recordOption = "录制选项",
    .macroName = "宏名称",
    .startRecording = "开始录制",
    .stopRecording = "停止录制",
    .loopTimes = "循环次数",
    .insertMouseEvent = "插入鼠标事件",
    .newMacro = "新建",
    .deleteMacro = "删除",
    .confirm = "确认",
    .macroNameBlank = "宏名称为空",
    .macroNameExists = "宏名称已存在",
    .pressCtrlBreakToStop = "按Ctrl+Break键停止录制",
    .notRecordingWarning = "尚未开始录制，无需按停止键！",

    .languageSection = "Setting-CHS",
};

// The Traditional Chinese table, laid out entry for entry like the Simplified one, with
// Setting-CHT as its section; its switchDpiStage entries also have no trailing blank.
constexpr UiTexts kTraditionalChinese{
    .basicSettings = "基本設置",
    .advancedSettings = "高級設置",
    .ok = "確定",
    .apply = "應用",
    .cancel = "取消",
    .webAddress = "https://vortane.example/qx17",

    .keySetting = "按鍵設置",
    .leftClick = "左鍵",
    .rightClick = "右鍵",
    .midClick = "中鍵",
    .forward = "前進",
    .backward = "後退",
    .tripleClick = "三擊",
    .dpiSwitch = "DPI切換",
    .reportRateSwitch = "報告率切換",
    .shift = "Shift",
    .rgbOnOff = "RGB開/關",
    .windows = "Windows",
    .multimedia = "多媒體",
    .fireKey = "火力鍵",
    .singleKey = "單鍵",
    .comboKey = "組合鍵",
    .macroKey = "巨集鍵",
    .keyOff = "按鍵關閉",
    .leftKeyMustBeSelected = "左鍵功能必須選擇！",
    .keyDefault = "按鍵恢復",
    .keyConfiguration = {"按鍵配置1", "按鍵配置2", "按鍵配置3", "按鍵配置4"},

    .reportRateSetting = "報告率設置",
    .dpiSetting = "DPI設置",
    .dpiEffect = "DPI顯示特效",
    .mode = "模式",
    .parameter = "參數",
    .effect = "效果",
    .off = "關閉模式",
    .standard = "標準模式",
    .respiration = "呼吸模式",
    .neon = "霓虹模式",
    .nonDisplay = "關閉",
    .rgbEffect = "RGB效果",
    .rgbFlash = "RGB閃爍",
    .rgbFixedOn = "RGB常亮",

    .switchReportRate = {"報告率切換到1000HZ", "報告率切換到500HZ", "報告率切換到250HZ",
                         "報告率切換到125HZ"},
    .switchDpiStage = {"DPI切換到第一段", "DPI切換到第二段", "DPI切換到第三段", "DPI切換到第四段"},
    .switchKeyMatrix = {"切換到按鍵矩陣1", "切換到按鍵矩陣2", "切換到按鍵矩陣3", "切換到按鍵矩陣4"},
    .switchMacroKey = "切換到巨集鍵",
    .exit = "退出",
    .mouseNotDetected = "系統沒有檢測到遊戲滑鼠！",
    .mouseDetected = "系統檢測到遊戲滑鼠。",

    .mouseSpeed = "滑鼠移動速度",
    .scrollingSpeed = "滑鼠滾動速度",
    .doubleClickSpeed = "滑鼠雙擊速度",
    .enhancePointerPrecision = "提高指針準確度",
    .scrollOneScreen = "一次滾動一個螢幕",
    .pointerDefault = "恢復默認",

    .macroSetting = "巨集設置",
    .selectMacro = "選擇巨集",
    .keyPressSequence = "按鍵序列",
    .recordOption = "錄製選項",
    .macroName = "巨集名稱",
    .startRecording = "開始錄製",
    .stopRecording = "停止錄製",
    .loopTimes = "循環次數",
    .insertMouseEvent = "插入滑鼠事件",
    .newMacro = "新建",
    .deleteMacro = "刪除",
    .confirm = "確認",
    .macroNameBlank = "巨集名稱為空",
    .macroNameExists = "巨集名稱已存在",
    .pressCtrlBreakToStop = "按Ctrl+Break鍵停止錄製",
    .notRecordingWarning = "尚未開始錄製，無需按停止鍵！",

    .languageSection = "Setting-CHT",
};

// The Russian table. Several entries keep trailing blanks that are part of the text handed out:
// mode, switchMacroKey and each switchDpiStage entry.
constexpr UiTexts kRussian{
    .basicSettings = "Базовые настройки",
    .advancedSettings = "Расширенные настройки",
    .ok = "Сохранить",
    .apply = "Применить",
    .cancel = "Отмена",
    .webAddress = "https://vortane.example/qx17",

    .keySetting = "Настройка кнопок",
    .leftClick = "Левая кнопка",
    .rightClick = "Правая кнопка",
    .midClick = "Средняя кнопка",
    .forward = "Вперед",
    .backward = "Назад",
    .tripleClick = "Тройной клик",
    .dpiSwitch = "Переключение DPI",
    .reportRateSwitch = "Смена частоты опроса",
    .shift = "Shift",
    .rgbOnOff = "RGB вкл/выкл",
    .windows = "Windows",
    .multimedia = "Мультимедиа",
    .fireKey = "Автоогонь",
    .singleKey = "Клавиша",
    .comboKey = "Комбинация",
    .macroKey = "Макрос",
    .keyOff = "Отключено",
    .leftKeyMustBeSelected = "Хотя бы одна кнопка должна быть настроена как левая кнопка мыши!",
    .keyDefault = "По умолчанию",
    // The key configurations are called modes in the Russian interface.
    .keyConfiguration = {"Режим 1", "Режим 2", "Режим 3", "Режим 4"},

    .reportRateSetting = "Част. опр. шины",
    .dpiSetting = "Настройка DPI",
    .dpiEffect = "Подсветка",
    .mode = "Режим ",
    .parameter = "Параметр",
    .effect = "Эффект",
    .off = "Выключено",
    .standard = "Стандартный режим",
    .respiration = "Дыхание",
    .neon = "Неон",
    .nonDisplay = "Non-Display",
    .rgbEffect = "RGB эффект",
    .rgbFlash = "RGB вспышка",
    .rgbFixedOn = "RGB постоянно",

    .switchReportRate = {"Частота опроса -  1000 Гц", "Частота опроса -  500 Гц",
                         "Частота опроса -  250 Гц", "Частота опроса -  125 Гц"},
    .switchDpiStage = {"DPI - уровень  1 ", "DPI - уровень  2 ", "DPI - уровень  3 ", "DPI - уровень  4 "},
    .switchKeyMatrix = {"Матрица кнопок  1", "Матрица кнопок  2", "Матрица кнопок  3", "Матрица кнопок  4"},
    .switchMacroKey = "Макрос  ",
    .exit = "Выход",
    .mouseNotDetected = "Игровая мышь не подключена",
    .mouseDetected = "Игровая мышь подключена",

    .mouseSpeed = "Скорость курсора",
    .scrollingSpeed = "Скор. прокрутки",
    .doubleClickSpeed = "Скор. дв. клика",
    .enhancePointerPrecision = "Увеличенная точность установки курсора",
    .scrollOneScreen = "Прокрутка на один экран",
    .pointerDefault = "По умолчанию",

    .macroSetting = "Макросы",
    .selectMacro = "Выбор макроса",
    .keyPressSequence = "Нажатия клавиш",
    .recordOption = "Запись",
    .macroName = "Имя макроса",
    .startRecording = "Начать запись",
    .stopRecording = "Остановить запись",
    .loopTimes = "Число повторов",
    .insertMouseEvent = "Вставить событие мыши",
    .newMacro = "Создать",
    .deleteMacro = "Удалить",
    .confirm = "Подтвердить",
    .macroNameBlank = "Не задано имя макроса",
    .macroNameExists = "Макрос с таким именем уже существует",
    .pressCtrlBreakToStop = "Нажмите Ctrl+Break, чтобы остановить запись",
    .notRecordingWarning = "Запись не начата, нажимать «Стоп» не нужно!",

    .languageSection = "Setting-RUS",
};

// View-button captions for every language but Russian; viewButtonTexts hands this table to both
// Chinese interfaces as well.
constexpr ViewButtonTexts kEnglishViewButtons{
    .modeA = "Mode A", .modeB = "Mode B", .color = "Color", .select = "Select"};
// The Russian view-button captions; modeA and modeB use the same numbered form as the Russian
// keyConfiguration texts.
constexpr ViewButtonTexts kRussianViewButtons{
    .modeA = "Режим 1", .modeB = "Режим 2", .color = "Цвет", .select = "Выбор"};

} // namespace

// Compares exactly and case-sensitively, so "chs" or "CHS " matches none of the three tests and
// falls through to English, as does an empty view.
Language languageFromCode(std::string_view languageCode) {
    if (languageCode == "CHS")
        return Language::SimplifiedChinese;
    if (languageCode == "CHT")
        return Language::TraditionalChinese;
    if (languageCode == "RUS")
        return Language::Russian;
    // Anything not matched above, "EN" included, ends here.
    return Language::English;
}

// Inverse of languageFromCode for the four languages: languageFromCode(languageCode(l)) gives l
// back for each of them, because "EN" is not one of the three recognised codes and so maps to
// English.
std::string_view languageCode(Language language) {
    switch (language) {
    case Language::SimplifiedChinese: return "CHS";
    case Language::TraditionalChinese: return "CHT";
    case Language::Russian: return "RUS";
    // English breaks out of the switch instead of returning, so the single return below also
    // serves any value outside the four enumerators, such as one made by a cast.
    case Language::English: break;
    }
    return "EN";
}

// Same shape as languageCode: English and any other value reach the final return. The reference is
// to a static table, so callers may keep it.
const UiTexts& uiTexts(Language language) {
    switch (language) {
    case Language::SimplifiedChinese: return kSimplifiedChinese;
    case Language::TraditionalChinese: return kTraditionalChinese;
    case Language::Russian: return kRussian;
    case Language::English: break;
    }
    return kEnglish;
}

// Copies the views, not the characters, in member declaration order; each array member adds its
// elements index 0 first, so keyConfiguration fills entries 26 to 29 and languageSection is entry
// 82.
std::array<std::string_view, kUiTextCount> UiTexts::entries() const {
    // std::array rejects more than kUiTextCount items and value-initialises any missing trailing
    // ones to empty views, so the list holds exactly one item per member, in order.
    return {basicSettings, advancedSettings, ok, apply, cancel, webAddress,
            keySetting, leftClick, rightClick, midClick, forward, backward, tripleClick,
            dpiSwitch, reportRateSwitch, shift, rgbOnOff, windows, multimedia, fireKey, singleKey,
            comboKey, macroKey, keyOff, leftKeyMustBeSelected, keyDefault,
            keyConfiguration[0], keyConfiguration[1], keyConfiguration[2], keyConfiguration[3],
            reportRateSetting, dpiSetting, dpiEffect, mode, parameter, effect, off, standard,
            respiration, neon, nonDisplay, rgbEffect, rgbFlash, rgbFixedOn,
            switchReportRate[0], switchReportRate[1], switchReportRate[2], switchReportRate[3],
            switchDpiStage[0], switchDpiStage[1], switchDpiStage[2], switchDpiStage[3],
            switchKeyMatrix[0], switchKeyMatrix[1], switchKeyMatrix[2], switchKeyMatrix[3],
            switchMacroKey, exit, mouseNotDetected, mouseDetected,
            mouseSpeed, scrollingSpeed, doubleClickSpeed, enhancePointerPrecision,
            scrollOneScreen, pointerDefault,
            macroSetting, selectMacro, keyPressSequence, recordOption, macroName,
            startRecording, stopRecording, loopTimes, insertMouseEvent, newMacro, deleteMacro, confirm,
            macroNameBlank, macroNameExists, pressCtrlBreakToStop, notRecordingWarning,
            languageSection};
}

// Only Russian has its own captions; English, both Chinese languages and any other value get the
// English ones.
const ViewButtonTexts& viewButtonTexts(Language language) {
    return language == Language::Russian ? kRussianViewButtons : kEnglishViewButtons;
}

} // namespace qx17
