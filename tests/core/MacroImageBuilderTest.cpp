/*
 * Checks how MacroImageBuilder turns a macro's text lines into a 128-byte slot image, and how
 * rebuildAll fills the slots of a SettingsRecord from a record.ini. Unit tests cover single
 * entries from encodeEntry, whole images from buildImage, the two-byte loop-count header, entries
 * cut off at the end of the slot, and the slot accessors. The fixture tests write a record.ini and
 * run rebuildAll on a record filled with 0x5A. They then check each slot, the bytes outside the
 * macro area, and the report's lists of overflows, clamped delays and macros without a slot. A
 * golden test compares all twelve slots with hex dumps from the data directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "macros/MacroImageBuilder.h"
#include "support/RecordIni.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

using test::macroSection;
using test::writeTextFile;
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// The slot as 128 bytes: the given head, zeros after it.
Bytes slotOf(Bytes head) {
    // Pads with zeros up to kMacroImageSize; resize would also cut a longer head down to that
    // size.
    head.resize(kMacroImageSize, 0);
    return head;
}

Bytes slotBytes(const SettingsRecord& record, std::size_t slot) {
    return Bytes(record.macroImage(slot), record.macroImage(slot) + kMacroImageSize);
}

// Returns the whole buffer after buildImage, using lines.size() as the item count; when dropped is
// given, it receives what buildImage returns.
Bytes build(const Lines& lines, std::string_view loopText = "1", std::size_t* dropped = nullptr) {
    std::array<std::uint8_t, kMacroImageSize> image;
    image.fill(0xEE);  // every byte must be written
    const std::size_t left =
        MacroImageBuilder::buildImage(loopText, static_cast<std::int32_t>(lines.size()), lines, MacroImage{image});
    if (dropped) *dropped = left;
    return Bytes(image.begin(), image.end());
}

// A short entry is two bytes: delay/10 in the low seven bits plus 0x80 for a release, then the
// key, so 50 ms gives 0x05 and 15 ms truncates to 0x01. Above 1270 ms an entry takes four bytes:
// the delay modulo 100, the key, the hundreds, then 0x03. For example, 2345 ms gives 45, key, 23,
// 0x03. With 255 hundreds plus 99, the largest delay is 25599 ms.
TEST(MacroImageBuilder, EntryFormsFollowTheDelay) {
    const struct {
        bool release;
        std::uint8_t key;
        std::int32_t delay;
        Bytes expected;
    } cases[] = {
        {false, 0x04, 50, {0x05, 0x04}},
        {true, 0x04, 0, {0x80, 0x04}},
        {false, 0x04, 15, {0x01, 0x04}},
        {false, 0x04, 9, {0x00, 0x04}},
        {false, 0x28, 1270, {0x7F, 0x28}},
        {true, 0x28, 1270, {0xFF, 0x28}},
        {false, 0x04, 1271, {71, 0x04, 12, 0x03}},
        {true, 0x04, 1271, {0x80 | 71, 0x04, 12, 0x03}},
        {false, 0x04, 2345, {45, 0x04, 23, 0x03}},
        {true, 0xF0, 10000, {0x80, 0xF0, 100, 0x03}},
        {false, 0x04, 25599, {99, 0x04, 255, 0x03}},  // the longest delay an entry holds
        {false, 0x04, 25600, {99, 0x04, 255, 0x03}},  // longer ones are held there, never wrapped
        {true, 0x04, 2147483647, {0x80 | 99, 0x04, 255, 0x03}},
        {false, 0x04, -15, {0x00, 0x04}},  // a negative delay never sets the release flag
    };
    for (const auto& c : cases) {
        const MacroEntry entry = MacroImageBuilder::encodeEntry(c.release, c.key, c.delay);
        EXPECT_EQ(Bytes(entry.bytes.begin(), entry.bytes.begin() + entry.size), c.expected) << "delay " << c.delay;
    }
}

// After the loop count, each event line becomes one entry whose delay comes from the delay line
// right after it, or 0 when an event line or the end follows. A leading delay line has no event
// before it and produces nothing. Names the builder does not match, including lower-case "a", get
// key 0x00.
TEST(MacroImageBuilder, LinesBecomeEntriesWithTheDelayOfTheNextLine) {
    const struct {
        const char* what;
        Lines lines;
        Bytes head;
    } cases[] = {
        {"jump", {"A   Dn", "50 ms", "A   Up"}, {0x00, 0x01, 0x05, 0x04, 0x80, 0x04}},
        {"long delay", {"A   Dn", "2345 ms", "A   Up"}, {0x00, 0x01, 0x2D, 0x04, 0x17, 0x03, 0x80, 0x04}},
        {"starts with a release", {"50 ms", "Enter   Up", "50 ms", "Enter   Dn"}, {0x00, 0x01, 0x85, 0x28, 0x00, 0x28}},
        {"event lines in a row", {"A   Dn", "B   Dn", "50 ms"}, {0x00, 0x01, 0x00, 0x04, 0x05, 0x05}},
        {"unknown and lower-case names", {"Volume Up   Dn", "20 ms", "a   Up"}, {0x00, 0x01, 0x02, 0x00, 0x80, 0x00}},
        {"mouse buttons",
         {"L-Button   Dn", "50 ms", "L-Button   Up", "50 ms", "M-Button   Dn"},
         {0x00, 0x01, 0x05, 0xF0, 0x85, 0xF0, 0x00, 0xF2}},
        {"markers removed everywhere", {"Num 0   Dn   Dn", "10 ms"}, {0x00, 0x01, 0x01, 0x62}},
        {"a press marker wins", {"Up   Up   Dn", "10 ms"}, {0x00, 0x01, 0x01, 0x00}},
        {"only delays", {"50 ms", "60 ms"}, {0x00, 0x01}},
    };
    // build starts from 0xEE and the expected slot is zero after the head, so buildImage must zero
    // the unused tail.
    for (const auto& c : cases) EXPECT_EQ(build(c.lines), slotOf(c.head)) << c.what;
}

// A leading number outside 1..65535, or no number at all, gives 1; characters after the leading
// digits are ignored, so "12xy" gives 12.
TEST(MacroImageBuilder, LoopCountTextOutsideOneTo65535GivesOne) {
    const struct {
        const char* text;
        std::uint16_t loop;
    } cases[] = {{"0", 1}, {"70000", 1}, {"abc", 1}, {"", 1}, {"-3", 1}, {"12xy", 12}, {"65535", 65535}, {"258", 258}};
    for (const auto& c : cases) {
        EXPECT_EQ(MacroImageBuilder::loopCountOfText(c.text), c.loop) << c.text;
        // The loop count fills the first two bytes, high byte first: 258 gives 0x01, 0x02.
        const Bytes image = build({"A   Dn"}, c.text);
        EXPECT_EQ(image[0], c.loop >> 8) << c.text;
        EXPECT_EQ(image[1], c.loop & 0xFF) << c.text;
    }
}

// Without lines even the loop count is not written, so loop 5 still gives an all-zero slot.
TEST(MacroImageBuilder, MacroWithoutLinesIsAllZero) { EXPECT_EQ(build({}, "5"), slotOf({})); }

// The two-byte loop count leaves 126 bytes, room for 63 two-byte entries; these 64 keystrokes need
// 64 entries, so one is dropped.
TEST(MacroImageBuilder, EntriesThatDoNotFitAreLeftOutFromTheFirstOne) {
    // A full recording: 64 keystrokes, "50 ms" between them, needs 128 bytes.
    Lines recording;
    for (int i = 0; i < 32; ++i) {
        if (i > 0) recording.push_back("50 ms");
        recording.push_back("A   Dn");
        recording.push_back("50 ms");
        recording.push_back("A   Up");
    }
    std::size_t dropped = 0;
    const Bytes image = build(recording, "1", &dropped);
    EXPECT_EQ(dropped, 1u);
    EXPECT_EQ(image[126], 0x05);  // the 63rd entry, a press, is the last one
    EXPECT_EQ(image[127], 0x04);

    // A long entry that no longer fits is left out, and so is every entry after
    // it, even a short one that would fit.
    Lines mixed;
    // 62 short B entries fill bytes 2 to 125 and leave two bytes free. The A press with 2000 ms
    // needs four, so it and the C release after it are dropped.
    for (int i = 0; i < 62; ++i) {
        mixed.push_back("B   Dn");
        mixed.push_back("10 ms");
    }
    mixed.insert(mixed.end(), {"A   Dn", "2000 ms", "C   Up"});
    const Bytes cut = build(mixed, "1", &dropped);
    EXPECT_EQ(dropped, 2u);
    // Bytes 124 and 125 hold the last B press: 10 ms gives 0x01 and B is key 0x05. The two bytes
    // after it stay zero.
    EXPECT_EQ(cut[124], 0x01);
    EXPECT_EQ(cut[125], 0x05);
    EXPECT_EQ(cut[126], 0x00);
    EXPECT_EQ(cut[127], 0x00);
}

// Uses slots 3 and 11 (the last valid index) and index 12 (just past the slots) on a record filled
// with 0x5A.
TEST(MacroImageBuilder, SlotOperationsStayInsideTheMacroArea) {
    SettingsRecord record = zeroRecord();
    std::fill(record.bytes(), record.bytes() + kSettingsRecordSize, std::uint8_t{0x5A});
    const SettingsRecord before = record;

    MacroImageBuilder::setLoopCount(record, 3, 0x1234);
    EXPECT_EQ(MacroImageBuilder::loopCount(record, 3), 0x1234);
    EXPECT_EQ(record.macroImage(3)[0], 0x12);
    EXPECT_EQ(record.macroImage(3)[1], 0x34);
    MacroImageBuilder::clearSlot(record, 11);
    EXPECT_EQ(slotBytes(record, 11), slotOf({}));

    // Slot numbers past the twelfth change nothing and read as 0.
    SettingsRecord outside = before;
    // Both writes to index 12 must leave the whole record equal to before.
    MacroImageBuilder::setLoopCount(outside, 12, 7);
    MacroImageBuilder::clearSlot(outside, 12);
    EXPECT_EQ(outside, before);
    EXPECT_EQ(MacroImageBuilder::loopCount(outside, 12), 0);
}

// Every record byte starts as 0x5A, so bytes the rebuild leaves alone can be told apart. m_dir
// must be declared before m_store, whose initialiser builds its path from it.
class MacroRebuildTest : public ::testing::Test {
protected:
    void SetUp() override { std::fill(m_record.bytes(), m_record.bytes() + kSettingsRecordSize, std::uint8_t{0x5A}); }
    test::TempDir m_dir;
    MacroStore m_store{m_dir / "record.ini"};
    SettingsRecord m_record = zeroRecord();
};

// Without record.ini, rebuildAll reports fileFound as false and writes nothing.
TEST_F(MacroRebuildTest, WithoutAFileNothingChanges) {
    const SettingsRecord before = m_record;
    const MacroRebuildReport report = MacroImageBuilder::rebuildAll(m_store, m_record);
    EXPECT_FALSE(report.fileFound);
    EXPECT_EQ(m_record, before);
}

// The section holding only MacroLoopTimes still counts as a macro and takes slot 1, so Twice lands
// in slot 2 and slots 3 to 11 keep their bytes.
TEST_F(MacroRebuildTest, SlotKHoldsTheKthMacroAndLaterSlotsAreKept) {
    writeTextFile(m_store.path(), macroSection("Jump", "1", {"A   Dn", "50 ms", "A   Up"}) +
                                      "[LoopOnly]\r\nMacroLoopTimes=9\r\n" +
                                      macroSection("Twice", "2", {"Enter   Dn", "1271 ms", "Enter   Up"}));
    const SettingsRecord before = m_record;
    const MacroRebuildReport report = MacroImageBuilder::rebuildAll(m_store, m_record);

    EXPECT_TRUE(report.complete());
    EXPECT_EQ(report.slotsBuilt, 3u);
    EXPECT_EQ(slotBytes(m_record, 0), slotOf({0x00, 0x01, 0x05, 0x04, 0x80, 0x04}));
    EXPECT_EQ(slotBytes(m_record, 1), slotOf({}));
    // For Twice, 1271 ms takes the four-byte form 71, 0x28, 12, 0x03, followed by the release with
    // no delay.
    EXPECT_EQ(slotBytes(m_record, 2), slotOf({0x00, 0x02, 71, 0x28, 12, 0x03, 0x80, 0x28}));
    for (std::size_t slot = 3; slot < kMacroSlots; ++slot)
        EXPECT_EQ(slotBytes(m_record, slot), slotBytes(before, slot));
    // Nothing outside the macro area moves.
    EXPECT_TRUE(std::equal(before.bytes(), before.bytes() + 384, m_record.bytes()));
    EXPECT_TRUE(std::equal(before.bytes() + 1920, before.bytes() + kSettingsRecordSize, m_record.bytes() + 1920));
}

// Fourteen macros have loop counts 1 to 14. The first twelve fill the slots, so slot 11 gets loop
// count 12, and M12 and M13 are reported as without a slot.
TEST_F(MacroRebuildTest, OnlyTheFirstTwelveMacrosGetSlots) {
    std::string text;
    for (int i = 0; i < 14; ++i) text += macroSection("M" + std::to_string(i), std::to_string(i + 1), {"A   Dn"});
    writeTextFile(m_store.path(), text);
    const SettingsRecord before = m_record;
    const MacroRebuildReport report = MacroImageBuilder::rebuildAll(m_store, m_record);

    EXPECT_EQ(report.slotsBuilt, 12u);
    EXPECT_EQ(report.macrosWithoutSlot, (Lines{"M12", "M13"}));
    EXPECT_EQ(MacroImageBuilder::loopCount(m_record, 11), 12);
    EXPECT_TRUE(std::equal(before.bytes() + 1920, before.bytes() + kSettingsRecordSize, m_record.bytes() + 1920));
}

// Long has 70 presses, each followed by 50 ms. With room for 63 entries, 7 are dropped, and the
// overflow names slot 1, where Long lands after Short.
TEST_F(MacroRebuildTest, ReportsTheMacrosThatDidNotFit) {
    Lines lines;
    for (int i = 0; i < 70; ++i) lines.insert(lines.end(), {"A   Dn", "50 ms"});
    writeTextFile(m_store.path(), macroSection("Short", "1", {"A   Dn"}) + macroSection("Long", "1", lines));
    const MacroRebuildReport report = MacroImageBuilder::rebuildAll(m_store, m_record);
    ASSERT_EQ(report.overflows.size(), 1u);
    EXPECT_EQ(report.overflows[0].slot, 1u);
    EXPECT_EQ(report.overflows[0].name, "Long");
    EXPECT_EQ(report.overflows[0].droppedEntries, 7u);
}

// 25,600 ms used to be stored as 0 ms and a 20-digit delay as 2,047 ms.
TEST_F(MacroRebuildTest, DelaysLongerThanAnEntryHoldsAreClampedAndReported) {
    // Ok keeps 25599 ms as 99, 255. Slow's 25600 ms and its 20-digit delay are both clamped to
    // that value and counted as two clamped delays.
    writeTextFile(m_store.path(),
                  macroSection("Ok", "1", {"A   Dn", "25599 ms", "A   Up"}) +
                      macroSection("Slow", "1", {"A   Dn", "25600 ms", "A   Up", "99999999999999999999 ms"}));
    const MacroRebuildReport report = MacroImageBuilder::rebuildAll(m_store, m_record);
    EXPECT_EQ(slotBytes(m_record, 1), slotOf({0x00, 0x01, 99, 0x04, 255, 0x03, 0x80 | 99, 0x04, 255, 0x03}));
    ASSERT_EQ(report.clampedDelays.size(), 1u);
    EXPECT_EQ(report.clampedDelays[0].name, "Slow");
    EXPECT_EQ(report.clampedDelays[0].count, 2u);
    // A clamped delay alone is enough to make the report incomplete.
    EXPECT_FALSE(report.complete());
}

// A record.ini with the cases that matter side by side, against images
// worked out by hand (tests/data/macros/images.txt, one slot per line).
TEST(MacroImageGolden, RecordIniGivesTheExpectedSlots) {
    // QX17_TEST_DATA_DIR is a string literal that is concatenated with the subdirectory.
    const std::filesystem::path data = QX17_TEST_DATA_DIR "/macros";
    SettingsRecord record = zeroRecord();
    // The record starts all zero, so slots past the seven that are built stay zero in the dump.
    const MacroRebuildReport report = MacroImageBuilder::rebuildAll(MacroStore{data / "record.ini"}, record);
    EXPECT_EQ(report.slotsBuilt, 7u);
    ASSERT_EQ(report.overflows.size(), 1u);
    EXPECT_EQ(report.overflows[0].name, "Full");

    std::istringstream expected(test::readTextFile(data / "images.txt"));
    std::string line;
    // images.txt needs one line for each of the twelve slots; a missing line stops the test.
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
        ASSERT_TRUE(std::getline(expected, line));
        std::string actual;
        for (std::size_t i = 0; i < kMacroImageSize; ++i) {
            char hex[4];
            // Formats each byte as two upper-case hex digits, with a space before every byte but
            // the first; hex holds the space, both digits and the terminator.
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", record.macroImage(slot)[i]);
            actual += hex;
        }
        EXPECT_EQ(actual, line) << "slot " << slot;
    }
}

}  // namespace
}  // namespace qx17
