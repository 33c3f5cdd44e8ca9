/*
 * Builds a stored account from the few values a test cares about and leaves the rest empty.
 */
#pragma once

// Accounts for the account screens' tests.

#include "common/features/account/AccountModel.h"

#include <QList>
#include <QString>

#include <memory>

namespace tanvex::app::ui::account::testing {

using Device = common::account::AccountModel::DeviceModel;

// A signed-in account with these credentials and devices.
inline common::account::AccountModelPtr makeAccount(QString email, QString phone, QString password,
                                                    QList<Device> devices = {},
                                                    QString token = QStringLiteral("token-1"))
{
    // The token is needed twice: it is copied into the user here and moved into the account below,
    // so this has to come first. With the default, both hold "token-1".
    common::account::UserModel user(std::move(email), std::move(phone), std::move(password), {}, {}, token, {}, {}, {},
                                    {}, {}, {});
    // The arguments go by position; the `false` before the token is isBanned.
    return std::make_shared<const common::account::AccountModel>(
        user, std::nullopt, QList<common::account::AccountModel::ServerPurchaseModel>{}, std::nullopt, std::nullopt,
        std::move(devices), false, std::move(token));
}

} // namespace tanvex::app::ui::account::testing
