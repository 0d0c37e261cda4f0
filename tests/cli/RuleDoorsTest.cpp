// One table of edits that break a rule, each tried through every door that
// can say it: the window's models, `set` and `import`. Each door must refuse
// it and give the rule's message; import names the field by its JSON path.

#include <gtest/gtest.h>

#include <functional>

#include "buttons/ButtonPage.h"
#include "cli/ExportDocument.h"
#include "cli/SetFields.h"
#include "edit/EditRules.h"
#include "settings/FactorySettings.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedAssignmentDialogs.h"
#include "ui/PerformanceControls.h"
#include "ui/UiTexts.h"

namespace qx17 {
namespace {

// The value stands for Shift both as the entry chosen in the function list and as the function
// kind stored in the record.
constexpr int kShift = 14;

// The window's models over one record, "Mode A" shown.
struct Window {
    // The record is held by reference and must outlive the Window. The page and the performance
    // models are members declared after labels, dialogs and messages, and they are built from
    // them, so that order must be kept.
    explicit Window(SettingsRecord& r) : record(r) {}
    SettingsRecord& record;
    Labels labels;
    test::ScriptedAssignmentDialogs dialogs;
    test::RecordingMessageSink messages;
    ButtonPage page{record, labels, uiTexts(Language::English), dialogs, messages};
    PerformanceControls performance{record, 0};

    // `button` is 1-based, and clickBox takes it 0-based. The entry is chosen only if the click or
    // the list opening yields something; otherwise nothing is chosen and the record stays as it
    // was.
    void choose(int button, int entry) {
        if (page.clickBox(button - 1).any() || page.openList()) page.chooseFunction(entry);
    }
};

// Each case breaks one rule. An empty setLine or a null window skips that door, and a null start
// means the factory record. Set lines count buttons and stages from 1, while the `broken` lambdas
// index from 0: button.A.3 is functionKind[2].
struct RuleCase {
    const char* what;
    std::function<void(SettingsRecord&)> start;   // the record before the edit
    std::vector<std::string> setLine;             // empty: set has no words for it
    std::function<void(Window&)> window;          // empty: the window cannot make it
    bool windowSpeaks;                            // false: the page refuses without a message
    std::function<void(SettingsRecord&)> broken;  // what a document carries instead
    std::string field;
    std::string message;
};

void onlyLeftClickOnModeBButton3(SettingsRecord& r) {
    // Every Mode B button gets kind 15 and button 3 gets 0, so Mode B's only kind-0 entry, its
    // left click by the function's name, sits on button 3.
    r.keyConfig2.functionKind.fill(15);
    r.keyConfig2.functionKind[2] = 0;
}

std::vector<RuleCase> ruleCases() {
    const std::string leftKey = "Left key must be selected!";
    return {
        {"Shift on the only left click of the other mode",
         onlyLeftClickOnModeBButton3,
         {"button.A.3=shift"},
         [](Window& w) { w.choose(3, kShift); },
         true,
         [](SettingsRecord& r) { r.keyConfig1.functionKind[2] = r.keyConfig2.functionKind[2] = kShift; },
         "keyConfig2/functionKind",
         leftKey},
        {"the only left click given away",
         nullptr,
         {"button.A.1=right-click"},
         [](Window& w) { w.choose(1, 1); },
         true,
         [](SettingsRecord& r) { r.keyConfig1.functionKind[0] = 1; },
         "keyConfig1/functionKind",
         leftKey},
        {"a second Shift",
         [](SettingsRecord& r) { r.keyConfig1.functionKind[2] = r.keyConfig2.functionKind[2] = kShift; },
         {"button.A.5=shift"},
         [](Window& w) { w.choose(5, kShift); },
         true,
         [](SettingsRecord& r) { r.keyConfig1.functionKind[4] = kShift; },
         "keyConfig1/functionKind/4",
         shiftTakenMessage(1, 2)},
        {"fire speed 0",
         nullptr,
         {"button.A.4=fire:A:0"},
         [](Window& w) {
             // This scripts the fire-key dialog's answer, which is given when list entry 10 is
             // chosen on button 4.
             w.dialogs.fireKey = FireKeyChoice{0, "A", 0, 1};
             w.choose(4, 10);
         },
         true,
         [](SettingsRecord& r) {
             r.keyConfig1.functionKind[3] = 10;
             r.keyConfig1.fireKeySpeed[3] = 0;
         },
         "keyConfig1/fireKeySpeed/3",
         kFireSpeedMessage},
        {"macro 200",
         nullptr,
         {},
         [](Window& w) {
             // This scripts the macro dialog's answer, with macro number 200, for list entry 13 on
             // button 4.
             w.dialogs.macroKey = MacroKeyChoice{200, "Jump", 1};
             w.choose(4, 13);
         },
         true,
         [](SettingsRecord& r) {
             r.keyConfig1.functionKind[3] = 13;
             r.keyConfig1.macroNumber[3] = 200;
         },
         "keyConfig1/macroNumber/3",
         kMacroNumberMessage},
        {"function kind 99",
         nullptr,
         {},
         nullptr,
         false,
         [](SettingsRecord& r) { r.keyConfig2.functionKind[6] = 99; },
         "keyConfig2/functionKind/6",
         kFunctionKindMessage},
        {"report-rate code 3",
         nullptr,
         {},
         nullptr,
         false,
         [](SettingsRecord& r) { r.reportRateCode = 3; },
         "reportRateCode",
         kReportRateMessage},
        {"the last DPI stage switched off (field name in capitals)",
         [](SettingsRecord& r) {
             // With only stage 1 on, clicking its tick would switch off the last stage. The window
             // refuses this without a message.
             r.dpiStageEnabled = {1, 0, 0, 0};
         },
         {"dpi.1.ENABLED=off"},
         [](Window& w) { w.performance.clickTick(0); },
         false,
         [](SettingsRecord& r) { r.dpiStageEnabled[0] = 0; },
         "dpiStageEnabled",
         kOneStageOnMessage},
        {"all stages off at once",
         nullptr,
         {"dpi.1.enabled=off", "dpi.2.Enabled=off", "dpi.3.enabled=no", "dpi.4.enabled=0"},
         nullptr,
         false,
         [](SettingsRecord& r) {
             // Set uses "Enabled", "ENABLED", "no" and "0" in these lines, so field names are
             // matched without regard to case and several words mean off.
             r.dpiStageEnabled = {0, 0, 0, 0};
         },
         "dpiStageEnabled",
         kOneStageOnMessage},
        {"DPI level 13",
         nullptr,
         {"dpi.2.level=13"},
         [](Window& w) { w.performance.clickStep(1, 13); },
         false,
         [](SettingsRecord& r) { r.dpiLevel[1] = 12; },
         "dpiLevel/1",
         dpiLevelMessage(12)},
    };
}

TEST(RuleDoors, EveryDoorRefusesTheSameEditWithTheSameMessage) {
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.what);
        SettingsRecord start = factoryRecord();
        if (c.start) c.start(start);
        // The starting record must keep every rule, so any refusal comes from the edit and not
        // from the start.
        ASSERT_TRUE(checkRecord(start, std::nullopt).empty()) << "the starting record keeps every rule";

