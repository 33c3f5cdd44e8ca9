#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/features/account/AccountResponse.h"

namespace tanvex::common::account {

// Settings keys of the account repository.
struct AccountKeys {
    // The last accepted account record, its secret members left out (they live in the keychain).
    static const settings::NullableSettingsKey<AccountResponse>& Account();
    static const settings::SettingsKey<bool>& EmptyRadiusEver();
    static const settings::SettingsKey<qint64>& EmptyRadiusTime();
    static const settings::SettingsKey<bool>& WasSampleMailSuccessfullyCreated();
    static const settings::SettingsKey<bool>& HadAccount();
};

} // namespace tanvex::common::account
