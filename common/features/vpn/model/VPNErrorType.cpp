/*
 * Turns a connection failure's cause into its log and analytics texts, and carries it in and out
 * of the general Error. The texts come from one constant table indexed by the enum's value, which
 * also gives the list of all causes. Going out, a cause becomes a VPNError, which asError() places
 * in the Error's detail; coming back, vpnErrorOf() and localCauseOf() look in that detail for the
 * same type.
 */
#include "common/features/vpn/model/VPNErrorType.h"

#include "common/features/vpn/model/VPNError.h"

#include <array>
#include <utility>

namespace tanvex::common::vpn {

namespace {
struct Entry {
    VPNErrorType type;
    const char* name;
    const char* metricStatus;
};
// The row number must equal the enumerator's value, as entry() indexes without searching or
// checking bounds. ConnectionTimeout is 7, so its texts must be in row 7 counted from 0. A new
// enumerator needs its row at the same position.
constexpr std::array kEntries{
    Entry{VPNErrorType::FailedConnection, "FailedConnection", "failed_connect"},
    Entry{VPNErrorType::RadiusError, "RadiusError", "radius_error"},
    Entry{VPNErrorType::NotLoggedIn, "NotLoggedIn", "user_not_logged_in"},
    Entry{VPNErrorType::PermissionDenied, "PermissionDenied", "invalid_permission_denied"},
    Entry{VPNErrorType::IncompleteConfig, "IncompleteConfig", "invalid_incomplete_configuration"},
    Entry{VPNErrorType::ProfileCreationError, "ProfileCreationError", "invalid_profile_creation_error"},
    Entry{VPNErrorType::NoInternetConnection, "NoInternetConnection", "invalid_no_internet_connection"},
    Entry{VPNErrorType::ConnectionTimeout, "ConnectionTimeout", "connection_timeout"},
    Entry{VPNErrorType::OpenVPNConfigurationFailure, "OpenVPNConfigurationFailure",
          "configure_profile_failure_for_own_server"},
    Entry{VPNErrorType::OpenVPNConnectionFailure, "OpenVPNConnectionFailure", "connect_failure_for_own_server"},
    Entry{VPNErrorType::AndroidAlwaysOnFailure, "AndroidAlwaysOnFailure", "android_always_on_failure"},
};
const Entry& entry(VPNErrorType type)
{
    return kEntries[static_cast<size_t>(std::to_underlying(type))];
}
} // namespace

const QList<VPNErrorType>& allVPNErrorTypes()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<VPNErrorType> all = [] {
        QList<VPNErrorType> list;
        for (const Entry& e : kEntries) {
            list.append(e.type);
        }
        return list;
    }();
    return all;
}

QString metricStatus(VPNErrorType type)
{
    return QString::fromLatin1(entry(type).metricStatus);
}

QString entryName(VPNErrorType type)
{
    return QString::fromLatin1(entry(type).name);
}

VPNError error(VPNErrorType type)
{
    return VPNError(type);
}

Error VPNError::asError() const
{
    // The message holds the type's name only; a local cause travels just in the detail.
    return Error(ErrorKind::Vpn, entryName(m_type), 0, *this);
}

std::unexpected<Error> failure(VPNErrorType errorType)
{
    return std::unexpected(VPNError(errorType).asError());
}

std::unexpected<Error> failure(VPNErrorType errorType, LocalCause local)
{
    return std::unexpected(VPNError(errorType, local).asError());
}

QString localCauseName(LocalCause cause)
{
    switch (cause) {
    case LocalCause::HelperUnreachable: return QStringLiteral("helper_unreachable");
    case LocalCause::CharonUnavailable: return QStringLiteral("charon_unavailable");
    }
    return QStringLiteral("unknown");
}

std::optional<VPNError> vpnErrorOf(const Error& error)
{
    // The pointer form of any_cast gives null for an empty detail or another type, where the
    // reference form would throw.
    if (const auto* e = std::any_cast<VPNError>(&error.detail)) {
        return *e;
    }
    return std::nullopt;
}

// None has two meanings here: the Error carries no VPNError, or it carries one without a local
// cause.
std::optional<LocalCause> localCauseOf(const Error& error)
{
    if (const auto* e = std::any_cast<VPNError>(&error.detail)) {
        return e->localCause();
    }
    return std::nullopt;
}

} // namespace tanvex::common::vpn
