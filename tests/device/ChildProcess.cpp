/*
 * Runs a program as a child process with its stdout and stderr piped back, and gathers both into
 * strings while tests wait on them. The constructor forks and execs the program. collect is the
 * only reader: waitForOutput, waitForError and wait call it repeatedly until their deadlines. wait
 * reaps the child, then keeps reading the pipes until both reach end of file. The destructor kills
 * and reaps a child whose status was never taken.
 */
#include "device/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>

namespace qx17::test {

namespace {
constexpr uid_t kNobody = 65534;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, Options options) {
    int out[2], err[2];
    // If a pipe cannot be made, m_pid stays -1, so wait returns -1 and the destructor has nothing
    // to kill.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // Groups are dropped before the gid, and the gid before the uid, because after setuid the
        // process can no longer change them. Exit status 126 marks a failed drop and 127 a failed
        // exec.
        if (options.unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent keeps only the read ends. With its write ends closed, a read returns 0 once the
    // child side closes its copies.
    m_outFd = out[0];
    m_errFd = err[0];
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) : ChildProcess(arguments, Options{}) {}

ChildProcess::~ChildProcess() {
    // A child that wait never reaped is killed and reaped here, so it does not outlive the test.
    if (m_pid > 0 && m_status < 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_outFd >= 0) ::close(m_outFd);
    if (m_errFd >= 0) ::close(m_errFd);
}

// Waits up to timeoutMs for either pipe and reads at most one 4096-byte chunk from each ready
// pipe. A pipe at end of file is closed and set to -1, which poll then ignores. Returns false on
// timeout or poll error; otherwise true if anything was read or a pipe is still open.
bool ChildProcess::collect(int timeoutMs) {
    pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready <= 0) return false;
    bool any = false;
    for (pollfd& fd : fds) {
        // POLLHUP is accepted as well, so the final read that returns 0 still happens and the pipe
        // gets closed.
        if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        const ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
        if (got > 0) {
            (fd.fd == m_outFd ? m_out : m_err).append(buffer, static_cast<std::size_t>(got));
            any = true;
        } else if (got == 0) {
            // End of this stream: stop polling it.
            if (fd.fd == m_outFd) {
                ::close(m_outFd);
                m_outFd = -1;
            } else {
                ::close(m_errFd);
                m_errFd = -1;
            }
        }
    }
    return any || (m_outFd >= 0 || m_errFd >= 0);
}

bool ChildProcess::waitForOutput(const std::string& text, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The search starts at m_seen, so each wait needs a fresh occurrence: after "watching" has
        // been found once, a second wait for it fails until the text is printed again.
        const auto found = m_out.find(text, m_seen);
        if (found != std::string::npos) {
            m_seen = found + text.size();
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Once both pipes are closed no more output can come, so it gives up at once instead of
        // waiting out the deadline.
        if (left <= 0 || (m_outFd < 0 && m_errFd < 0)) return false;
        collect(static_cast<int>(left));
    }
}

bool ChildProcess::waitForError(const std::string& text, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Unlike waitForOutput, this searches all of stderr every time and marks nothing as consumed.
    while (m_err.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || (m_outFd < 0 && m_errFd < 0)) return false;
        collect(static_cast<int>(left));
    }
    return true;
}

int ChildProcess::wait(int timeoutMs) {
    if (m_pid <= 0) return -1;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_status < 0) {
        int status = 0;
        // WNOHANG lets the loop keep draining the pipes between checks, so a child blocked on a
        // full pipe can still finish.
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // A child ended by signal 15, for example, gives 143.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (Clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_status = -1;
            // Clearing the pid makes the destructor and sendSignal leave the killed child alone.
            m_pid = -1;
            return -1;
        }
        if (m_outFd >= 0 || m_errFd >= 0)
            collect(20);
        else
            ::usleep(20000);
    }
    while (m_outFd >= 0 || m_errFd >= 0) collect(100);
    // By this point both pipes were read to end of file, so out() and err() hold everything the
    // child wrote.
    return m_status;
}

void ChildProcess::sendSignal(int signal) {
    // Only a child whose status is still unknown gets the signal, so an already reaped pid is
    // never signalled.
    if (m_pid > 0 && m_status < 0) ::kill(m_pid, signal);
}

}  // namespace qx17::test
