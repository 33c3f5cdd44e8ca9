/*
 * Builds the help-centre address setting once, on first use, with a default address that a build
 * can replace by defining TANVEX_HELP_CENTER_ROOT.
 */
#include "common/features/support/desk/SupportDeskKeys.h"

#ifndef TANVEX_HELP_CENTER_ROOT
#define TANVEX_HELP_CENTER_ROOT "https://help.tanvex.example/hc/"
#endif

namespace tanvex::common::support {

const settings::SettingsKey<QString>& SupportDeskKeys::HelpCenterRoot()
{
    static const auto key =
        settings::settingsKey<QString>(QStringLiteral("help_center_root"), QStringLiteral(TANVEX_HELP_CENTER_ROOT));
    return key;
}

} // namespace tanvex::common::support
