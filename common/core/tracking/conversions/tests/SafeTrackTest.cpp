/*
 * Checks what safeTrack passes to the client and what it leaves in the settings. The fixture
 * registers a settings store in the service registry and a recording core takes the place of the
 * native client. Both tests process events until the recorded call arrives, and only then read the
 * stored conversion value.
 */
#include "common/core/tracking/conversions/FakeFBCore.h"

#include "common/core/app/App.h"
#include "common/core/cache/settings/CNKeys.h"
#include "common/core/cache/settings/tests/TempSettings.h"
#include "common/core/di/Registry.h"

#include <gtest/gtest.h>

namespace tanvex::common::tracking {
namespace {

class SafeTrackTest : public settings::testing::TempSettings {
protected:
    void SetUp() override
    {
        // The registry hands out the fixture's own store, so conversionValue() reads the object
        // the test has set up.
        app::setKoinApp(di::Registry::start({di::Module::create(
            [store = store](di::Module& m) { m.single<settings::SettingsStore>([store] { return store; }); })}));
    }

    qint32 conversionValue() { return await(store->get(settings::CNKeys::CurrentConversionValue())); }

    std::shared_ptr<FakeFBCore> core = std::make_shared<FakeFBCore>();
};

TEST_F(SafeTrackTest, SignInRaisesTheConversionEveryTimeAndKeepsTheHighestScore)
{
    EXPECT_EQ(key(FBEvent::SignIn), QStringLiteral("sign_in"));
    EXPECT_EQ(score(FBEvent::SignIn), 2);
    const QVariantMap params{{QStringLiteral("method"), QStringLiteral("phone")}};
    core->safeTrack(FBEvent::SignIn, params);
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return core->calls.size() == 1; }));
    EXPECT_TRUE(core->calls.at(0).updateConversion);
    EXPECT_EQ(core->calls.at(0).params, params);
    EXPECT_EQ(conversionValue(), 2);

    // The stored 2 equals the event's score of 2, and the conversion is still updated: only a
    // higher stored value holds it back.
    core->safeTrack(FBEvent::SignIn, {{QStringLiteral("method"), QStringLiteral("email")}});
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return core->calls.size() == 2; }));
    EXPECT_TRUE(core->calls.at(1).updateConversion);
    EXPECT_EQ(conversionValue(), 2);
}

TEST_F(SafeTrackTest, AHigherStoredValueIsNotRaised)
{
    await(store->set(settings::CNKeys::CurrentConversionValue(), 5));
    // With 5 stored against a score of 2, the event is still sent, but without the update.
    core->safeTrack(FBEvent::SignIn, {});
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return core->calls.size() == 1; }));
    EXPECT_FALSE(core->calls.at(0).updateConversion);
    EXPECT_EQ(conversionValue(), 5);
}

} // namespace
} // namespace tanvex::common::tracking
