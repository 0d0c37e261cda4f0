#pragma once
#include <string>
#include <vector>

#include "common/DebugLog.h"

namespace qx17::test {

// An enabled debug log that keeps every trace text.
class RecordingDebugLog final : public DebugLog {
public:
    bool enabled() const override { return true; }
    void write(std::string_view text) override { lines.emplace_back(text); }

    bool contains(std::string_view part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace qx17::test
