#include "common/core/result/Error.h"

namespace tanvex::common {

const char* toString(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Unexpected: return "unexpected";
    case ErrorKind::InvalidArgument: return "invalid_argument";
    case ErrorKind::Json: return "json";
    case ErrorKind::Network: return "network";
    case ErrorKind::Http: return "http";
    case ErrorKind::Timeout: return "timeout";
    case ErrorKind::Api: return "api";
    case ErrorKind::Vpn: return "vpn";
    case ErrorKind::Io: return "io";
    case ErrorKind::Database: return "database";
    case ErrorKind::Crypto: return "crypto";
    case ErrorKind::NotFound: return "not_found";
    case ErrorKind::Unsupported: return "unsupported";
    }
    return "unexpected";
}

ErrorException::ErrorException(Error e) : m_error(std::move(e)), m_what(m_error.message.toUtf8())
{
}

Error errorFromException(std::exception_ptr e)
{
    try {
        std::rethrow_exception(std::move(e));
    } catch (const ErrorException& ex) {
        return ex.error();
    } catch (const std::exception& ex) {
        return {ErrorKind::Unexpected, QString::fromUtf8(ex.what())};
    } catch (...) {
        return {ErrorKind::Unexpected, QStringLiteral("unknown failure")};
    }
}

} // namespace tanvex::common
