#pragma once
// A file descriptor that another thread can make readable, so a thread asleep
// in poll() wakes up at once instead of waking up now and then to look
// (an eventfd; it stays readable until cleared).

namespace qx17 {

class WakeupFd {
public:
    WakeupFd();
    ~WakeupFd();
    WakeupFd(const WakeupFd&) = delete;
    WakeupFd& operator=(const WakeupFd&) = delete;

    bool valid() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    void signal();
    void clear();

private:
    int m_fd = -1;
};

// Sleeps until one of the descriptors polls readable (or hung up, or failed:
// a read then tells which) or timeoutMs passed (negative: no limit), going on
// after signals. Returns the index of the first such descriptor, -1 on
// time-out, -2 when poll() itself fails.
int waitReadable(const int* descriptors, int count, int timeoutMs);

}  // namespace qx17
