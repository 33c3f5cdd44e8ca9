#pragma once

#include <QString>

#include <any>
#include <exception>
#include <expected>
#include <utility>

namespace tanvex::common {

// What kind of failure an Error is. Feature-specific detail (an API error type, a VPN error
// type) travels in Error::detail so this layer needs to know nothing of the features.
enum class ErrorKind {
    Unexpected, // a failure with no more precise kind
    InvalidArgument, // a caller passed a value outside the contract
    Json, // text that is not the JSON a record expects
    Network, // transport: refused, unreachable, TLS failure, reset
    Http, // the server answered with a non-success HTTP status
    Timeout, // an operation's own time limit passed
    Api, // the back end refused the request (detail: the feature's API error)
    Vpn, // a connection attempt failed (detail: the feature's VPN error)
    Io, // a file could not be read or written
    Database, // SQLite refused a statement or the file is not ours
    Crypto, // a cipher, key or certificate could not be used
    NotFound, // a looked-up item does not exist
    Unsupported, // the operation is not available here
};

// Text of the retry-over-candidates failure when every candidate failed.
inline constexpr const char* kAllItemsFailedMessage = "Unexpected failure: All items failed";

struct Error {
    ErrorKind kind = ErrorKind::Unexpected;
    QString message;
    int code = 0; // HTTP status, SQLite result code, back-end error code, ... (0: none)
    std::any detail; // feature-specific payload; read with detailAs<T>()

    Error() = default;
    Error(ErrorKind k, QString msg, int c = 0, std::any d = {})
        : kind(k), message(std::move(msg)), code(c), detail(std::move(d))
    {
    }

    template <class D>
    [[nodiscard]] const D* detailAs() const
    {
        return std::any_cast<D>(&detail);
    }

    [[nodiscard]] static Error allItemsFailed()
    {
        return {ErrorKind::Unexpected, QString::fromLatin1(kAllItemsFailedMessage)};
    }
};

[[nodiscard]] const char* toString(ErrorKind kind);

// An Error travelling as an exception through code that throws (coroutines, parsers).
class ErrorException : public std::exception {
public:
    explicit ErrorException(Error e);
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }
    [[nodiscard]] const Error& error() const noexcept { return m_error; }

private:
    Error m_error;
    QByteArray m_what;
};

template <class T>
using Result = std::expected<T, Error>;

[[nodiscard]] inline std::unexpected<Error> failure(Error e)
{
    return std::unexpected<Error>(std::move(e));
}
[[nodiscard]] inline std::unexpected<Error> failure(ErrorKind kind, QString message, int code = 0)
{
    return std::unexpected<Error>(Error(kind, std::move(message), code));
}

// Turns the current exception into an Error: ErrorException keeps its Error, std::exception
// becomes Unexpected with its what(). Callers handle cancellation before calling this.
[[nodiscard]] Error errorFromException(std::exception_ptr e);

// The value of a Result, or throws its Error as ErrorException.
template <class T>
T valueOrThrow(Result<T> r)
{
    if (!r) {
        throw ErrorException(std::move(r.error()));
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*r);
    }
}

} // namespace tanvex::common
