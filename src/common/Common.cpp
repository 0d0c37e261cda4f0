#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "common/Sleeper.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

namespace qx17 {

void StderrMessageSink::show(const Message& message) {
    if (message.caption.empty())
        std::fprintf(stderr, "%s\n", message.text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
}

std::string DebugLog::formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

void StderrDebugLog::write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
}

DebugLog& nullDebugLog() {
    static NullDebugLog log;
    return log;
}

void RealSleeper::sleepMs(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace qx17
