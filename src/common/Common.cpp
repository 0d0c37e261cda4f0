#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "common/Sleeper.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include <sys/prctl.h>

namespace qx17 {

void StderrMessageSink::show(const Message& message) {
    if (message.caption.empty())
        std::fprintf(stderr, "%s\n", message.text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
}

std::string DebugLog::formatTextV(const char* format, va_list args) {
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
    return text;
}

std::string DebugLog::formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

void DebugLog::tracef(const char* format, ...) {
    if (!enabled()) return;
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    write(text);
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
    if (milliseconds <= 0) return;
    // The protocol pauses ~100 times per download, so per-call overshoot
    // adds up. Sleep until an absolute deadline on the monotonic clock (an
    // interrupted sleep resumes towards the same deadline) with the thread's
    // timer slack reduced from its 50 us default.
    thread_local const bool slackReduced = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slackReduced;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace qx17
