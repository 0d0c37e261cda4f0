/*
 * Starts a private dbus-daemon session bus for the object's lifetime and learns its address
 * through a pipe; the destructor stops the daemon. The address stays empty if pipe or fork fails,
 * or if the daemon closes the pipe or stays silent for 10 seconds before sending a byte.
 */
#include "support/PrivateSessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace qx17::test {

PrivateSessionBus::PrivateSessionBus() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    m_pid = ::fork();
    // The child silences stdout and stderr and then replaces itself with the daemon. _exit(127) is
    // reached only if exec fails, and ends the child without running the parent's exit handlers.
    if (m_pid == 0) {
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        // The daemon writes its address to the given fd once it listens.
        const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", printAddress.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (m_pid < 0) {
        ::close(fds[0]);
        return;
    }
    std::string address;
    pollfd wait{fds[0], POLLIN, 0};
    // Reads one byte at a time until newline, end of file, a read error, or 10 seconds without a
    // byte. A daemon that dies closes the pipe, so read returns 0 and the loop ends.
    while (::poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        address += c;
    }
    ::close(fds[0]);
    m_address = address;
}

PrivateSessionBus::~PrivateSessionBus() {
    // Nothing was started if fork failed. The waitpid after SIGTERM reaps the daemon so that no
    // zombie process is left.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

}  // namespace qx17::test
