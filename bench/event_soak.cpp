// Soak: the event path under a long stream of random event reports and plug
// and unplug cycles, watching resident memory and open file descriptors. A
// feeder thread sends reports (valid switches and random bytes of random
// lengths) as fast as the reader takes them; the main thread plays the
// user-interface thread: it delivers the notices and plugs the mouse out and
// in again every few milliseconds, through the hotplug monitor as udev would.
//
// Usage: event_soak [seconds]   (default 600)
// Prints a sample every ten seconds and a summary; exits 1 when memory or
// descriptors grew after the warm-up.

#include "device/DeviceNotice.h"
#include "device/MouseLink.h"
#include "device/simulated/SimulatedDevice.h"

#include <dirent.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int openDescriptors() {
    int n = 0;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return -1;
    while (dirent* entry = ::readdir(fds))
        if (entry->d_name[0] != '.') ++n;
    ::closedir(fds);
    return n - 1;  // the folder being read
}

class CountingListener final : public qx17::MouseLinkListener {
public:
    void deviceNotice(const qx17::DeviceNotice& notice) override {
        if (notice.code == qx17::kNoticeMouseDetected || notice.code == qx17::kNoticeMouseNotDetected)
            ++plugNotices;
        else
            ++switchNotices;
    }
    void hideRequested() override { ++hides; }
    void linkProblem(const qx17::Message&) override { ++problems; }
    void noticePending() override {
        std::lock_guard lock(m_mutex);
        m_pending = true;
        m_changed.notify_one();
    }
    bool waitPending(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        const bool got = m_changed.wait_for(lock, limit, [&] { return m_pending; });
        m_pending = false;
        return got;
    }

    long long switchNotices = 0, plugNotices = 0, hides = 0, problems = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_pending = false;
};

class NoSleep final : public qx17::Sleeper {
public:
    void sleepMs(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    qx17::SimulatedDevice device;
    auto enumerator = device.makeEnumerator();
    auto monitor = device.makeMonitor();
    NoSleep sleeper;
    CountingListener listener;
    qx17::MouseLink link(*enumerator, sleeper, listener);
    link.start();

    std::atomic<bool> stop{false};
    std::atomic<long long> sent{0};
    std::thread feeder([&] {
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> byte(0, 255);
        while (!stop.load()) {
            if (random() % 2 == 0) {
                const int codes[] = {qx17::kNoticeReportRate, qx17::kNoticeDpiStage, qx17::kNoticeKeyMatrix,
                                     qx17::kNoticeMacroKey};
                device.pressSwitch({codes[random() % 4], byte(random) % 13});
            } else {
                std::vector<std::uint8_t> report(random() % 12);
                for (auto& b : report) b = static_cast<std::uint8_t>(byte(random));
                if (!report.empty() && random() % 2 == 0) report[0] = 6;
                device.sendEventReport(std::move(report));
            }
            ++sent;
            // Keep the queue short: a mouse sends a few reports per second at most.
            if (sent % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    const auto start = Clock::now();
    auto nextSample = start;
    auto nextPlug = start;
    long long cycles = 0;
    long warmRss = -1, maxRss = 0;
    int warmFds = -1, maxFds = 0;
    std::printf("%6s %10s %12s %12s %8s %10s %5s\n", "sec", "cycles", "reports", "notices", "hides", "rss_kib", "fds");
    for (;;) {
        const auto now = Clock::now();
        if (now - start >= std::chrono::seconds(seconds)) break;
        if (listener.waitPending(std::chrono::milliseconds(2))) link.deliverPendingNotices();
        if (now >= nextPlug) {
            device.unplug();
            link.handleHotplug(monitor->takeEvents());
            device.plug();
            link.handleHotplug(monitor->takeEvents());
            // The simulated mouse keeps a record of every exchange for tests;
            // it is not the program's memory.
            device.mouse().clearTraffic();
            ++cycles;
            nextPlug = now + std::chrono::milliseconds(20);
        }
        if (now >= nextSample) {
            const long rss = residentKiB();
            const int fds = openDescriptors();
            const long elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
            std::printf("%6ld %10lld %12lld %12lld %8lld %10ld %5d\n", elapsed, cycles, sent.load(),
                        listener.switchNotices, listener.hides, rss, fds);
            std::fflush(stdout);
            if (elapsed >= 10 && warmRss < 0) {
                warmRss = rss;
                warmFds = fds;
            }
            if (warmRss >= 0) {
                maxRss = std::max(maxRss, rss);
                maxFds = std::max(maxFds, fds);
            }
            nextSample = now + std::chrono::seconds(10);
        }
    }
    stop = true;
    feeder.join();
    link.shutdown();

    const long rss = residentKiB();
    const int fds = openDescriptors();
    std::printf(
        "summary: %d s, %lld plug cycles, %lld reports sent, %lld switch notices, %lld plug notices, "
        "%lld link problems\n",
        seconds, cycles, sent.load(), listener.switchNotices, listener.plugNotices, listener.problems);
    if (warmRss < 0) {
        std::printf("summary: too short to compare with the warm-up (10 s); rss %ld KiB, fds %d\n", rss, fds);
        return 0;
    }
    std::printf(
        "summary: after warm-up rss %ld KiB, highest %ld KiB, at the end %ld KiB; fds %d, highest %d, "
        "at the end %d\n",
        warmRss, maxRss, rss, warmFds, maxFds, fds);
    // Allocator noise stays well under a megabyte, and a sample may catch a
    // plug cycle with one node open more; a leak per cycle or per report
    // would be far above either after minutes.
    const bool flat = maxRss - warmRss < 1024 && maxFds <= warmFds + 1 && fds <= warmFds;
    std::printf("summary: %s\n", flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
