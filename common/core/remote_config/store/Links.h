#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/remote_config/store/ConfigStore.h"

#include <QString>

#include <memory>

namespace tanvex::common::remote_config {

// The configured link ("web_login", "web_support", "email_support"), else the built-in default.
[[nodiscard]] coroutines::Task<QString> webSignInLink(std::shared_ptr<const ConfigStore> store);
[[nodiscard]] coroutines::Task<QString> webSupportLink(std::shared_ptr<const ConfigStore> store);
[[nodiscard]] coroutines::Task<QString> emailSupportLink(std::shared_ptr<const ConfigStore> store);

} // namespace tanvex::common::remote_config
