/*
 * Drives PerformanceControls, which edits a SettingsRecord given by reference, so each click is
 * checked both through the controls' answer and in the record's fields. The tests cover the
 * report-rate row and the DPI step columns, whose count follows the sensor type. They also cover
 * the stage ticks that keep one stage on and the colour swatches, which go through a scripted
 * chooser.
 */
#include "ui/PerformanceControls.h"

#include "support/ScriptedColourChooser.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

SettingsRecord stagesRecord() {
    SettingsRecord record = zeroRecord();
    record.reportRateCode = 1;
    record.dpiLevel = {1, 3, 5, 7};
    record.dpiStageEnabled = {1, 1, 0, 0};
    // Three bytes per stage in red, green, blue order: stage 1 is 255,0,0, stage 2 is 0,255,0,
    // stage 3 is 0,0,255 and stage 4 is 9,9,9.
    record.dpiStageColor = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    return record;
}

TEST(PerformanceControls, ReportRateStoresTheCodeAndReportsThePositionToDarken) {
    SettingsRecord record = stagesRecord();
    PerformanceControls controls(record);
    // Code 1 lights position 3. Position 0 stores code 8 and position 2 stores code 2, and each
    // click answers with the position that was lit before. Clicking the lit position, or position
    // 4, answers nothing.
    EXPECT_EQ(controls.litRatePosition(), 3);
    EXPECT_EQ(controls.clickReportRate(3), std::nullopt) << "the lit position changes nothing";
    EXPECT_EQ(controls.clickReportRate(0), 3);
    EXPECT_EQ(record.reportRateCode, 8);
    EXPECT_EQ(controls.clickReportRate(2), 0);
    EXPECT_EQ(record.reportRateCode, 2);
    EXPECT_EQ(controls.clickReportRate(4), std::nullopt);

    // A code the table does not know lights 1000 Hz; choosing 1000 Hz then stores 1.
    record.reportRateCode = 0;
    EXPECT_EQ(controls.litRatePosition(), 3);
    // Clicking the lit position answers 3 here, because the stored code 0 differs from the 1 that
    // position stands for.
    EXPECT_EQ(controls.clickReportRate(3), 3);
    EXPECT_EQ(record.reportRateCode, 1);
}

TEST(PerformanceControls, StepsThatReactFollowTheSensorType) {
    struct Case {
        int sensorType, steps, highestClickable;
    };
    // Sensor type 5 shows twelve steps but only eight react, so step 9 is refused.
    for (const Case c : {Case{0, 12, 12}, Case{1, 12, 12}, Case{2, 8, 8}, Case{3, 8, 8}, Case{5, 12, 8}}) {
        SettingsRecord record = stagesRecord();
        PerformanceControls controls(record, c.sensorType);
        EXPECT_EQ(controls.stepCount(), c.steps) << c.sensorType;
        EXPECT_TRUE(controls.clickStep(0, c.highestClickable)) << c.sensorType;
        // Steps are 1-based: clicking step n stores level n - 1, and refused clicks leave that
        // level alone.
        EXPECT_EQ(record.dpiLevel[0], c.highestClickable - 1);
        EXPECT_FALSE(controls.clickStep(0, c.highestClickable + 1)) << c.sensorType;
        EXPECT_FALSE(controls.clickStep(0, 0));
        EXPECT_FALSE(controls.clickStep(4, 1));
        EXPECT_EQ(record.dpiLevel[0], c.highestClickable - 1);
    }
}

TEST(PerformanceControls, ALevelSetOnAStageThatIsOffShowsWhenItIsTickedAgain) {
    SettingsRecord record = stagesRecord();
    PerformanceControls controls(record, 1);
    // A stage that is on lights its level plus one: stage 1 holds level 1 and lights 2.
    EXPECT_EQ(controls.litSteps(0), 2);
    EXPECT_EQ(controls.litSteps(2), 0) << "a stage that is off is dark";
    EXPECT_TRUE(controls.clickStep(2, 10));
    EXPECT_EQ(record.dpiLevel[2], 9);
    EXPECT_EQ(controls.litSteps(2), 0);
    EXPECT_EQ(controls.clickTick(2), TickResult::SwitchedOn);
    EXPECT_EQ(controls.litSteps(2), 10);

    // A stored level beyond the scale (another sensor's file) lights the column, no more.
    record.dpiLevel[0] = 200;
    EXPECT_EQ(controls.litSteps(0), 12);
    controls.setSensorType(2);
    // The cap follows setSensorType at once: the same level lights 8 once the scale has eight
    // steps.
    EXPECT_EQ(controls.litSteps(0), 8);
}

TEST(PerformanceControls, TheLastStageThatIsOnStaysOn) {
    SettingsRecord record = stagesRecord();
    PerformanceControls controls(record);
    EXPECT_EQ(controls.clickTick(0), TickResult::SwitchedOff);
    EXPECT_EQ(record.dpiStageEnabled, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    // Stage 2 is now the only stage on, so its tick is refused and the record stays as it was.
    EXPECT_EQ(controls.clickTick(1), TickResult::Refused);
    EXPECT_EQ(record.dpiStageEnabled[1], 1);
    EXPECT_EQ(controls.clickTick(3), TickResult::SwitchedOn);
    EXPECT_EQ(controls.clickTick(1), TickResult::SwitchedOff);
    EXPECT_EQ(record.dpiStageEnabled, (std::array<std::uint8_t, 4>{0, 0, 0, 1}));
}

TEST(PerformanceControls, SwatchOpensTheChooserOnlyForAStageThatIsOn) {
    SettingsRecord record = stagesRecord();
    PerformanceControls controls(record);
    test::ScriptedColourChooser chooser;
    EXPECT_FALSE(controls.clickSwatch(1, chooser)) << "cancelled";
    // The chooser opened on the stage's stored colour; with no answer set it cancels, and the
    // colour stays.
    EXPECT_EQ(chooser.openedWith, (std::vector<Rgb>{Rgb{0, 255, 0}}));
    EXPECT_EQ(controls.stageColour(1), (Rgb{0, 255, 0}));

    chooser.answer = Rgb{10, 20, 30};
    EXPECT_FALSE(controls.clickSwatch(2, chooser)) << "stage 3 is off";
    EXPECT_EQ(chooser.openedWith.size(), 1u);
    EXPECT_TRUE(controls.clickSwatch(1, chooser));
    EXPECT_EQ(controls.stageColour(1), (Rgb{10, 20, 30}));
    // Stage 2, index 1, owns bytes 3 to 5.
    EXPECT_EQ(record.dpiStageColor[3], 10);
    EXPECT_EQ(record.dpiStageColor[5], 30);
    EXPECT_EQ(record.dpiStageColor[0], 255) << "other stages keep their colours";
}

}  // namespace
}  // namespace qx17
