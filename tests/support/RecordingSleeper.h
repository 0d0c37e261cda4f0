#pragma once
#include "common/Sleeper.h"

#include <numeric>
#include <vector>

namespace qx17::test {

// Records the pauses instead of waiting.
class RecordingSleeper final : public Sleeper {
public:
    void sleepMs(int milliseconds) override { pauses.push_back(milliseconds); }
    int total() const { return std::accumulate(pauses.begin(), pauses.end(), 0); }
    std::vector<int> pauses;
};

}  // namespace qx17::test
