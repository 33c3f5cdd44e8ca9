/*
 * Assembles an account for tests in two steps, first a user model and then the immutable, shared
 * account model that takes it over, with fixed or empty values wherever the caller has no say.
 */
#include "common/ui/support/testing/SupportFakes.h"

namespace tanvex::common::support::testing {

account::AccountModelPtr makeAccount(QString email, QString phone, QString token,
                                     std::optional<account::AccountModel::SubscriptionModel> general,
                                     std::optional<account::AccountModel::SubscriptionModel> vip)
{
    // The token is copied here and moved only into the account model below, so both models hold
    // the same text; moving it here already would leave nothing reliable for the second use.
    account::UserModel user(std::move(email), std::move(phone), {}, {}, {}, token, {}, {}, {}, {}, {}, {});
    return std::make_shared<const account::AccountModel>(std::move(user), std::nullopt,
                                                         QList<account::AccountModel::ServerPurchaseModel>{},
                                                         std::nullopt, std::nullopt,
                                                         QList<account::AccountModel::DeviceModel>{}, false,
                                                         std::move(token), QStringLiteral("sample.tanvex.test"),
                                                         std::move(general), std::move(vip));
}

} // namespace tanvex::common::support::testing
