/*
 * Wraps a non-blocking, close-on-exec eventfd. signal adds one to its counter so the descriptor
 * polls readable, and clear reads the counter back to zero. waitReadable polls up to eight
 * descriptors and returns the first that becomes ready.
 */
#include "device/WakeupFd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>

namespace qx17 {

// If eventfd fails, m_fd is -1 and valid() reports false.
WakeupFd::WakeupFd() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeupFd::~WakeupFd() {
    if (m_fd >= 0) ::close(m_fd);
}

void WakeupFd::signal() {
    const std::uint64_t one = 1;
    // A full counter is still readable, which is all a waiter needs.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void WakeupFd::clear() {
    std::uint64_t value = 0;
    // Because the descriptor is non-blocking, clearing an already clear eventfd returns at once
    // instead of blocking.
    [[maybe_unused]] const ssize_t got = ::read(m_fd, &value, sizeof value);
}

int waitReadable(const int* descriptors, int count, int timeoutMs) {
    constexpr int kMaxDescriptors = 8;
    if (count <= 0 || count > kMaxDescriptors) return -2;
    pollfd fds[kMaxDescriptors];
    for (int i = 0; i < count; ++i) fds[i] = pollfd{descriptors[i], POLLIN, 0};
    for (;;) {
        const int ready = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
        // After a signal, poll restarts with the full timeout again.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return -2;
        if (ready == 0) return -1;
        // Any event counts, including POLLERR or POLLHUP, and the lowest index wins.
        for (int i = 0; i < count; ++i)
            if (fds[i].revents != 0) return i;
        return -2;
    }
}

}  // namespace qx17
