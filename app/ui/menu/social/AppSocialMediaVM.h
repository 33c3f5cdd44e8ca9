#pragma once

#include "common/core/utils/json/Json.h"

namespace tanvex::app::ui::menu {

// The model of the social-media pop-up. So far it holds what travels in the pop-up's
// configuration: which channel it presents.
struct AppSocialMediaVM {
    enum class Type { Telegram, Twitter };
};

TANVEX_JSON_NAMED_ENUM(AppSocialMediaVM::Type, "com.tanvex.xpl.ui.menu.social.AppSocialMediaVM.Type",
                       {Telegram, "Telegram"}, {Twitter, "Twitter"})

} // namespace tanvex::app::ui::menu
