#include "platform/tunnel/VPNStatus.h"

namespace tanvex::platform::tunnel {

QString toString(VPNStatus s)
{
    switch (s) {
    case VPNStatus::invalid: return QStringLiteral("invalid");
    case VPNStatus::disconnected: return QStringLiteral("disconnected");
    case VPNStatus::connecting: return QStringLiteral("connecting");
    case VPNStatus::connected: return QStringLiteral("connected");
    case VPNStatus::reasserting: return QStringLiteral("reasserting");
    case VPNStatus::disconnecting: return QStringLiteral("disconnecting");
    }
    return QStringLiteral("invalid");
}

} // namespace tanvex::platform::tunnel
