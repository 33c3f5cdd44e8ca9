#pragma once

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/coroutines/Task.h"
#include "common/core/remote_config/store/ConfigStore.h"

#include <QString>

#include <memory>

namespace tanvex::common::remote_config {

// The configured link ("web_login", "web_support", "email_support"), else the built-in default.
[[nodiscard]] coroutines::Task<QString> webSignInLink(std::shared_ptr<const ConfigStore> store);
[[nodiscard]] coroutines::Task<QString> webSupportLink(std::shared_ptr<const ConfigStore> store);
[[nodiscard]] coroutines::Task<QString> emailSupportLink(std::shared_ptr<const ConfigStore> store);

// Settings keys of the links.
struct LinkKeys {
    // "service_web_site": an address on the service's own web site (https; its host and port are
    // the site); default: the built-in web sign-in link. Only links there get the account token.
    // A local setting: the remote configuration names links but never this site.
    [[nodiscard]] static const settings::SettingsKey<QString>& ServiceWebSite();
};

// The service's web site of `settings`, else the default.
[[nodiscard]] QString serviceWebSite(const settings::ObservableSettings& settings);

} // namespace tanvex::common::remote_config
