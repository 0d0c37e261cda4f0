#pragma once
// The protocol's pauses go through this port so tests can record them
// instead of waiting.

namespace qx17 {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int milliseconds) = 0;
};

class RealSleeper final : public Sleeper {
public:
    void sleepMs(int milliseconds) override;
};

}  // namespace qx17
