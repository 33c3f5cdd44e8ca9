#pragma once

#include "common/presentation/toolbar/ToolbarState.h"

#include <memory>

namespace tanvex::app::ui::account {

// The toolbar's information button: the Info icon in the default tint, `responder` (may be none)
// as the anchor of an accent bubble pointing at it, running `action`.
[[nodiscard]] common::presentation::ToolbarAction infoToolbarAction(
    std::shared_ptr<common::presentation::AccentInfoResponder> responder, common::presentation::Callback action);

} // namespace tanvex::app::ui::account
