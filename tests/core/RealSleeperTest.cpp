#include <gtest/gtest.h>

#include <chrono>

#include "common/Sleeper.h"

namespace qx17 {
namespace {

// A pause paces the mouse: it may end late on a busy machine, never early,
// whatever part of it is waited out awake.
TEST(RealSleeper, APauseNeverEndsBeforeItsLength) {
    RealSleeper sleeper;
    for (const int ms : {1, 2, 3, 5, 1, 2}) {
        const auto start = std::chrono::steady_clock::now();
        sleeper.sleepMs(ms);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << ms << " ms";
    }
}

}  // namespace
}  // namespace qx17
