#include "common/features/vpn/handlers/AccelState.h"

#include "common/core/coroutines/Dispatch.h"

#include <QCoreApplication>
#include <QThread>

namespace tanvex::common::vpn {

VPNState asState(qint64 status)
{
    switch (status) {
    case 2:
    case 4: return VPNState::Connecting;
    case 3: return VPNState::Connected;
    default: return VPNState::Idle;
    }
}

TunnelNotice asNotice(platform::tunnel::TunnelNotice notice)
{
    switch (notice) {
    case platform::tunnel::TunnelNotice::NameServersNotSet: return TunnelNotice::NameServersNotSet;
    case platform::tunnel::TunnelNotice::Ipv6NotBlocked: return TunnelNotice::Ipv6NotBlocked;
    case platform::tunnel::TunnelNotice::NameServersNotGiven: return TunnelNotice::NameServersNotGiven;
    case platform::tunnel::TunnelNotice::HoldNotExclusive: return TunnelNotice::HoldNotExclusive;
    case platform::tunnel::TunnelNotice::HelperStopped: return TunnelNotice::HelperStopped;
    case platform::tunnel::TunnelNotice::CharonStopped: return TunnelNotice::CharonStopped;
    case platform::tunnel::TunnelNotice::ServerNotAnswering: return TunnelNotice::ServerNotAnswering;
    case platform::tunnel::TunnelNotice::TunnelEnded: return TunnelNotice::TunnelEnded;
    }
    return TunnelNotice::HelperStopped;
}

void onMainThread(std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    coroutines::postToMain(std::move(fn));
}

} // namespace tanvex::common::vpn
