#pragma once

#include <QStringView>

namespace tanvex::platform::tunnel {

// Whether an IKEv2 remote identity names one server, so that only a certificate for that name
// passes. An empty identity, charon's keywords (%any, %any6 and the other words that start
// with %), a pattern with '*' and the unspecified addresses match any certificate the responder
// shows: they name none.
[[nodiscard]] bool namesOneServer(QStringView identity);

} // namespace tanvex::platform::tunnel
