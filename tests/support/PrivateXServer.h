#pragma once
// A private Xvfb for tests that need an X server, so they never touch the
// display of whoever runs them. display() is empty when Xvfb is not installed
// or did not start; tests skip then.

#include <sys/types.h>
#include <string>

namespace qx17::test {

class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace qx17::test
