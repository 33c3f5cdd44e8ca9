#include "platform/tunnel/TunnelNotice.h"

#include "platform/tunnel/TunnelMessages.h"

namespace tanvex::platform::tunnel {

std::optional<TunnelNotice> noticeFromId(QStringView id)
{
    if (id == QLatin1String(ipc::kNoticeNameServersNotSet)) {
        return TunnelNotice::NameServersNotSet;
    }
    if (id == QLatin1String(ipc::kNoticeIpv6NotBlocked)) {
        return TunnelNotice::Ipv6NotBlocked;
    }
    if (id == QLatin1String(ipc::kNoticeNameServersNotGiven)) {
        return TunnelNotice::NameServersNotGiven;
    }
    if (id == QLatin1String(ipc::kNoticeHoldNotExclusive)) {
        return TunnelNotice::HoldNotExclusive;
    }
    return std::nullopt; // no helper sends the ends of a tunnel as notices: the application tells them
}

QString toString(TunnelNotice notice)
{
    switch (notice) {
    case TunnelNotice::NameServersNotSet: return QStringLiteral("NameServersNotSet");
    case TunnelNotice::Ipv6NotBlocked: return QStringLiteral("Ipv6NotBlocked");
    case TunnelNotice::NameServersNotGiven: return QStringLiteral("NameServersNotGiven");
    case TunnelNotice::HoldNotExclusive: return QStringLiteral("HoldNotExclusive");
    case TunnelNotice::HelperStopped: return QStringLiteral("HelperStopped");
    case TunnelNotice::CharonStopped: return QStringLiteral("CharonStopped");
    case TunnelNotice::ServerNotAnswering: return QStringLiteral("ServerNotAnswering");
    case TunnelNotice::TunnelEnded: return QStringLiteral("TunnelEnded");
    }
    return QStringLiteral("HelperStopped");
}

} // namespace tanvex::platform::tunnel
