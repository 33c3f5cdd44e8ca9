#pragma once

#include "common/features/vpn/connection/VpnTypes.h"
#include "platform/tunnel/TunnelNotice.h"

#include <QtGlobal>

#include <functional>

namespace tanvex::common::vpn {

// A raw tunnel status as a state: 2 and 4 Connecting, 3 Connected, anything else Idle.
[[nodiscard]] VPNState asState(qint64 status);
// The tunnel counts as down at 0 and 1 only.
[[nodiscard]] constexpr bool isTunnelDown(qint64 status)
{
    return status == 0 || status == 1;
}

// An adapter's notice about its tunnel as the feature's.
[[nodiscard]] TunnelNotice asNotice(platform::tunnel::TunnelNotice notice);

// Runs `fn` at once on the main thread, else posts it there (adapter callbacks).
void onMainThread(std::function<void()> fn);

} // namespace tanvex::common::vpn
