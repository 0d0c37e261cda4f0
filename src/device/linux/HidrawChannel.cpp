#include "device/linux/HidrawChannel.h"

#include "device/WakeupFd.h"

#include <linux/hidraw.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>

namespace qx17::linuxhid {

bool acceptsReport(const std::vector<std::uint8_t>& acceptedIds, std::uint8_t reportId) {
    return acceptedIds.empty() || std::find(acceptedIds.begin(), acceptedIds.end(), reportId) != acceptedIds.end();
}

std::vector<std::uint8_t> acceptedInputIds(const HidCollectionInfo& collection) {
    // Unnumbered reports cannot be told apart; a node with one collection
    // needs no sorting out.
    if (!collection.sharedNode || !collection.numberedReports) return {};
    return collection.inputReportIds;
}

long long deadlineAfter(int timeoutMs) {
    using namespace std::chrono;
    const long long now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return timeoutMs < 0 ? -1 : now + timeoutMs;
}

int remainingMs(long long deadlineMs, int timeoutMs) {
    if (timeoutMs < 0) return -1;
    using namespace std::chrono;
    const long long now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<int>(std::max(0LL, deadlineMs - now));
}

HidrawChannel::HidrawChannel(int fd, const HidCollectionInfo& collection)
    : m_fd(fd),
      m_lengths(collection.lengths),
      m_numbered(collection.numberedReports),
      m_acceptedInputIds(acceptedInputIds(collection)) {}

HidrawChannel::~HidrawChannel() {
    if (m_fd >= 0) ::close(m_fd);
}

bool isDeviceGone(int error) { return error == ENODEV || error == ENXIO; }

bool HidrawChannel::failed() {
    if (isDeviceGone(errno)) m_gone = true;
    return false;
}

bool HidrawChannel::tryLockExclusive() {
    if (m_locked) return true;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return m_locked = true;
    // A node that cannot be locked at all (no flock support) cannot be
    // shared safely either, but refusing would make the mouse unusable.
    return errno != EWOULDBLOCK && errno != EINTR;
}

void HidrawChannel::unlockExclusive() {
    if (!m_locked) return;
    ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

// hidraw takes reports the way we hold them: report ID at byte 0, and for an
// unnumbered device the kernel drops that 0 before the report goes out.
bool HidrawChannel::setFeature(std::span<const std::uint8_t> report) {
    if (report.empty() || m_gone) return false;
    return ::ioctl(m_fd, HIDIOCSFEATURE(report.size()), report.data()) >= 0 || failed();
}

bool HidrawChannel::getFeature(std::span<std::uint8_t> report) {
    if (report.empty() || m_gone) return false;
    return ::ioctl(m_fd, HIDIOCGFEATURE(report.size()), report.data()) >= 0 || failed();
}

bool HidrawChannel::writeOutput(std::span<const std::uint8_t> report) {
    if (report.empty() || m_gone) return false;
    const ssize_t written = ::write(m_fd, report.data(), report.size());
    if (written < 0) return failed();
    return written == static_cast<ssize_t>(report.size());
}

// Reads return the report ID only for numbered reports; without numbers the
// data goes to byte 1 onwards and byte 0 becomes 0.
int HidrawChannel::readOnce(std::span<std::uint8_t> report) {
    if (m_gone) return -1;
    std::uint8_t* target = m_numbered ? report.data() : report.data() + 1;
    const std::size_t room = m_numbered ? report.size() : report.size() - 1;
    const ssize_t got = ::read(m_fd, target, room);
    if (got < 0) {
        if (errno == EAGAIN || errno == EINTR) return 0;
        // hidraw answers a read on a node whose device has left with EIO.
        if (errno == EIO) m_gone = true;
        failed();
        return -1;
    }
    // hidraw never gives an empty report; end of file means the node is gone.
    if (got == 0) {
        m_gone = true;
        return -1;
    }
    if (!m_numbered) report[0] = 0;
    return static_cast<int>(m_numbered ? got : got + 1);
}

int HidrawChannel::readInput(std::span<std::uint8_t> report, int timeoutMs) {
    if (report.size() < 2) return -1;
    const long long deadline = deadlineAfter(timeoutMs);
    for (;;) {
        const int left = remainingMs(deadline, timeoutMs);
        const int ready = waitReadable(&m_fd, 1, left);
        if (ready == -1) return 0;
        if (ready < 0) return -1;
        const int got = readOnce(report);
        if (got < 0) return -1;
        if (got > 0 && acceptsReport(m_acceptedInputIds, report[0])) return got;
        if (timeoutMs >= 0 && remainingMs(deadline, timeoutMs) == 0) return 0;
    }
}

}  // namespace qx17::linuxhid
