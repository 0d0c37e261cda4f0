#pragma once
// A program started from the test (under the same umockdev testbed, which
// children share through the environment), with its output collected as it
// comes.

#include <string>
#include <vector>

namespace qx17::test {

class ChildProcess {
public:
    struct Options {
        // Run as the unprivileged user "nobody" when the test runs as root.
        bool unprivileged = false;
    };

    ChildProcess(const std::vector<std::string>& arguments, Options options);
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Collects output until stdout holds `text` (after what earlier waits
    // consumed) or the time is up; true when it appeared.
    bool waitForOutput(const std::string& text, int timeoutMs);
    // Collects output until stderr holds `text` or the time is up.
    bool waitForError(const std::string& text, int timeoutMs);
    // Waits for the end; the exit status, 128 + signal when a signal ended
    // it, -1 when it is still running after timeoutMs (then it is killed).
    int wait(int timeoutMs);
    void sendSignal(int signal);

    const std::string& out() const { return m_out; }
    const std::string& err() const { return m_err; }

private:
    bool collect(int timeoutMs);

    int m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    std::string m_out, m_err;
    std::size_t m_seen = 0;  // stdout consumed by waitForOutput
    int m_status = -1;
};

}  // namespace qx17::test
