/*
 * Builds the main screen's configuration and its banner, and gives the banner its own hash and
 * text form, since BannerArgs does not derive from ValueArgs.
 */
#include "app/navigation/screen/args/VPNArgs.h"

namespace tanvex::app::navigation {

using ui::servers::ServerOptionItem;

VPNArgs::BannerArgs::BannerArgs(ui::vpn::BannerState::BannerInfo info, std::optional<QString> actionMetric,
                                QString action, std::optional<QString> metric, std::optional<QString> actionGroup)
    : info(std::move(info)),
      actionMetric(std::move(actionMetric)),
      action(std::move(action)),
      metric(std::move(metric)),
      actionGroup(std::move(actionGroup))
{
}

// A placeholder image for the reader to overwrite; `info` is a required element, so a successful
// read replaces it.
VPNArgs::BannerArgs::BannerArgs() : info(ui::vpn::BannerState::BannerInfo::Image{})
{
}

std::int32_t VPNArgs::BannerArgs::hashCode() const
{
    return common::text::recordHash(fields());
}

QString VPNArgs::BannerArgs::toString() const
{
    return common::text::recordText(u"BannerArgs", fieldNames(), fields());
}

// The other fields keep their member initialisers: Idle, no banner, no promotion, no account and
// no hint.
VPNArgs::VPNArgs(ServerOptionItem choice) : choice(std::move(choice))
{
}

VPNArgs::VPNArgs(common::vpn::VPNState state, ServerOptionItem choice, std::optional<BannerArgs> banner,
                 std::optional<ui::vpn::VPNUIState::PromoteConfig> promoteText, bool hasAccount,
                 bool showPersonalServersHint)
    : state(std::move(state)),
      choice(std::move(choice)),
      banner(std::move(banner)),
      promoteText(promoteText),
      hasAccount(hasAccount),
      showPersonalServersHint(showPersonalServersHint)
{
}

// Used when reading. `choice` gets an empty row first, and a text without "choice" is refused.
VPNArgs::VPNArgs() : choice(common::json::JsonAccess::make<ServerOptionItem>())
{
}

} // namespace tanvex::app::navigation
