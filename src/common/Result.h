#pragma once
// One error model for the whole core: a documented code plus a message that
// can be shown to the user as it is. Functions that can fail return Result<T>.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace qx17 {

enum class ErrorCode {
    NotFound,          // a file or device that should be there is not
    Io,                // reading or writing failed
    BadFormat,         // the data is there but cannot be used as it stands
    OutOfRange,        // a value lies outside what the format allows
    NoDevice,          // no supported mouse answered
    PermissionDenied,  // the mouse is present but may not be opened
    Unsupported,       // the device reports something we cannot handle safely
    Usage,             // the caller asked for something invalid
};

struct Error {
    ErrorCode code;
    std::string message;
    int systemError = 0;  // the errno behind it, when there is one
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() {
        assert(ok());
        return std::get<0>(m_state);
    }
    const T& value() const {
        assert(ok());
        return std::get<0>(m_state);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const {
        assert(!ok());
        return std::get<1>(m_state);
    }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(m_failed);
        return m_error;
    }

private:
    Error m_error{ErrorCode::Io, {}};
    bool m_failed = false;
};

inline Error makeError(ErrorCode code, std::string message) { return Error{code, std::move(message)}; }

}  // namespace qx17
