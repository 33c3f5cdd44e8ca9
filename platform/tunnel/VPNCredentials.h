#pragma once

#include <QByteArray>

namespace tanvex::platform::tunnel {

// The tunnel's user name and password as UTF-8 bytes. Deliberately without a text form.
struct VPNCredentials {
    QByteArray username;
    QByteArray password;
};

} // namespace tanvex::platform::tunnel
