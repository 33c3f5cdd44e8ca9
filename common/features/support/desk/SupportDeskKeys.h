#pragma once

#include "common/core/cache/settings/SettingsKey.h"

namespace tanvex::common::support {

// Settings of the support desk.
struct SupportDeskKeys {
    // "help_center_root": the help centre's address up to and including "/hc/"; an article is
    // this, the locale, "/articles/" and the article id.
    [[nodiscard]] static const settings::SettingsKey<QString>& HelpCenterRoot();
};

} // namespace tanvex::common::support
