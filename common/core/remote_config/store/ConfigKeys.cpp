#include "common/core/remote_config/store/ConfigKeys.h"

namespace tanvex::common::remote_config {

const settings::SettingsKey<bool>& ConfigKeys::PassedCNCheck()
{
    static const settings::SettingsKey<bool> key = settings::settingsKey<bool>(QStringLiteral("passed_cn_check"), false);
    return key;
}

const settings::NullableSettingsKey<QString>& ConfigKeys::AppCastUrl()
{
    static const settings::NullableSettingsKey<QString> key =
        settings::nullableSettingsKey<QString>(QStringLiteral("AppCastUrl"));
    return key;
}

const settings::NullableSettingsKey<MainCohort>& ConfigKeys::MainConfig()
{
    static const settings::NullableSettingsKey<MainCohort> key =
        settings::nullableSettingsKey<MainCohort>(QStringLiteral("MainConfig"));
    return key;
}

} // namespace tanvex::common::remote_config
