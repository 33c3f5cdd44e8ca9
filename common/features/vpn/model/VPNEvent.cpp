/*
 * Lists the connection events and gives each its analytics key, both written out by hand beside
 * the enum.
 */
#include "common/features/vpn/model/VPNEvent.h"
#include "common/features/vpn/model/BannerConditionInputs.h"

namespace tanvex::common::vpn {

const QList<VPNEvent>& allVPNEvents()
{
    // Nothing derives this list from the enum, so a new enumerator has to be added here and in
    // key(), in declaration order.
    static const QList<VPNEvent> all{VPNEvent::Connected,       VPNEvent::Connecting,     VPNEvent::TouchConnect,
                                     VPNEvent::TouchDisconnect, VPNEvent::UserDisconnect, VPNEvent::NotUserDisconnect,
                                     VPNEvent::AppDisconnect};
    return all;
}

QString key(VPNEvent event)
{
    switch (event) {
    case VPNEvent::Connected: return QStringLiteral("connected");
    case VPNEvent::Connecting: return QStringLiteral("connecting");
    case VPNEvent::TouchConnect: return QStringLiteral("touch_connect");
    case VPNEvent::TouchDisconnect: return QStringLiteral("touch_disconnect_connected");
    case VPNEvent::UserDisconnect: return QStringLiteral("user_disconnected");
    case VPNEvent::NotUserDisconnect: return QStringLiteral("server_forced_disconnect");
    case VPNEvent::AppDisconnect: return QStringLiteral("app_forced_disconnect");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

} // namespace tanvex::common::vpn
