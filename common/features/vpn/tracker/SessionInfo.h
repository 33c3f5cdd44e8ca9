#pragma once

#include "common/features/vpn/connection/VpnTypes.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace tanvex::common::vpn {

// 30 lower-case hexadecimal characters: a new random id of a session, cascade or connection.
[[nodiscard]] QString newTrackerId();

// The errors of one cascade and its start and end.
struct SessionInfo {
    QString id = newTrackerId();
    qint64 startTime = 0;
    std::optional<qint64> endTime;
    bool active = true;
    QList<VPNErrorType> errors;

    // A new session starting now.
    [[nodiscard]] static SessionInfo newSession();
    [[nodiscard]] SessionInfo newError(VPNErrorType error) const;
    [[nodiscard]] SessionInfo endSession() const;
    [[nodiscard]] std::optional<std::chrono::milliseconds> duration() const;
    // The last recorded cause other than FailedConnection, once the session has failed as a
    // whole (it holds FailedConnection); none otherwise.
    [[nodiscard]] std::optional<VPNErrorType> failureCause() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const SessionInfo&) const = default;
};

} // namespace tanvex::common::vpn
