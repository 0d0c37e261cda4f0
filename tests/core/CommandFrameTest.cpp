/*
 * Checks the device command frames and the scrambler against fixed byte vectors. Each named
 * command builder must produce a given 8-byte frame whose bytes sum to 0xFF modulo 256. chunkCount
 * must round byte counts up, and commandName must map known codes to names and every other code to
 * an empty string. The scrambler tests pair scramble with unscramble, first on fixed vectors and
 * then on thousands of random keys, tables and frames, and also check how makeScrambleKey lays out
 * its eight bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "device/CommandFrame.h"
#include "device/Scrambler.h"

namespace qx17 {
namespace {

using Bytes8 = std::array<std::uint8_t, 8>;

// The last byte of each expected frame brings the sum to 0xFF. For setReportRate(4) it is 0xFA,
// since 0x01 + 0x04 + 0xFA = 0xFF.
TEST(CommandFrame, NamedCommandsBuildTheDocumentedFrames) {
    struct Case {
        CommandFrame frame;
        Bytes8 expected;
    };
    const Case cases[] = {
        {commands::setReportRate(4), {0x01, 0x04, 0, 0, 0, 0, 0, 0xFA}},
        {commands::writeKeyMatrix(2), {0x12, 0x02, 0x40, 0, 0, 0, 0, 0xAB}},
        {commands::writeKeyMatrix(1), {0x12, 0x01, 0x40, 0, 0, 0, 0, 0xAC}},
        {commands::probe(), {0x00, 0xAA, 0xDD, 0x3B, 0x62, 0, 0, 0xDB}},
        {commands::getSensor(), {0x83, 0, 0, 0, 0, 0, 0, 0x7C}},
        {commands::getLightEffect(), {0x8D, 0, 0, 0, 0, 0, 0, 0x72}},
        {commands::writeDpiBlock(1), {0x10, 0x01, 0x18, 0, 0, 0, 0, 0xD6}},
        {commands::writeDpiStages(), {0x11, 0x04, 0x08, 0, 0, 0, 0, 0xE2}},
        {commands::writeMacro(12), {0x13, 0x0C, 0x80, 0, 0, 0, 0, 0x60}},
        {commands::readMacro(3), {0x93, 0x03, 0, 0, 0, 0, 0, 0x69}},
        {commands::setLightParams(0, {2, 250, 3}), {0x07, 0x00, 0x02, 0xFA, 0x03, 0, 0, 0xF9}},
        {commands::setSensor({1, 2, 3, 0x44}), {0x03, 0x01, 0x02, 0x03, 0x44, 0, 0, 0xB2}},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT in the loop, so the streamed command name shows which case
        // failed.
        EXPECT_EQ(c.frame.bytes, c.expected) << commandName(c.frame.code());
        unsigned sum = 0;
        for (auto b : c.frame.bytes) sum += b;
        // Summing into an unsigned keeps the total from wrapping at a byte, so the modulo is taken
        // of the full sum.
        EXPECT_EQ(sum % 256, 0xFFu);
    }
}

// The expected counts match 32-byte chunks rounded up: 33 bytes need 2 chunks, 255 need 8, and 0
// needs none.
TEST(CommandFrame, ChunkCountRoundsUp) {
    EXPECT_EQ(chunkCount(0), 0u);
    EXPECT_EQ(chunkCount(8), 1u);
    EXPECT_EQ(chunkCount(24), 1u);
    EXPECT_EQ(chunkCount(33), 2u);
    EXPECT_EQ(chunkCount(64), 2u);
    EXPECT_EQ(chunkCount(128), 4u);
    EXPECT_EQ(chunkCount(255), 8u);
}

TEST(CommandFrame, EveryCodeHasItsNameAndUnknownCodesHaveNone) {
    EXPECT_EQ(commandName(0x93), "ReadMacro");
    EXPECT_EQ(commandName(0x0D), "SetLightEffect");
    // A code without a name gives an empty string rather than an error.
    EXPECT_EQ(commandName(0x02), "");
    EXPECT_EQ(commandName(0xFF), "");
}

TEST(Scrambler, KnownVectorsFollowTheTransformationStepByStep) {
    // Computed independently from the four steps: reorder, key XOR, rotate
    // left by 3 bits, add nibble-swapped table bytes.
    struct Case {
        Bytes8 plain;
        std::string_view key;
        ScrambleTable table;
        Bytes8 wire;
    };
    const Case cases[] = {
        {{0x00, 0xAA, 0xDD, 0x3B, 0x62, 0, 0, 0xDB},
         kScrambleKeyCharacters,
         kScrambleTable,
         {0xC5, 0xC5, 0x2F, 0x06, 0x13, 0x50, 0x3C, 0x37}},
        {{0x01, 0x04, 0, 0, 0, 0, 0, 0xFA},
         kScrambleKeyCharacters,
         kScrambleTable,
         {0xC4, 0xD6, 0x27, 0x03, 0xA3, 0x57, 0x0E, 0x4F}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, "000000", ScrambleTable{}, {0x31, 0xA9, 0xC1, 0xB9, 0x91, 0x89, 0xA0, 0x18}},
    };
    for (const auto& c : cases) {
        Bytes8 bytes = c.plain;
        // Each case scrambles in place and must give the wire bytes. Unscrambling that result must
        // then restore the plain frame.
        scramble(bytes, makeScrambleKey(c.key), c.table);
        EXPECT_EQ(bytes, c.wire);
        unscramble(bytes, makeScrambleKey(c.key), c.table);
        EXPECT_EQ(bytes, c.plain);
    }
}

TEST(Scrambler, UnscrambleUndoesScrambleForAnyKeyTableAndFrame) {
    // A fixed seed makes the 2000 rounds repeat exactly, so a failing round can be rerun from the
    // printed key and round number.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<std::size_t> character(0, alphabet.size() - 1);
    for (int round = 0; round < 2000; ++round) {
        std::string keyText;
        for (int i = 0; i < 6; ++i) keyText += alphabet[character(random)];
        const ScrambleKey key = makeScrambleKey(keyText);
        ScrambleTable table;
        Bytes8 plain;
        // Table and frame bytes are fully random, while each key uses six characters drawn from
        // the alphabet above.
        for (auto& b : table) b = static_cast<std::uint8_t>(byte(random));
        for (auto& b : plain) b = static_cast<std::uint8_t>(byte(random));
        Bytes8 bytes = plain;
        scramble(bytes, key, table);
        unscramble(bytes, key, table);
        // ASSERT stops at the first mismatch instead of reporting the same fault many times over.
        ASSERT_EQ(bytes, plain) << "key " << keyText << " round " << round;
    }
}

TEST(Scrambler, KeyHasZeroEndsAndTheSixCharacters) {
    // The key is eight bytes: a zero, up to six characters, then a zero. Shorter text leaves
    // zeros, as with AB. Longer text is cut to its first six characters.
    EXPECT_EQ(makeScrambleKey("AB12CD"), (ScrambleKey{0, 'A', 'B', '1', '2', 'C', 'D', 0}));
    EXPECT_EQ(makeScrambleKey("AB"), (ScrambleKey{0, 'A', 'B', 0, 0, 0, 0, 0}));
    EXPECT_EQ(makeScrambleKey("ABCDEFGH"), (ScrambleKey{0, 'A', 'B', 'C', 'D', 'E', 'F', 0}));
}

}  // namespace
}  // namespace qx17
