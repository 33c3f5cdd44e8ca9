/*
 * Keeps one session as a plain value: newError() and endSession() leave their object untouched and
 * return a changed copy with the same id, so a caller replaces its session instead of editing it.
 * failureCause() reads the gathered errors and, for a denied permission on Android, the duration,
 * which exists only after endSession().
 */
#include "common/features/vpn/tracker/SessionInfo.h"

#include "common/core/utils/Platform.h"
#include "common/core/utils/TimeUtils.h"
#include "common/core/utils/UuidUtils.h"

namespace tanvex::common::vpn {

QString newTrackerId()
{
    return utils::compactUUID().toLower();
}

SessionInfo SessionInfo::newSession()
{
    SessionInfo s;
    s.startTime = utils::now();
    return s;
}

SessionInfo SessionInfo::newError(VPNErrorType error) const
{
    SessionInfo s = *this;
    s.errors.append(error);
    return s;
}

SessionInfo SessionInfo::endSession() const
{
    SessionInfo s = *this;
    s.endTime = utils::now();
    s.active = false;
    return s;
}

std::optional<std::chrono::milliseconds> SessionInfo::duration() const
{
    if (!endTime) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(*endTime - startTime);
}

std::optional<VPNErrorType> SessionInfo::failureCause() const
{
    if (!errors.contains(VPNErrorType::FailedConnection)) {
        return std::nullopt;
    }
    std::optional<VPNErrorType> candidate;
    // Walks from the newest error back, so RadiusError, ConnectionTimeout, FailedConnection gives
    // ConnectionTimeout.
    for (auto it = errors.crbegin(); it != errors.crend(); ++it) {
        if (*it != VPNErrorType::FailedConnection) {
            candidate = *it;
            break;
        }
    }
    if (!candidate) {
        return std::nullopt;
    }
    // On Android a denial in a session shorter than two seconds is reported as
    // AndroidAlwaysOnFailure: 1500 ms qualifies, 2000 ms does not. A session without an end has no
    // duration and stays PermissionDenied.
    if (*candidate == VPNErrorType::PermissionDenied && utils::isAndroid(utils::platform())) {
        const auto d = duration();
        if (d && *d < std::chrono::seconds(2)) {
            return VPNErrorType::AndroidAlwaysOnFailure;
        }
    }
    return candidate;
}

QString SessionInfo::toString() const
{
    QStringList names;
    for (VPNErrorType e : errors) {
        names.append(entryName(e));
    }
    return QStringLiteral("SessionInfo(id=") + id + QStringLiteral(", startTime=") + QString::number(startTime) +
           QStringLiteral(", endTime=") + (endTime ? QString::number(*endTime) : QStringLiteral("null")) +
           QStringLiteral(", active=") + (active ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(", errors=[") + names.join(QStringLiteral(", ")) + QStringLiteral("])");
}

} // namespace tanvex::common::vpn
