/*
 * Describes what the main connect screen shows before any live update reaches it. The row in
 * `choice` is the one value a caller must give; the rest have defaults, which the serial form
 * omits. The nested banner is a value of its own, with the same field-list pattern but without
 * `transition`, because it is not a screen. Fields, record list and JSON record have to be changed
 * together.
 */
#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "app/ui/servers/model/ServerOptionItem.h"
#include "app/ui/vpn/model/BannerState.h"
#include "app/ui/vpn/model/VPNUIState.h"
#include "common/features/vpn/model/VPNState.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tanvex::app::navigation {

// The main connect screen: the first state it shows. Built by MainArgsProvider only.
class VPNArgs final : public ValueArgs<VPNArgs, ScreenVMArgs> {
public:
    // The remote banner to show, with the action its button runs and its analytics names.
    class BannerArgs {
    public:
        // The optional names come between the required values, so a call has to pass std::nullopt
        // for each one it lacks.
        BannerArgs(ui::vpn::BannerState::BannerInfo info, std::optional<QString> actionMetric, QString action,
                   std::optional<QString> metric, std::optional<QString> actionGroup);

        ui::vpn::BannerState::BannerInfo info;
        std::optional<QString> actionMetric;
        QString action;
        std::optional<QString> metric;
        std::optional<QString> actionGroup;

        // Feeds equality, hash and text form below, so a field missing here would be ignored by
        // all three.
        TANVEX_RECORD_FIELDS(info, actionMetric, action, metric, actionGroup)
        bool operator==(const BannerArgs& other) const { return fields() == other.fields(); }
        [[nodiscard]] std::int32_t hashCode() const;
        // "BannerArgs(info=..., actionMetric=..., action=..., metric=..., actionGroup=...)".
        [[nodiscard]] QString toString() const;

    private:
        // Private because a banner without its info and action has no meaning outside the reader.
        BannerArgs();
        friend struct common::json::JsonAccess;
    };

    // Explicit, so a server row does not convert silently into a screen configuration.
    explicit VPNArgs(ui::servers::ServerOptionItem choice);
    VPNArgs(common::vpn::VPNState state, ui::servers::ServerOptionItem choice, std::optional<BannerArgs> banner = {},
            std::optional<ui::vpn::VPNUIState::PromoteConfig> promoteText = {}, bool hasAccount = false,
            bool showPersonalServersHint = false);

    // A snapshot: it takes part in equality, so configurations built in Idle and in Connected
    // differ even with the same row.
    common::vpn::VPNState state = common::vpn::VPNState::Idle; // when the configuration was built
    ui::servers::ServerOptionItem choice; // the current server's row, or the optimal one
    std::optional<BannerArgs> banner;
    std::optional<ui::vpn::VPNUIState::PromoteConfig> promoteText; // none without an account
    bool hasAccount = false;
    bool showPersonalServersHint = false;

    // The banner is compared through its own operator==, so a change in one of its metric names
    // makes the whole configuration unequal.
    TANVEX_RECORD_FIELDS(state, choice, banner, promoteText, hasAccount, showPersonalServersHint)

private:
    VPNArgs();
    friend struct common::json::JsonAccess;
};

// The banner's optional names are required but nullable, so they are written as null and must be
// present when read. VPNArgs treats its own optional fields differently: a missing banner or
// promoteText is left out and reads back as none.
TANVEX_JSON_SERIAL_RECORD(VPNArgs::BannerArgs, TANVEX_SCREEN_ARGS_NAME(VPNArgs.BannerArgs),
                          TANVEX_JSON_REQUIRED(info, "info"),
                          TANVEX_JSON_REQUIRED_NULLABLE(actionMetric, "actionMetric"),
                          TANVEX_JSON_REQUIRED(action, "action"), TANVEX_JSON_REQUIRED_NULLABLE(metric, "metric"),
                          TANVEX_JSON_REQUIRED_NULLABLE(actionGroup, "actionGroup"))
TANVEX_JSON_SERIAL_RECORD(VPNArgs, TANVEX_SCREEN_ARGS_NAME(VPNArgs), TANVEX_JSON_DEFAULT(transition, "transition"),
                          TANVEX_JSON_DEFAULT(state, "state"), TANVEX_JSON_REQUIRED(choice, "choice"),
                          TANVEX_JSON_DEFAULT(banner, "banner"), TANVEX_JSON_DEFAULT(promoteText, "promoteText"),
                          TANVEX_JSON_DEFAULT(hasAccount, "hasAccount"),
                          TANVEX_JSON_DEFAULT(showPersonalServersHint, "showPersonalServersHint"))

} // namespace tanvex::app::navigation
