#pragma once

#include "common/core/result/Error.h"
#include "common/features/vpn/model/VPNErrorType.h"

#include <exception>
#include <optional>

namespace tanvex::common::vpn {

// A connection failure of a known cause; it carries no text, users go by `type`.
class VPNError : public std::exception {
public:
    explicit VPNError(VPNErrorType type) : m_type(type) {}
    [[nodiscard]] VPNErrorType type() const { return m_type; }
    [[nodiscard]] const char* what() const noexcept override { return "VPNError"; }

    bool operator==(const VPNError& other) const { return m_type == other.m_type; }

    // As a Result error: ErrorKind::Vpn with the VPNError as detail.
    [[nodiscard]] Error asError() const;

private:
    VPNErrorType m_type;
};

// A failed result whose error carries a VPNError of `errorType` (ErrorKind::Vpn, detail VPNError).
[[nodiscard]] std::unexpected<Error> failure(VPNErrorType errorType);

// The VPNError an Error carries, if any.
[[nodiscard]] std::optional<VPNError> vpnErrorOf(const Error& error);

} // namespace tanvex::common::vpn
