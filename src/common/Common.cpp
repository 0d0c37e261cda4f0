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

namespace {

timespec plusNs(timespec t, long long ns) {
    ns += t.tv_nsec;
    t.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    t.tv_nsec = static_cast<long>(ns % 1000000000LL);
    return t;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The last stretch of a pause is waited out awake: a sleeping thread wakes
// tens of microseconds after its deadline, and over the ~100 pauses of a
// download that alone would add milliseconds.
constexpr long long kAwakeNs = 100000;

}  // namespace

void RealSleeper::sleepMs(int milliseconds) {
    if (milliseconds <= 0) return;
    // Every pause lasts at least its full length from the moment it starts:
    // it paces the mouse, so a late wake-up is never made up by cutting a
    // later pause short. What is avoided is the waiting beyond it: the
    // thread sleeps to an absolute deadline on the monotonic clock (an
    // interrupted sleep resumes towards the same deadline) with its timer
    // slack reduced from the 50 us default, short of the deadline, and
    // watches the clock for the rest.
    thread_local const bool slackReduced = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slackReduced;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const timespec deadline = plusNs(now, static_cast<long long>(milliseconds) * 1000000LL);
    const timespec wake = plusNs(now, static_cast<long long>(milliseconds) * 1000000LL - kAwakeNs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (before(now, deadline));
}

}  // namespace qx17
