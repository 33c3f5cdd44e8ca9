/*
 * Builds ready-made account and server values for navigation tests, filling fields the caller does
 * not choose with fixed text so that two calls with equal arguments give equal contents.
 */
#include "app/navigation/testing/NavigationFakes.h"

namespace tanvex::app::navigation::testing {

common::account::AccountModelPtr makeAccount(QString email, std::optional<QString> inviteCode,
                                             QList<common::account::AccountModel::ServerPurchaseModel> personalServers,
                                             QList<common::account::AccountModel::DeviceModel> devices)
{
    common::account::UserModel user;
    user.email = std::move(email);
    user.phone = QStringLiteral("86100");
    user.password = QStringLiteral("pw");
    // The model is shared as const, so a test that needs a different account builds another one
    // and does not edit this one in place.
    return std::make_shared<const common::account::AccountModel>(user, std::move(inviteCode),
                                                                 std::move(personalServers), std::nullopt, std::nullopt,
                                                                 std::move(devices), false, QStringLiteral("token"));
}

common::servers::ServerModel makeServer(QString id, QString countryCode, common::account::AccessTier tier,
                                        bool selected)
{
    common::servers::ServerModel s;
    s.id = std::move(id);
    // Copied, not moved, because the next two lines still read it: "gb" gives the name "gb land"
    // and the city "gb city".
    s.countryCode = countryCode;
    s.countryName = countryCode + QStringLiteral(" land");
    s.city = countryCode + QStringLiteral(" city");
    s.accessTier = tier;
    s.selected = selected;
    return s;
}

} // namespace tanvex::app::navigation::testing
