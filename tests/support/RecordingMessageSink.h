#pragma once
#include "common/MessageSink.h"

#include <vector>

namespace qx17::test {

// Keeps every message shown, in order.
class RecordingMessageSink final : public MessageSink {
public:
    void show(const Message& message) override { messages.push_back(message); }
    std::vector<Message> messages;
};

}  // namespace qx17::test
