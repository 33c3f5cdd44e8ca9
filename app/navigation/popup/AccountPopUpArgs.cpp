/*
 * Holds the constructors and text forms of the two pop-up arguments that carry a sign-in token,
 * which the text forms mask.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"

#include <tuple>

namespace tanvex::app::navigation {

DevicesLimitReachedArgs::DevicesLimitReachedArgs(QString link, QList<ui::account::DevicesState::Device> devices,
                                                 std::optional<QString> token)
    : link(std::move(link)), devices(std::move(devices)), token(std::move(token))
{
}

QString DevicesLimitReachedArgs::toString() const
{
    // A named local, since std::tie binds references to lvalues; the tied values must keep the
    // order of the declared fields.
    const std::optional<QString> shownToken = maskedSecret(token);
    return common::text::recordText(u"DevicesLimitReachedArgs", fieldNames(), std::tie(link, devices, shownToken));
}

DeviceSignOutArgs::DeviceSignOutArgs(QString deviceType, QString deviceName, QString deviceId, QString token)
    : deviceType(std::move(deviceType)),
      deviceName(std::move(deviceName)),
      deviceId(std::move(deviceId)),
      token(std::move(token))
{
}

QString DeviceSignOutArgs::toString() const
{
    // The fixed mask shows neither the token's length nor whether it is empty.
    const QString shownToken = QStringLiteral("***");
    return common::text::recordText(u"DeviceSignOutArgs", fieldNames(),
                                    std::tie(deviceType, deviceName, deviceId, shownToken));
}

} // namespace tanvex::app::navigation
