/*
 * Tests the DPI scale chosen for each sensor type. Types 1, 2 and 3 have their own scales with 12,
 * 8 and 8 steps. Every other value tested, including 0, 255 and -1, gets a 12-step default from
 * 250 to 4000 that is marked not sensor specific. Levels outside a scale give empty labels. For
 * the types tested other than 0 to 3, the notice label is always empty even where the page label
 * is not. Only types 0 and 1 make all twelve steps clickable.
 */
#include "ui/DpiScale.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

// Each row gives a sensor type, its step count, the first and last labels, and whether the scale
// is its own.
TEST(DpiScale, ScaleOfEachSensorType) {
    const struct {
        int sensorType;
        int steps;
        std::string_view bottom, top;
        bool sensorSpecific;
    } cases[] = {
        {1, 12, "500", "7000", true},   {2, 8, "250", "2500", true},   {3, 8, "400", "3200", true},
        {0, 12, "250", "4000", false},  {4, 12, "250", "4000", false}, {255, 12, "250", "4000", false},
        {-1, 12, "250", "4000", false},
    };
    for (const auto& c : cases) {
        const DpiScale& scale = dpiScaleFor(c.sensorType);
        ASSERT_EQ(scale.stepCount(), c.steps) << "sensor " << c.sensorType;
        EXPECT_EQ(scale.labels.front(), c.bottom) << "sensor " << c.sensorType;
        EXPECT_EQ(scale.labels.back(), c.top) << "sensor " << c.sensorType;
        EXPECT_EQ(scale.sensorSpecific, c.sensorSpecific) << "sensor " << c.sensorType;
    }
}

// For type 2, the top step is level 7 and levels 8 and 11 are already past it; for type 1, level
// 11 is the top and 12 is past it.
TEST(DpiScale, LabelsInsideAndOutsideTheScale) {
    const struct {
        int sensorType, level;
        std::string_view label, noticeLabel;
    } cases[] = {
        {1, 3, "1750", "1750"},
        {1, 11, "7000", "7000"},
        {1, 12, "", ""},
        {2, 6, "2000", "2000"},
        {2, 7, "2500", "2500"},
        {2, 8, "", ""},
        {2, 11, "", ""},
        {3, 0, "400", "400"},
        {3, 8, "", ""},
        {0, 6, "1750", "1750"},
        {0, 11, "4000", "4000"},
        {0, -1, "", ""},
        // Types the mouse never reports keep the default scale on the page,
        // but their notices carry no label.
        {5, 6, "1750", ""},
        {5, 11, "4000", ""},
        {-1, 0, "250", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dpiLabel(c.sensorType, c.level), c.label) << c.sensorType << "/" << c.level;
        EXPECT_EQ(dpiNoticeLabel(c.sensorType, c.level), c.noticeLabel) << c.sensorType << "/" << c.level;
    }
}

TEST(DpiScale, UpperStepsReactOnlyForSensorTypesZeroAndOne) {
    // The other three calls show that types 2, 3 and 5 make only eight steps clickable.
    EXPECT_EQ(clickableDpiSteps(0), 12);
    EXPECT_EQ(clickableDpiSteps(1), 12);
    EXPECT_EQ(clickableDpiSteps(2), 8);
    EXPECT_EQ(clickableDpiSteps(3), 8);
    EXPECT_EQ(clickableDpiSteps(5), 8);  // shows twelve steps, the top four ignore clicks
}

}  // namespace
}  // namespace qx17
