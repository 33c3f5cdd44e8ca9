#pragma once

#include "common/core/utils/json/Json.h"

namespace tanvex::app::ui::vpn {

// The state of the main connect screen. So far it holds what travels in the screen's
// navigation arguments.
struct VPNUIState {
    // The target of the promotion button.
    enum class PromoteConfig { Share, Affiliate };
};

TANVEX_JSON_NAMED_ENUM(VPNUIState::PromoteConfig, "com.tanvex.xpl.ui.vpn.model.VPNUIState.PromoteConfig",
                       {Share, "Share"}, {Affiliate, "Affiliate"})

} // namespace tanvex::app::ui::vpn
