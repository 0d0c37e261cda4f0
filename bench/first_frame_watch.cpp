// Times what a user sees of a start: runs a program and waits, as an X
// client of the same server, until its first top-level window is mapped and
// every pixel of it has been drawn (the Damage extension reports the drawing
// on the root window, so nothing is asked of the program). Then ends the
// program and prints, in microseconds since the program was started:
//   mapped <us> drawn <us> rss_kb <peak resident memory at that moment>
// Exit status 0 when the window was drawn, 1 otherwise (the program ended or
// crashed first, no window within the time limit, no X server).
//   first_frame_watch [--timeout SECONDS] -- PROGRAM [ARGS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

long long nowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000LL + t.tv_nsec / 1000;
}

// The peak resident memory of the program, taken from /proc while it still
// runs (after it is ended, the kernel's figure would include its teardown).
long peakRssKb(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

// A window can be gone by the time it is asked about (a short-lived helper
// window of the toolkit): the request fails and the window is passed over.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

void endProgram(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {  // two seconds, then for good
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    int timeoutS = 20;
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
            timeoutS = std::atoi(argv[++first]);
        } else if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: first_frame_watch [--timeout SECONDS] -- PROGRAM [ARGS...]\n");
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_watch: no X server\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame_watch: the X server has no Damage extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);

    const long long start = nowUs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "first_frame_watch: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }
    if (pid < 0) return 1;

    Window window = 0;
    XRectangle area{};
    Region drawn = XCreateRegion();
    long long mapped = -1;
    long long finished = -1;
    const long long deadline = start + static_cast<long long>(timeoutS) * 1000000LL;
    while (finished < 0) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "first_frame_watch: the program ended before its window was drawn\n");
            return 1;
        }
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            const long long left = deadline - nowUs();
            if (left <= 0) break;
            // Short waits: the program's end is noticed without a signal handler.
            poll(&fd, 1, static_cast<int>(std::min<long long>(left / 1000 + 1, 20)));
            if (!XPending(display)) continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !window && !event.xmap.override_redirect && event.xmap.event == root) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, event.xmap.window, &attributes)) continue;
            window = event.xmap.window;
            mapped = nowUs();
            area = {static_cast<short>(attributes.x), static_cast<short>(attributes.y),
                    static_cast<unsigned short>(attributes.width), static_cast<unsigned short>(attributes.height)};
        } else if ((event.type == UnmapNotify && window && event.xunmap.window == window) ||
                   (event.type == DestroyNotify && window && event.xdestroywindow.window == window)) {
            // Gone before it was drawn: the next window mapped counts.
            window = 0;
            XDestroyRegion(drawn);
            drawn = XCreateRegion();
        } else if (event.type == ConfigureNotify && window && event.xconfigure.window == window) {
            area = {static_cast<short>(event.xconfigure.x), static_cast<short>(event.xconfigure.y),
                    static_cast<unsigned short>(event.xconfigure.width),
                    static_cast<unsigned short>(event.xconfigure.height)};
        } else if (event.type == damageEvent + XDamageNotify && window) {
            auto* notice = reinterpret_cast<XDamageNotifyEvent*>(&event);
            XRectangle rect = notice->area;
            XUnionRectWithRegion(&rect, drawn, drawn);
            // Drawn once every pixel of the window has been drawn since it was mapped.
            Region inside = XCreateRegion();
            XUnionRectWithRegion(&area, inside, inside);
            XIntersectRegion(drawn, inside, inside);
            const bool whole = XRectInRegion(inside, area.x, area.y, area.width, area.height) == RectangleIn;
            XDestroyRegion(inside);
            if (whole) finished = nowUs();
        }
    }
    const long rss = peakRssKb(pid);
    endProgram(pid);
    XDestroyRegion(drawn);
    XCloseDisplay(display);
    if (finished < 0) {
        std::fprintf(stderr, "first_frame_watch: no window drawn within %d s\n", timeoutS);
        return 1;
    }
    std::printf("mapped %lld drawn %lld rss_kb %ld\n", mapped - start, finished - start, rss);
    return 0;
}
