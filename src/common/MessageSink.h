#pragma once
// The program's own failure and information messages. The exact texts and
// captions are part of the behaviour: the GUI shows them as message boxes,
// the CLI prints them to stderr, tests record them.

#include <string>

namespace qx17 {

enum class MessageKind { Info, Warning, Error };

struct Message {
    std::string text;
    std::string caption;  // empty = the application's default caption
    MessageKind kind = MessageKind::Info;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const Message& message) = 0;
};

// Drops every message; for callers that have nobody to tell.
class NullMessageSink final : public MessageSink {
public:
    void show(const Message&) override {}
};

// Prints "caption: text" (or just the text) to stderr, one line per message.
class StderrMessageSink final : public MessageSink {
public:
    void show(const Message& message) override;
};

}  // namespace qx17
