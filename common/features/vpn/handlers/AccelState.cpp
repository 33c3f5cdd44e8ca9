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
