#include "common/features/account/AccountKeys.h"

namespace tanvex::common::account {

const settings::NullableSettingsKey<AccountResponse>& AccountKeys::Account()
{
    static const auto key = settings::nullableSettingsKey<AccountResponse>(QStringLiteral("account"));
    return key;
}

const settings::SettingsKey<bool>& AccountKeys::EmptyRadiusEver()
{
    static const auto key = settings::settingsKey<bool>(QStringLiteral("empty_radius_ever"), false);
    return key;
}

const settings::SettingsKey<qint64>& AccountKeys::EmptyRadiusTime()
{
    static const auto key = settings::settingsKey<qint64>(QStringLiteral("empty_radius_time"), 0);
    return key;
}

const settings::SettingsKey<bool>& AccountKeys::WasSampleMailSuccessfullyCreated()
{
    static const auto key = settings::settingsKey<bool>(QStringLiteral("wasSampleMailSuccessfullyCreated"), false);
    return key;
}

const settings::SettingsKey<bool>& AccountKeys::HadAccount()
{
    static const auto key = settings::settingsKey<bool>(QStringLiteral("HasEverHadAccount"), false);
    return key;
}

} // namespace tanvex::common::account
