/*
 * Checks the text tables of the eight dialogs and the error-code formatter. The helper dialogTexts
 * turns each dialog's strings into one vector: OK and Cancel first, the dialog's own texts next,
 * and the load-failure caption last. With that fixed layout the tests can work by position. Every
 * language must give the same shape as English with no empty text, the buttons must equal the main
 * window's, and the captions must match across languages. Fixed tables then pin exact wording per
 * language and per caption. The formatter cases show that only the first %d receives the code.
 */
#include "ui/DialogTexts.h"
#include "ui/FixedTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace qx17 {
namespace {

// The four languages every test loops over; English is the reference whose shape the others must
// match.
constexpr Language kAllLanguages[] = {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese,
                                      Language::Russian};

// Every text a dialog shows, with its load-failure caption last.
std::vector<std::vector<std::string_view>> dialogTexts(Language l) {
    // One inner vector per dialog, always in the order single key, combo, fire, multimedia,
    // windows function, macro, delay, skins; the tests refer to a dialog only by this index d.
    std::vector<std::vector<std::string_view>> all;
    // own is taken by value so the lambda can grow its own copy and move it in; the result is [ok,
    // cancel, own..., caption], e.g. four entries for the single key dialog: ok, cancel, prompt,
    // caption.
    const auto add = [&](DialogButtonTexts b, std::vector<std::string_view> own, std::string_view caption) {
        // Putting the buttons in front makes indexes 0 and 1 OK and Cancel for every dialog, which
        // ButtonsMatchTheMainWindow relies on.
        own.insert(own.begin(), {b.ok, b.cancel});
        // The caption goes last so back() finds it however many texts the dialog has of its own.
        own.push_back(caption);
        all.push_back(std::move(own));
    };
    const auto& single = singleKeyDialogTexts(l);
    add(single.buttons, {single.prompt}, single.loadFailureCaption);
    const auto& combo = comboKeyDialogTexts(l);
    // The combo dialog adds no texts of its own, so its vector holds only three entries: ok,
    // cancel and the caption.
    add(combo.buttons, {}, combo.loadFailureCaption);
    const auto& fire = fireKeyDialogTexts(l);
    add(fire.buttons, {fire.speedLabel, fire.countLabel, fire.speedExplanation, fire.countExplanation, fire.heading},
        fire.loadFailureCaption);
    const auto& media = multimediaDialogTexts(l);
    // The entries are copied whole, so this vector's length follows the size of the entries array,
    // and the shape check compares that size across languages.
    add(media.buttons, {media.entries.begin(), media.entries.end()}, media.loadFailureCaption);
    const auto& windows = windowsFunctionDialogTexts(l);
    add(windows.buttons, {windows.entries.begin(), windows.entries.end()}, windows.loadFailureCaption);
    const auto& macro = macroKeyDialogTexts(l);
    // Exactly three repeat modes are taken by index, followed by the prompt.
    add(macro.buttons, {macro.repeatModes[0], macro.repeatModes[1], macro.repeatModes[2], macro.prompt},
        macro.loadFailureCaption);
    const auto& delay = delayDialogTexts(l);
    add(delay.buttons, {delay.prompt, delay.rangeHint}, delay.loadFailureCaption);
    const auto& skins = skinsDialogTexts(l);
    add(skins.buttons, {skins.colorPrompt}, skins.loadFailureCaption);
    return all;
}

// Comparing English with itself passes the shape and caption checks trivially but still checks
// that no English text is empty.
TEST(DialogTexts, EveryTextFilledAndCaptionsShared) {
    const auto english = dialogTexts(Language::English);
    for (Language language : kAllLanguages) {
        const auto texts = dialogTexts(language);
        // ASSERT rather than EXPECT, so that english[d] and english[d][i] are never indexed past
        // their end when the shapes differ.
        ASSERT_EQ(texts.size(), english.size());
        for (std::size_t d = 0; d < texts.size(); ++d) {
            ASSERT_EQ(texts[d].size(), english[d].size());
            for (std::size_t i = 0; i < texts[d].size(); ++i)
                EXPECT_FALSE(texts[d][i].empty()) << languageCode(language) << " dialog " << d << " text " << i;
            // back() is the caption only because add appends it last.
            EXPECT_EQ(texts[d].back(), english[d].back()) << "load-failure captions read the same everywhere";
        }
    }
}

// Positions 0 and 1 hold OK and Cancel in every dialog vector, so each dialog is compared against
// the main window's own button texts.
TEST(DialogTexts, ButtonsMatchTheMainWindow) {
    for (Language language : kAllLanguages) {
        for (const auto& texts : dialogTexts(language)) {
            EXPECT_EQ(texts[0], uiTexts(language).ok);
            EXPECT_EQ(texts[1], uiTexts(language).cancel);
        }
    }
}

// Each row pairs a captureless lambda, which converts to the function pointer Get, with the
// expected wording in the four languages.
TEST(DialogTexts, ShippedWordingInEachLanguage) {
    using Get = std::string_view (*)(Language);
    const struct {
        Get get;
        std::string_view en, chs, cht, rus;
    } rows[] = {
        {[](Language l) { return singleKeyDialogTexts(l).prompt; }, "Please enter a key", "请输入一个按键",
         "請輸入一個按鍵", "Выберите клавишу"},
        {[](Language l) { return fireKeyDialogTexts(l).countLabel; }, "Times", "次数", "次數", "Количество"},
        {[](Language l) { return fireKeyDialogTexts(l).countExplanation; },
         "Times (value range 0-255,0 indicates fire key to end when the key released)",
         "次数(数值范围0-255，0表示按键放开火力键结束)", "次數(數值範圍0-255，0表示按鍵放開火力鍵結束)",
         "Количество (от 0 до 255, 0 означает, что стрельба продолжается, пока нажата клавиша)"},
        {[](Language l) { return fireKeyDialogTexts(l).heading; }, "Illustration:", "说明:", "說明:", "Внимание:"},
        {[](Language l) { return multimediaDialogTexts(l).entries[0]; }, "Next", "下一首", "下一首", "Следующий"},
        {[](Language l) { return multimediaDialogTexts(l).entries[6]; }, "Vol-", "音量-", "音量-", "Громкость-"},
        {[](Language l) { return windowsFunctionDialogTexts(l).entries[0]; }, "Multimedia Player", "打开多媒体播放器",
         "打開多媒體播放器", "Медиаплеер"},
        {[](Language l) { return windowsFunctionDialogTexts(l).entries[10]; }, "Browser-My Favorites", "浏览器-收藏夹",
         "瀏覽器-我的最愛", "Браузер - Избранное"},
        {[](Language l) { return macroKeyDialogTexts(l).repeatModes[2]; }, "Repeat until the key is released",
         "重复直到该按键松开结束", "重複直到該按鍵鬆開結束", "Повторять пока нажата клавиша"},
        {[](Language l) { return macroKeyDialogTexts(l).prompt; }, "Please select a macro", "请从列表框选择一个宏",
         "請從清單方塊選擇一個巨集", "Выберите макрос"},
        {[](Language l) { return delayDialogTexts(l).rangeHint; }, "(value range 10-10000)", "(数值范围 10-10000)",
         "(數值範圍 10-10000)", "(от  10 до 10000)"},
        {[](Language l) { return skinsDialogTexts(l).colorPrompt; }, "Please click to set the UI text color",
         "请点击设置UI文本颜色", "請點擊設置UI文本顏色",
         "Нажмите, чтобы установить цвет текста пользовательского интерфейса"},
    };
    // Non-English failures stream row.en, so the message names which text differs.
    for (const auto& row : rows) {
        EXPECT_EQ(row.get(Language::English), row.en);
        EXPECT_EQ(row.get(Language::SimplifiedChinese), row.chs) << row.en;
        EXPECT_EQ(row.get(Language::TraditionalChinese), row.cht) << row.en;
        EXPECT_EQ(row.get(Language::Russian), row.rus) << row.en;
    }
}

TEST(DialogTexts, LoadFailureCaptionOfEachDialog) {
    // One language is enough here because EveryTextFilledAndCaptionsShared already requires every
    // language's captions to equal the English ones.
    const Language l = Language::Russian;  // the same in every language
    EXPECT_EQ(singleKeyDialogTexts(l).loadFailureCaption, "Single Key Dialog Load background image failed!!!");
    EXPECT_EQ(windowsFunctionDialogTexts(l).loadFailureCaption, "Windows Dialog Load background image failed!!!");
    EXPECT_EQ(multimediaDialogTexts(l).loadFailureCaption, "Media Dialog Load background image failed!!!");
    EXPECT_EQ(fireKeyDialogTexts(l).loadFailureCaption, "FireKey Dialog Load background image failed!!!");
    EXPECT_EQ(macroKeyDialogTexts(l).loadFailureCaption, "Macro Key Dialog Load background image failed!!!");
    EXPECT_EQ(comboKeyDialogTexts(l).loadFailureCaption, "Combo Dialog Load background image failed!!!");
    EXPECT_EQ(delayDialogTexts(l).loadFailureCaption, "DelayTime Dialog Load background image failed!!!");
    EXPECT_EQ(skinsDialogTexts(l).loadFailureCaption, "Skins Dialog Load background image failed!!!");
}

// Each case traces one input: "a %d and %d" with 7 becomes "a 7 and %d", "%s" is left untouched,
// an empty format stays empty, and -1 is printed with its sign.
TEST(FixedTexts, ErrorCodeFillsOnlyTheFirstPlaceholder) {
    const struct {
        std::string_view format;
        long code;
        std::string expected;
    } cases[] = {
        {kSingleKeyHookFailed, 5, "KeyboardHook_SingleDlgKey Install error code :5\n"},
        {kRecordHookFailed, -1, "JournalRecordHook Install error code :-1\n"},
        {"a %d and %d", 7, "a 7 and %d"},
        {"no code %s", 7, "no code %s"},
        {"", 7, ""},
    };
    // The format is streamed as the failure message, so a failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(formatErrorCode(c.format, c.code), c.expected) << c.format;
}

}  // namespace
}  // namespace qx17
