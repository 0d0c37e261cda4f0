#pragma once
// A private D-Bus session bus for tests that talk to desktop services, so
// they never reach the bus of whoever runs them. address() is empty when
// dbus-daemon is not installed or did not start; tests skip then.

#include <sys/types.h>
#include <string>

namespace qx17::test {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

}  // namespace qx17::test
