#include "platform/tunnel/Ikev2Identity.h"

#include <QHostAddress>
#include <QString>

namespace tanvex::platform::tunnel {

bool namesOneServer(QStringView identity)
{
    const QStringView id = identity.trimmed();
    if (id.isEmpty() || id.startsWith(u'%') || id.contains(u'*')) {
        return false;
    }
    QHostAddress address;
    if (address.setAddress(id.toString())) {
        return !address.isEqual(QHostAddress::AnyIPv4) && !address.isEqual(QHostAddress::AnyIPv6);
    }
    return true;
}

} // namespace tanvex::platform::tunnel
