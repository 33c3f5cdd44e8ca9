#pragma once

#include "common/core/result/Error.h"

#include <QList>
#include <QString>

namespace tanvex::common::vpn {

// Why a connection attempt failed, in declaration order.
enum class VPNErrorType {
    FailedConnection,
    RadiusError,
    NotLoggedIn,
    PermissionDenied,
    IncompleteConfig,
    ProfileCreationError,
    NoInternetConnection,
    ConnectionTimeout,
    OpenVPNConfigurationFailure,
    OpenVPNConnectionFailure,
    AndroidAlwaysOnFailure,
};

// Every entry in declaration order.
[[nodiscard]] const QList<VPNErrorType>& allVPNErrorTypes();
// What analytics and log texts report, e.g. "connection_timeout".
[[nodiscard]] QString metricStatus(VPNErrorType type);
// The entry's name, e.g. "RadiusError".
[[nodiscard]] QString entryName(VPNErrorType type);

class VPNError;
// A new VPNError of `type`.
[[nodiscard]] VPNError error(VPNErrorType type);

} // namespace tanvex::common::vpn
