#pragma once

#include "common/core/result/Error.h"
#include "common/features/vpn/model/VPNErrorType.h"

#include <exception>
#include <optional>

namespace tanvex::common::vpn {

// Why an attempt failed on this computer, whatever its server: another server that needs the same
// thing fails the same way, so the connect does not try one.
enum class LocalCause {
    // The packet-tunnel helper could not be reached (not running, or gone while it was asked): no
    // server can be connected.
    HelperUnreachable,
    // strongSwan's charon is not available to the helper, or does not answer it: no IKEv2 server can
    // be connected.
    CharonUnavailable,
};

// "helper_unreachable", "charon_unavailable" (log texts).
[[nodiscard]] QString localCauseName(LocalCause cause);

// A connection failure of a known cause; it carries no text, users go by `type`, and by
// `localCause` when the failure was this computer's rather than the server's.
class VPNError : public std::exception {
public:
    explicit VPNError(VPNErrorType type, std::optional<LocalCause> local = std::nullopt) : m_type(type), m_local(local)
    {
    }
    [[nodiscard]] VPNErrorType type() const { return m_type; }
    [[nodiscard]] std::optional<LocalCause> localCause() const { return m_local; }
    [[nodiscard]] const char* what() const noexcept override { return "VPNError"; }

    bool operator==(const VPNError& other) const { return m_type == other.m_type && m_local == other.m_local; }

    // As a Result error: ErrorKind::Vpn with the VPNError as detail.
    [[nodiscard]] Error asError() const;

private:
    VPNErrorType m_type;
    std::optional<LocalCause> m_local;
};

// A failed result whose error carries a VPNError of `errorType` (ErrorKind::Vpn, detail VPNError).
[[nodiscard]] std::unexpected<Error> failure(VPNErrorType errorType);
// The same, failed for a cause of this computer's.
[[nodiscard]] std::unexpected<Error> failure(VPNErrorType errorType, LocalCause local);

// The VPNError an Error carries, if any.
[[nodiscard]] std::optional<VPNError> vpnErrorOf(const Error& error);
// The cause of this computer's that an Error's VPNError names, if any.
[[nodiscard]] std::optional<LocalCause> localCauseOf(const Error& error);

} // namespace tanvex::common::vpn
