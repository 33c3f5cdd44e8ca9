#pragma once

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/features/vpn/testing/VpnFakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tanvex::common::vpn::testing {

// What every VPN test is wired with: the app identity, an owned scope (cancelled when the test
// ends), a settings store in a temporary folder and recording analytics with the user-action
// layer over them. Members of a fixture built on it may use all of these in their initialisers.
class VpnWiring : public ::testing::Test {
protected:
    ~VpnWiring() override { scope->cancel(); }

    IdentityInstalled identity;
    QTemporaryDir dir;
    coroutines::OwnedScope scope;
    std::shared_ptr<settings::SettingsStore> store = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
    std::shared_ptr<tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<tracking::UserActionAnalytics> userActions =
        std::make_shared<tracking::UserActionAnalytics>(analytics, utils::identityPtr());
};

// The virtual clock, made before the rest of the wiring, which may read the clock.
struct VirtualTime {
    coroutines::ScopedVirtualClock clock;
};

// The wiring on the virtual clock, with the helpers that drive it.
class VpnVirtualTimeTest : protected VirtualTime, public VpnWiring {
protected:
    void settle(int rounds = 5) { coroutines::settle(*clock, rounds); }
    void advance(qint64 ms)
    {
        settle();
        clock->advanceBy(ms);
        settle();
    }
    template <class T>
    T await(coroutines::Task<T> task)
    {
        return coroutines::runTest(*clock, std::move(task));
    }
};

} // namespace tanvex::common::vpn::testing
