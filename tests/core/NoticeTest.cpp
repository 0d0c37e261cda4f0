/*
 * Checks how noticeBalloon turns a device notice, a code and a value, into an optional balloon of
 * text, title and a number. It uses a language's UiTexts, the record's four DPI levels and a
 * sensor type. The first test walks every handled code in English with valid and invalid values.
 * The second shows how the sensor type picks the DPI label, and the third runs the same notices
 * through all four language tables.
 */
#include "device/Notice.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

// Starts from zeroRecord, so only the four DPI levels differ between tests.
SettingsRecord recordWithLevels(std::array<std::uint8_t, 4> levels) {
    SettingsRecord record = zeroRecord();
    record.dpiLevel = levels;
    return record;
}

TEST(Notice, EnglishBalloonsOfEveryCode) {
    const UiTexts& en = uiTexts(Language::English);
    // With sensor type 0, stage 1 holds level 0 and reads as 250, and stage 4 holds level 11 and
    // reads as 4000.
    const SettingsRecord record = recordWithLevels({0, 3, 7, 11});
    const struct {
        DeviceNotice notice;
        std::optional<Balloon> expected;
    } cases[] = {
        {{5, 1}, Balloon{"Switch report rate into 1000HZ", "Info", 5000}},
        {{5, 8}, Balloon{"Switch report rate into 125HZ", "Info", 5000}},
        {{5, 3}, std::nullopt},
        {{7, 1}, Balloon{"Switch DPI into the first stage 250", "Info", 5000}},
        {{7, 4}, Balloon{"Switch DPI into the fourth stage 4000", "Info", 5000}},
        {{7, 0}, std::nullopt},
        {{7, 5}, std::nullopt},
        {{8, 1}, Balloon{"Switch to key matrix 1", "Info", 5000}},
        {{8, 2}, Balloon{"Switch to key matrix 2", "Info", 5000}},
        {{8, 3}, std::nullopt},
        {{9, 12}, Balloon{"Switch to macro key12", "Info", 5000}},
        {{9, 255}, Balloon{"Switch to macro key255", "Info", 5000}},
        {{9, 0}, std::nullopt},
        {{14, 0}, Balloon{"The system detect the gaming mouse.", "Info", 100}},
        {{15, 0}, Balloon{"The system did not detect the gaming mouse!", "Warning", 100}},
        {{6, 1}, std::nullopt},
        {{0, 0}, std::nullopt},
    };
    // Streaming the code and value names the failing case, since the case table carries no labels
    // of its own.
    for (const auto& c : cases)
        EXPECT_EQ(noticeBalloon(c.notice, en, record, 0), c.expected) << c.notice.code << "/" << c.notice.value;
}

TEST(Notice, DpiLabelFollowsTheSensorScale) {
    const UiTexts& en = uiTexts(Language::English);
    const SettingsRecord record = recordWithLevels({2, 7, 9, 0});
    const struct {
        int sensorType;
        int stage;
        const char* label;
    } cases[] = {
        {0, 1, "750"},  {0, 3, "3000"}, {1, 1, "1500"}, {1, 3, "5000"},
        {2, 2, "2500"}, {2, 3, ""},                                    // level 9 lies beyond the eight-step scale
        {3, 2, "3200"}, {3, 1, "1200"}, {4, 1, ""},     {255, 2, ""},  // sensor types the mouse does not report
    };
    for (const auto& c : cases) {
        // The stage is 1-based: stage 3 reads dpiLevel[2]. The text is the stage prefix at index
        // stage - 1 followed by the label, and a balloon still comes back when that label is
        // empty.
        const auto balloon = noticeBalloon({7, c.stage}, en, record, c.sensorType);
        ASSERT_TRUE(balloon.has_value());
        EXPECT_EQ(balloon->text, std::string(en.switchDpiStage[static_cast<std::size_t>(c.stage - 1)]) + c.label)
            << "sensor " << c.sensorType << " stage " << c.stage;
    }
}

TEST(Notice, EveryLanguageUsesItsOwnTexts) {
    const SettingsRecord record = recordWithLevels({1, 1, 1, 1});
    for (Language language :
         {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese, Language::Russian}) {
        const UiTexts& t = uiTexts(language);
        // All levels are 1, so with sensor type 3 the DPI label is 800; report rate value 4 picks
        // the third report-rate text and key matrix 2 the second.
        EXPECT_EQ(noticeBalloon({5, 4}, t, record, 3)->text, t.switchReportRate[2]);
        EXPECT_EQ(noticeBalloon({7, 2}, t, record, 3)->text, std::string(t.switchDpiStage[1]) + "800");
        EXPECT_EQ(noticeBalloon({8, 2}, t, record, 3)->text, t.switchKeyMatrix[1]);
        EXPECT_EQ(noticeBalloon({9, 3}, t, record, 3)->text, std::string(t.switchMacroKey) + "3");
        EXPECT_EQ(noticeBalloon({14, 0}, t, record, 3)->text, t.mouseDetected);
        EXPECT_EQ(noticeBalloon({15, 0}, t, record, 3)->text, t.mouseNotDetected);
        // The title stays the English word whatever the language.
        EXPECT_EQ(noticeBalloon({15, 0}, t, record, 3)->title, "Warning");
        EXPECT_FALSE(noticeBalloon({8, 3}, t, record, 3).has_value());
    }
    // The tables really differ, so the loop above saw four languages.
    EXPECT_NE(uiTexts(Language::Russian).switchMacroKey, uiTexts(Language::English).switchMacroKey);
    // The Russian macro text is the table's prefix with the number appended directly, so the
    // prefix's own spacing shows in the result.
    EXPECT_EQ(noticeBalloon({9, 7}, uiTexts(Language::Russian), record, 0)->text, "Макрос  7");
}

}  // namespace
}  // namespace qx17
