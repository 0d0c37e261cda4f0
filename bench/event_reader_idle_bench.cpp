// How much CPU an idle event reader uses: it should sleep in poll() and use
// none at all. Starts a reader on a simulated event collection that sends
// nothing, lets it idle, and reads the reader thread's user and system time
// from /proc (clock ticks) before and after. Then it sends a burst of
// switches to show the same thread does wake up for them.
//
// Usage: event_reader_idle_bench [seconds]   (default 5)

#include "device/EventReader.h"
#include "device/simulated/SimulatedEventChannel.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// utime + stime of every thread of this process but the calling one.
long long otherThreadsTicks() {
    const long self = ::syscall(SYS_gettid);
    long long ticks = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return -1;
    while (dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.' || std::atol(entry->d_name) == self) continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", entry->d_name);
        std::ifstream stat(path);
        std::string line;
        std::getline(stat, line);
        // Fields after the command name (which may hold blanks) start past ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int i = 3; fields >> field; ++i) {
            if (i == 14) utime = std::atoll(field.c_str());
            if (i == 15) {
                stime = std::atoll(field.c_str());
                break;
            }
        }
        ticks += utime + stime;
    }
    ::closedir(tasks);
    return ticks;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto queue = std::make_shared<qx17::EventReportQueue>();
    qx17::SimulatedEventChannel channel(queue, {0, 8, 0});
    std::atomic<int> delivered{0};
    qx17::EventReader reader(channel, [&](const qx17::DeviceNotice&) {
        ++delivered;
        return true;
    });
    if (!reader.start()) return 1;

    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the thread settle in poll()
    const long long before = otherThreadsTicks();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long long idle = otherThreadsTicks() - before;
    const long hz = ::sysconf(_SC_CLK_TCK);
    std::printf("idle event reader: %lld clock ticks (%.1f ms) of CPU in %d s\n", idle,
                1000.0 * static_cast<double>(idle) / static_cast<double>(hz), seconds);

    constexpr int kBurst = 10000;
    for (int i = 0; i < kBurst; ++i) queue->push({6, 7, 0, static_cast<std::uint8_t>(1 + i % 4), 0, 0, 0, 0});
    const auto start = std::chrono::steady_clock::now();
    while (delivered < kBurst && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("burst: %d of %d switches delivered in %.1f ms\n", delivered.load(), kBurst, ms);
    reader.stop();
    return idle == 0 && delivered == kBurst ? 0 : 2;
}
