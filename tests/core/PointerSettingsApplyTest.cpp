/*
 * Tests the level arithmetic of PointerLevels, then PointerSettingsApply against a scripted
 * desktop that can refuse or fail each setting on its own, then DeferredPointerSettings.
 * PointerSettingsApply writes a record's pointer levels with apply and fixed defaults with
 * restoreDefaults. It reads the desktop back into a record with readInto and reports failures and
 * missing settings through a message sink. DeferredPointerSettings builds its backend only on
 * first use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "desktop/pointer/DeferredPointerSettings.h"
#include "desktop/pointer/PointerLevels.h"
#include "desktop/pointer/PointerSettingsApply.h"
#include "settings/SettingsRecord.h"
#include "support/RecordingMessageSink.h"

namespace qx17 {
namespace {

TEST(PointerLevelsTest, LevelsMapToDesktopValuesAndBack) {
    struct Case {
        int level;
        int speed;
        unsigned doubleClickMs;
    };
    // Double-click time is 900 ms less 70 per level above 1, so level 6 is 550 ms and level 11 is
    // 200 ms.
    const Case cases[] = {{1, 1, 900}, {2, 2, 830}, {3, 4, 760}, {6, 10, 550}, {10, 18, 270}, {11, 20, 200}};
    for (const Case& c : cases) {
        EXPECT_EQ(pointerSpeedOfLevel(c.level), c.speed) << c.level;
        EXPECT_EQ(doubleClickMsOfLevel(c.level), c.doubleClickMs) << c.level;
        EXPECT_EQ(levelOfDoubleClickMs(c.doubleClickMs), c.level) << c.level;
    }
    struct Read {
        int speed;
        int level;
    };
    // A speed halves back to a level: 3 reads as 2 and 19 as 10, the same levels as the even
    // speeds just below them.
    for (const Read r : {Read{1, 1}, Read{2, 2}, Read{3, 2}, Read{10, 6}, Read{19, 10}, Read{20, 11}})
        EXPECT_EQ(levelOfPointerSpeed(r.speed), r.level) << r.speed;
    EXPECT_EQ(levelOfDoubleClickMs(500), 6) << "the desktop's default reads as level 6, which applies 550 ms";
    EXPECT_EQ(levelOfDoubleClickMs(1000), static_cast<std::uint8_t>((900u - 1000u) / 70u + 1u))
        << "a time above 900 ms wraps, as stored levels always have";

    // -1 lines is page scroll: the box is ticked and the slider level is 0.
    EXPECT_EQ(wheelLevelsOfLines(-1).pageScroll, 1);
    EXPECT_EQ(wheelLevelsOfLines(-1).lines, 0);
    EXPECT_EQ(wheelLevelsOfLines(3).pageScroll, 0);
    EXPECT_EQ(wheelLevelsOfLines(3).lines, 3);
    EXPECT_EQ(wheelLevelsOfLines(0x105).lines, 5) << "low byte";
    EXPECT_EQ(wheelLinesOfLevels(1, 7), -1) << "page scroll wins over the slider";
    EXPECT_EQ(wheelLinesOfLevels(0, 7), 7);
}

// A desktop whose answers the test chooses per setting.
class ScriptedPointerSettings final : public PointerSettings {
public:
    // A setting in unsupported answers Unsupported; one in failing answers Failed. Both read as
    // nothing, so only supports() tells the two apart.
    std::set<PointerSetting> unsupported;
    std::set<PointerSetting> failing;
    InMemoryPointerSettings values;
    // Holds each write attempt in call order, including the refused and failed ones.
    std::vector<PointerSetting> writes;

    std::string backendName() const override { return "scripted"; }
    bool supports(PointerSetting s) const override { return !unsupported.count(s); }
    std::optional<bool> readPrecision() override { return read(PointerSetting::Precision, values.precision); }
    std::optional<int> readSpeed() override { return read(PointerSetting::Speed, values.speed); }
    std::optional<int> readWheelLines() override { return read(PointerSetting::WheelLines, values.wheelLines); }
    std::optional<unsigned> readDoubleClickMs() override {
        return read(PointerSetting::DoubleClick, values.doubleClickMs);
    }
    PointerWrite writePrecision(bool on) override { return write(PointerSetting::Precision, values.precision, on); }
    PointerWrite writeSpeed(int v) override { return write(PointerSetting::Speed, values.speed, v); }
    PointerWrite writeWheelLines(int v) override { return write(PointerSetting::WheelLines, values.wheelLines, v); }
    PointerWrite writeDoubleClickMs(unsigned v) override {
        return write(PointerSetting::DoubleClick, values.doubleClickMs, v);
    }

private:
    template <typename T>
    std::optional<T> read(PointerSetting s, T value) {
        if (unsupported.count(s) || failing.count(s)) return std::nullopt;
        return value;
    }
    template <typename T, typename V>
    PointerWrite write(PointerSetting s, T& slot, V value) {
        writes.push_back(s);
        // Unsupported is checked before failing, and only a Done write changes the stored value.
        if (unsupported.count(s)) return PointerWrite::Unsupported;
        if (failing.count(s)) return PointerWrite::Failed;
        slot = static_cast<T>(value);
        return PointerWrite::Done;
    }
};

class PointerSettingsApplyTest : public ::testing::Test {
protected:
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Message& m : m_messages.messages) out.push_back(m.text);
        return out;
    }

    ScriptedPointerSettings m_desktop;
    test::RecordingMessageSink m_messages;
    // Declared after m_desktop and m_messages, so both are built before m_apply binds to them.
    PointerSettingsApply m_apply{m_desktop, m_messages};
    SettingsRecord m_record = zeroRecord();
};

TEST_F(PointerSettingsApplyTest, ApplyWritesTheFourValuesInOrder) {
    m_record.pointerPrecision = 1;
    m_record.pointerSpeed = 6;
    m_record.wheelPageScroll = 1;
    m_record.wheelScrollLines = 4;
    m_record.doubleClickSpeed = 6;
    m_apply.apply(m_record);
    // Level 6 maps to speed 10 and to 550 ms, and no message comes when each write is Done.
    EXPECT_EQ(m_desktop.writes, (std::vector{PointerSetting::Precision, PointerSetting::Speed,
                                             PointerSetting::WheelLines, PointerSetting::DoubleClick}));
    EXPECT_TRUE(m_desktop.values.precision);
    EXPECT_EQ(m_desktop.values.speed, 10);
    EXPECT_EQ(m_desktop.values.wheelLines, -1) << "page scroll sends -1 whatever the slider shows";
    EXPECT_EQ(m_desktop.values.doubleClickMs, 550u);
    EXPECT_TRUE(m_messages.messages.empty());

    // Levels from a damaged settings file never leave the sliders' range.
    m_record.pointerSpeed = 200;
    m_record.wheelPageScroll = 0;
    m_record.wheelScrollLines = 0;
    m_record.doubleClickSpeed = 0;
    m_apply.apply(m_record);
    EXPECT_EQ(m_desktop.values.speed, 20);
    EXPECT_EQ(m_desktop.values.wheelLines, 1);
    EXPECT_EQ(m_desktop.values.doubleClickMs, 900u);
}

TEST_F(PointerSettingsApplyTest, AFailedWriteSaysSoEveryTimeAndTheRestStillRuns) {
    m_desktop.failing = {PointerSetting::Precision, PointerSetting::DoubleClick};
    m_record.pointerSpeed = 11;
    m_record.wheelScrollLines = 5;
    m_record.doubleClickSpeed = 1;
    m_apply.apply(m_record);
    m_apply.restoreDefaults();
    // Each failed write gives its own fixed text as a Warning on every run, while the speed and
    // wheel writes between them still go through.
    EXPECT_EQ(texts(), (std::vector<std::string>{"SETMOUSE failed.", "SPI_SETDOUBLECLICKTIME failed.",
                                                 "SETMOUSE failed.", "SPI_SETDOUBLECLICKTIME failed."}));
    EXPECT_EQ(m_messages.messages[0].caption, "Warning");
    EXPECT_EQ(m_desktop.values.speed, 10) << "Default ran after Apply";
    // restoreDefaults writes speed 10 and 3 wheel lines.
    EXPECT_EQ(m_desktop.values.wheelLines, 3);
}

TEST_F(PointerSettingsApplyTest, ASettingTheDesktopLacksIsSaidOncePerRun) {
    m_desktop.unsupported = {PointerSetting::WheelLines};
    m_record.pointerSpeed = 3;
    m_apply.apply(m_record);
    m_apply.apply(m_record);
    m_apply.restoreDefaults();
    // Two applies and a restoreDefaults give a single Info message for the missing wheel setting.
    EXPECT_EQ(texts(),
              std::vector<std::string>{
                  "This desktop has no setting for wheel scroll lines; the other pointer settings were applied."});
    EXPECT_EQ(m_messages.messages[0].caption, "Info");
    EXPECT_EQ(m_desktop.values.doubleClickMs, 500u) << "the other settings were written";

    ScriptedPointerSettings two;
    two.unsupported = {PointerSetting::Precision, PointerSetting::Speed, PointerSetting::DoubleClick};
    test::RecordingMessageSink messages;
    // A separate PointerSettingsApply reports on its own first apply, in one message naming all
    // three missing settings.
    PointerSettingsApply(two, messages).apply(m_record);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "This desktop has no setting for pointer precision, pointer speed and double-click time; the other "
              "pointer settings were applied.");
}

TEST_F(PointerSettingsApplyTest, FirstReadTakesTheDesktopValuesIntoTheRecord) {
    struct Case {
        bool precision;
        int speed;
        int lines;
        unsigned ms;
        std::uint8_t expPrecision, expSpeed, expPage, expLines, expDouble;
    };
    // Each row reads into the same record and overwrites all five fields. In the first row speed
    // 10 becomes level 6, 3 lines stay 3 with page scroll off, and 500 ms becomes level 6.
    const Case cases[] = {
        {true, 10, 3, 500, 1, 6, 0, 3, 6},
        {false, 1, -1, 900, 0, 1, 1, 0, 1},      // page scroll: the box ticked, the slider empty
        {false, 20, 30, 100, 0, 11, 0, 11, 11},  // beyond the sliders: their nearest end
        {false, 2, 0, 2000, 0, 2, 0, 1, 1},
    };
    // Readings past the sliders are held to their ends. 2000 ms reads as level 1, unlike the
    // wrapping levelOfDoubleClickMs(1000) above, and 0 lines reads as 1.
    for (const Case& c : cases) {
        m_desktop.values.precision = c.precision;
        m_desktop.values.speed = c.speed;
        m_desktop.values.wheelLines = c.lines;
        m_desktop.values.doubleClickMs = c.ms;
        m_apply.readInto(m_record);
        EXPECT_EQ(m_record.pointerPrecision, c.expPrecision) << c.speed;
        EXPECT_EQ(m_record.pointerSpeed, c.expSpeed) << c.speed;
        EXPECT_EQ(m_record.wheelPageScroll, c.expPage) << c.lines;
        EXPECT_EQ(m_record.wheelScrollLines, c.expLines) << c.lines;
        EXPECT_EQ(m_record.doubleClickSpeed, c.expDouble) << c.ms;
    }
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(PointerSettingsApplyTest, AFailedReadKeepsTheStoredLevelAndAMissingSettingIsSilent) {
    m_record.pointerSpeed = 4;
    m_record.wheelScrollLines = 7;
    m_record.doubleClickSpeed = 9;
    m_desktop.failing = {PointerSetting::Speed, PointerSetting::WheelLines, PointerSetting::DoubleClick};
    m_apply.readInto(m_record);
    // Each failed read gives its own fixed text and leaves the stored level in place.
    EXPECT_EQ(texts(), (std::vector<std::string>{"GETMOUSESPEED failed.", "GETWHEELSCROLLLINES failed.",
                                                 "GetDoubleClickTime failed."}));
    EXPECT_EQ(m_record.pointerSpeed, 4);
    EXPECT_EQ(m_record.wheelScrollLines, 7);
    EXPECT_EQ(m_record.doubleClickSpeed, 9);

    m_messages.messages.clear();
    m_desktop.failing.clear();
    m_desktop.unsupported = {PointerSetting::Speed, PointerSetting::WheelLines, PointerSetting::DoubleClick};
    // Unsupported settings are skipped without a message, and the record keeps its levels.
    m_apply.readInto(m_record);
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(m_record.pointerSpeed, 4);

    m_desktop.unsupported.clear();
    m_desktop.values.doubleClickMs = 0;  // the desktop's way of saying it failed
    // A 0 ms reading is reported as a failed read, and the stored level 9 is kept.
    m_apply.readInto(m_record);
    EXPECT_EQ(texts(), std::vector<std::string>{"GetDoubleClickTime failed."});
    EXPECT_EQ(m_record.doubleClickSpeed, 9);
}

// The desktop is looked at when the settings are first used, not at start,
// and only once; a desktop that gives no backend leaves them in memory.
TEST(DeferredPointerSettingsTest, ChoosesTheBackendOnFirstUseOnly) {
    int made = 0;
    // Counts how often the factory runs; it returns an in-memory desktop holding speed 14.
    DeferredPointerSettings deferred([&made] {
        ++made;
        auto memory = std::make_unique<InMemoryPointerSettings>();
        memory->speed = 14;
        return memory;
    });
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(deferred.chosen());
    // The first read builds the backend; the write and the second read reuse it, so the factory
    // ran once.
    EXPECT_EQ(deferred.readSpeed(), 14);
    EXPECT_EQ(deferred.writeSpeed(3), PointerWrite::Done);
    EXPECT_EQ(deferred.readSpeed(), 3);
    EXPECT_EQ(made, 1);

    // A factory that returns null leaves an in-memory backend named memory, which keeps what was
    // written.
    DeferredPointerSettings none([] { return std::unique_ptr<PointerSettings>(); });
    EXPECT_EQ(none.backendName(), "memory");
    EXPECT_EQ(none.writeDoubleClickMs(700), PointerWrite::Done);
    EXPECT_EQ(none.readDoubleClickMs(), 700u);
}

}  // namespace
}  // namespace qx17
