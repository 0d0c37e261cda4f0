#include <gtest/gtest.h>

#include "macros/KeyRepeatPairing.h"

namespace qx17 {
namespace {

KeyStroke stroke(int key, std::uint64_t time, bool release) {
    return {key, static_cast<std::uint32_t>(key + 8), time, release, false};
}

struct Out {
    int key;
    bool release;
    bool autoRepeat;
    bool operator==(const Out&) const = default;
};

std::vector<Out> outOf(const std::vector<KeyStroke>& strokes) {
    std::vector<Out> out;
    for (const KeyStroke& s : strokes) out.push_back({s.key, s.release, s.autoRepeat});
    return out;
}

TEST(KeyRepeatPairingTest, HeldKeyPairIsOneRepeatPressAndNoRelease) {
    KeyRepeatPairing pairing;
    EXPECT_EQ(outOf(pairing.press(stroke(30, 100, false))), (std::vector<Out>{{30, false, false}}));
    const auto released = pairing.release(stroke(30, 600, true));
    EXPECT_TRUE(released.record.empty());
    EXPECT_TRUE(released.startWait);
    // The server's press with the release's time: the key is held.
    EXPECT_EQ(outOf(pairing.press(stroke(30, 600, false))), (std::vector<Out>{{30, false, true}}));
    EXPECT_FALSE(pairing.waiting());
}

TEST(KeyRepeatPairingTest, ReleaseNotFollowedByItsPairComesOutBeforeTheNextKey) {
    KeyRepeatPairing pairing;
    pairing.press(stroke(30, 100, false));
    pairing.release(stroke(30, 200, true));
    // Another key, or the same key at another time, is a keystroke of its own.
    EXPECT_EQ(outOf(pairing.press(stroke(31, 200, false))), (std::vector<Out>{{30, true, false}, {31, false, false}}));
    pairing.release(stroke(31, 300, true));
    EXPECT_EQ(outOf(pairing.press(stroke(31, 301, false))), (std::vector<Out>{{31, true, false}, {31, false, false}}));
    // The wait ends without a press.
    pairing.release(stroke(31, 400, true));
    ASSERT_TRUE(pairing.waiting());
    EXPECT_EQ(pairing.takeWaiting()->key, 31);
    EXPECT_FALSE(pairing.takeWaiting());
}

TEST(KeyRepeatPairingTest, ReleaseSeenByTwoReceiversIsTakenOnceAndSyntheticOnesDoNotWait) {
    KeyRepeatPairing pairing;
    pairing.release(stroke(30, 200, true));
    const auto again = pairing.release(stroke(30, 200, true));
    EXPECT_TRUE(again.record.empty());
    EXPECT_FALSE(again.startWait);
    EXPECT_TRUE(pairing.waiting());

    // A synthetic release (no time) comes out at once, after the waiting one.
    const auto synthetic = pairing.release(stroke(32, 0, true));
    EXPECT_EQ(outOf(synthetic.record), (std::vector<Out>{{30, true, false}, {32, true, false}}));
    EXPECT_FALSE(synthetic.startWait);

    // A new recording forgets the last release taken.
    pairing.reset();
    EXPECT_TRUE(pairing.release(stroke(32, 0, true)).record.size() == 1);
}

}  // namespace
}  // namespace qx17
