#pragma once

#include <QList>
#include <QString>

namespace tanvex::common::vpn {

// Connection events reported in "ConnectionStatusNew", in declaration order.
enum class VPNEvent {
    Connected,
    Connecting,
    TouchConnect,
    TouchDisconnect,
    UserDisconnect,
    NotUserDisconnect,
    AppDisconnect,
};

[[nodiscard]] const QList<VPNEvent>& allVPNEvents();
// The analytics key, e.g. "touch_disconnect_connected".
[[nodiscard]] QString key(VPNEvent event);

} // namespace tanvex::common::vpn
