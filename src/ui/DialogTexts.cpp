/*
 * Holds the per-language texts of every sub-dialog and hands each dialog its row. Each table is a
 * four-row array indexed by the Language value through pick, which falls back to the first
 * (English) row for a value past the end, so a caller always gets a row. Every row reuses its
 * language's OK/Cancel pair from kButtons, and a dialog's load-failure caption is one constant
 * repeated in all four rows. The tables and their string literals have static storage, so the
 * returned references and views stay valid for the whole run.
 */
#include "ui/DialogTexts.h"

namespace qx17 {
namespace {

// Every table below has one row per language, in the order of `Language`:
// English, Simplified Chinese, Traditional Chinese, Russian.
template <typename T>
using PerLanguage = std::array<T, 4>;

template <typename T>
const T& pick(const PerLanguage<T>& table, Language language) {
    // The enum value is used directly as the row number, so the table rows must follow the
    // enumerator order exactly.
    const auto index = static_cast<std::size_t>(language);
    // A value not below 4, for example 7, gets row 0 instead of reading past the array.
    return index < table.size() ? table[index] : table[0];
}

// Row i of every table below takes kButtons[i], so changing one pair here changes that language's
// buttons in every sub-dialog.
constexpr PerLanguage<DialogButtonTexts> kButtons = {{
    {"OK", "Cancel"},
    {"确定", "取消"},
    {"確定", "取消"},
    {"Сохранить", "Отмена"},
}};

// One caption per dialog, shared by all four language rows of that dialog's table.
constexpr std::string_view kSingleKeyLoadFailure = "Single Key Dialog Load background image failed!!!";
constexpr std::string_view kWindowsLoadFailure = "Windows Dialog Load background image failed!!!";
constexpr std::string_view kMediaLoadFailure = "Media Dialog Load background image failed!!!";
constexpr std::string_view kFireKeyLoadFailure = "FireKey Dialog Load background image failed!!!";
constexpr std::string_view kMacroKeyLoadFailure = "Macro Key Dialog Load background image failed!!!";
constexpr std::string_view kComboLoadFailure = "Combo Dialog Load background image failed!!!";
constexpr std::string_view kDelayLoadFailure = "DelayTime Dialog Load background image failed!!!";
constexpr std::string_view kSkinsLoadFailure = "Skins Dialog Load background image failed!!!";

// Fields are filled by position in the order of SingleKeyDialogTexts: buttons, prompt, caption;
// reordering the struct members would silently swap texts.
constexpr PerLanguage<SingleKeyDialogTexts> kSingleKey = {{
    {kButtons[0], "Please enter a key", kSingleKeyLoadFailure},
    {kButtons[1], "请输入一个按键", kSingleKeyLoadFailure},
    {kButtons[2], "請輸入一個按鍵", kSingleKeyLoadFailure},
    {kButtons[3], "Выберите клавишу", kSingleKeyLoadFailure},
}};

// The four rows differ only in their buttons, since the caption is the same everywhere and the
// labels are not texts.
constexpr PerLanguage<ComboKeyDialogTexts> kComboKey = {{
    {kButtons[0], kComboLoadFailure},
    {kButtons[1], kComboLoadFailure},
    {kButtons[2], kComboLoadFailure},
    {kButtons[3], kComboLoadFailure},
}};

// Positional order is buttons, speed label, count label, speed explanation, count explanation,
// heading, caption. The ranges written in the explanations are plain text; nothing in this file
// checks a value against them.
constexpr PerLanguage<FireKeyDialogTexts> kFireKey = {{
    {kButtons[0], "Speed", "Times", "Speed (value range 5-255, with smaller values faster)",
     "Times (value range 0-255,0 indicates fire key to end when the key released)",
     "Illustration:", kFireKeyLoadFailure},
    {kButtons[1], "速度", "次数", "速度(数值范围5-255，数值越小速度越快)",
     "次数(数值范围0-255，0表示按键放开火力键结束)", "说明:", kFireKeyLoadFailure},
    {kButtons[2], "速度", "次數", "速度(數值範圍5-255，數值越小速度越快)",
     "次數(數值範圍0-255，0表示按鍵放開火力鍵結束)", "說明:", kFireKeyLoadFailure},
    {kButtons[3], "Скорость", "Количество", "Скорость (от 5 до 255, меньшему значению соответствует большая скорость)",
     "Количество (от 0 до 255, 0 означает, что стрельба продолжается, пока нажата клавиша)",
     "Внимание:", kFireKeyLoadFailure},
}};

// The position of an entry, not its wording, is what the dialog acts on, so all four rows must
// list the seven entries in the same order. A row with fewer than seven still compiles and leaves
// the missing entries empty.
constexpr PerLanguage<MultimediaDialogTexts> kMultimedia = {{
    {kButtons[0], {"Next", "Previous", "Stop", "Play/Pause", "Mute", "Vol+", "Vol-"}, kMediaLoadFailure},
    {kButtons[1], {"下一首", "上一首", "停止", "播放/暂停", "静音", "音量+", "音量-"}, kMediaLoadFailure},
    {kButtons[2], {"下一首", "上一首", "停止", "播放/暫停", "靜音", "音量+", "音量-"}, kMediaLoadFailure},
    {kButtons[3],
     {"Следующий", "Предыдущий", "Стоп", "Воспр./Пауза", "Звук выкл.", "Громкость+", "Громкость-"},
     kMediaLoadFailure},
}};

// Same rule as the multimedia table with eleven entries: every language keeps the same order, and
// a short row compiles with empty trailing entries.
constexpr PerLanguage<WindowsFunctionDialogTexts> kWindowsFunction = {{
    {kButtons[0],
     {"Multimedia Player", "Mail", "Calculator", "My Computer", "Browser-Search", "Browser-Home", "Browser-Back",
      "Browser-Forward", "Browser-Stop", "Browser-Refresh", "Browser-My Favorites"},
     kWindowsLoadFailure},
    {kButtons[1],
     {"打开多媒体播放器", "邮件", "计算器", "我的电脑", "浏览器-搜索", "浏览器-主页", "浏览器-后退", "浏览器-前进",
      "浏览器-停止", "浏览器-刷新", "浏览器-收藏夹"},
     kWindowsLoadFailure},
    {kButtons[2],
     {"打開多媒體播放器", "郵件", "計算器", "我的電腦", "瀏覽器-搜索", "瀏覽器-主頁", "瀏覽器-後退", "瀏覽器-前進",
      "瀏覽器-停止", "瀏覽器-刷新", "瀏覽器-我的最愛"},
     kWindowsLoadFailure},
    {kButtons[3],
     {"Медиаплеер", "Почта", "Калькулятор", "Мой компьютер", "Браузер - Поиск", "Браузер - Домашняя страница",
      "Браузер - Назад", "Браузер - Вперед", "Браузер - Стоп", "Браузер - Обновить", "Браузер - Избранное"},
     kWindowsLoadFailure},
}};

// The three repeat-mode texts must stay in the same order in every row, because they are matched
// by position.
constexpr PerLanguage<MacroKeyDialogTexts> kMacroKey = {{
    {kButtons[0],
     {"Repeat a specified number of times or press any key to end", "Repeat until press any key to end",
      "Repeat until the key is released"},
     "Please select a macro",
     kMacroKeyLoadFailure},
    {kButtons[1],
     {"重复指定次数或按任意键结束", "重复直到按任意键结束", "重复直到该按键松开结束"},
     "请从列表框选择一个宏",
     kMacroKeyLoadFailure},
    {kButtons[2],
     {"重複指定次數或按任意鍵結束", "重複直到按任意鍵結束", "重複直到該按鍵鬆開結束"},
     "請從清單方塊選擇一個巨集",
     kMacroKeyLoadFailure},
    {kButtons[3],
     {"Повторять определенное количество раз или нажать любую клавишу, чтобы закончить",
      "Повторять, пока не нажата любая клавиша", "Повторять пока нажата клавиша"},
     "Выберите макрос",
     kMacroKeyLoadFailure},
}};

// The range hint is display text only; the delay value itself is not checked here.
constexpr PerLanguage<DelayDialogTexts> kDelay = {{
    {kButtons[0], "Please enter a delay", "(value range 10-10000)", kDelayLoadFailure},
    {kButtons[1], "请输入一个延时", "(数值范围 10-10000)", kDelayLoadFailure},
    {kButtons[2], "請輸入一個延時", "(數值範圍 10-10000)", kDelayLoadFailure},
    {kButtons[3], "Введите время задержки", "(от  10 до 10000)", kDelayLoadFailure},
}};

// Only the colour prompt is translated; the caption is shared.
constexpr PerLanguage<SkinsDialogTexts> kSkins = {{
    {kButtons[0], "Please click to set the UI text color", kSkinsLoadFailure},
    {kButtons[1], "请点击设置UI文本颜色", kSkinsLoadFailure},
    {kButtons[2], "請點擊設置UI文本顏色", kSkinsLoadFailure},
    {kButtons[3], "Нажмите, чтобы установить цвет текста пользовательского интерфейса", kSkinsLoadFailure},
}};

}  // namespace

// Each accessor returns a reference into a static table and never copies, so callers may keep the
// reference.
const SingleKeyDialogTexts& singleKeyDialogTexts(Language language) { return pick(kSingleKey, language); }
const ComboKeyDialogTexts& comboKeyDialogTexts(Language language) { return pick(kComboKey, language); }
const FireKeyDialogTexts& fireKeyDialogTexts(Language language) { return pick(kFireKey, language); }
const MultimediaDialogTexts& multimediaDialogTexts(Language language) { return pick(kMultimedia, language); }
const WindowsFunctionDialogTexts& windowsFunctionDialogTexts(Language language) {
    return pick(kWindowsFunction, language);
}
const MacroKeyDialogTexts& macroKeyDialogTexts(Language language) { return pick(kMacroKey, language); }
const DelayDialogTexts& delayDialogTexts(Language language) { return pick(kDelay, language); }
const SkinsDialogTexts& skinsDialogTexts(Language language) { return pick(kSkins, language); }

}  // namespace qx17