        if (c.window) {
            // The window works on a copy, so that any change it makes shows up against `start`.
            SettingsRecord record = start;
            Window window(record);
            c.window(window);
            EXPECT_EQ(record, start) << "the window changed the record";
            if (c.windowSpeaks) {
                ASSERT_EQ(window.messages.messages.size(), 1u);
                EXPECT_EQ(window.messages.messages[0].text, c.message);
                EXPECT_EQ(window.messages.messages[0].caption, "Warning");
            } else {
                EXPECT_TRUE(window.messages.messages.empty());
            }
        }

        if (!c.setLine.empty()) {
            cli::SetTarget target{start, {}};
            // Set must give exactly one refusal, and it must end with ": " and the rule's message.
            const std::vector<std::string> refusals = cli::applyAssignments(c.setLine, {}, target);
            ASSERT_EQ(refusals.size(), 1u);
            const std::string& refusal = refusals[0];
            EXPECT_TRUE(refusal.ends_with(": " + c.message)) << refusal;
        }

        cli::Configuration configuration;
        configuration.record = start;
        c.broken(configuration.record);
        // The broken record is exported and imported again, so import's checks see the value as a
        // document would carry it. The import must fail.
        const cli::ParsedDocument parsed = cli::fromDocument(cli::toDocument(configuration));
        EXPECT_FALSE(parsed.configuration);
        bool named = false;
        for (const cli::DocumentError& error : parsed.errors)
            named |= error.path == "/record/" + c.field && error.message == c.message;
        EXPECT_TRUE(named) << "import does not say " << c.field << ": " << c.message;
    }
}

// Where the window and set used to part: a Shift set from Mode A on the
// button that holds Mode B's only left click (refused above) and a fire speed
// below 5 (the window raised it; now both refuse). A level that fits the
// widest scale but not the sensor's is refused once the sensor is known.
TEST(RuleDoors, SetHoldsLevelsToTheSensorsScaleWhenItKnowsTheSensor) {
    // With sensor type 2 the scale has eight levels: level 12 is refused with the message for 8,
    // and level 8 is accepted and stored 0-based as 7.
    cli::SetTarget target{factoryRecord(), {}};
    cli::SetContext eightSteps;
    eightSteps.sensorType = 2;
    EXPECT_EQ(cli::applyAssignments({"dpi.1.level=12"}, eightSteps, target),
              std::vector<std::string>{"dpi.1.level=12: " + dpiLevelMessage(8)});
    EXPECT_TRUE(cli::applyAssignments({"dpi.1.level=8"}, eightSteps, target).empty());
    EXPECT_EQ(target.record.dpiLevel[0], 7);

    SettingsRecord record = factoryRecord();
    // The window model given sensor type 2 follows the same scale: step 12 is refused, and step 8
    // stores 7.
    PerformanceControls window(record, 2);
    EXPECT_FALSE(window.clickStep(0, 12));
    EXPECT_TRUE(window.clickStep(0, 8));
    EXPECT_EQ(record.dpiLevel[0], 7);
}

}  // namespace
}  // namespace qx17
