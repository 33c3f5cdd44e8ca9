#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/remote_config/model/MainConfigResponse.h"

namespace tanvex::common::remote_config {

// Settings keys of the remote configuration.
struct ConfigKeys {
    // "passed_cn_check": the back end has delivered a main configuration once; default false.
    [[nodiscard]] static const settings::SettingsKey<bool>& PassedCNCheck();
    // "AppCastUrl": the update feed address (read by the native updater); absent by default.
    [[nodiscard]] static const settings::NullableSettingsKey<QString>& AppCastUrl();
    // "MainConfig": the chosen cohort as {"id","weight","item"}; absent by default.
    [[nodiscard]] static const settings::NullableSettingsKey<MainCohort>& MainConfig();
};

} // namespace tanvex::common::remote_config
