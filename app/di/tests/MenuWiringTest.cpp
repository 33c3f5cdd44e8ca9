// The menu's pop-ups and screens as the child resolver asks for them: with the request's component
// context, configuration and navigator, the rest from the registry.
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/menu/email_support/EmailSupportVMImpl.h"
#include "app/ui/other_platforms/OtherPlatformsVMImpl.h"
#include "app/ui/settings/SettingsReconnectReminder.h"
#include "common/core/di/Registry.h"
#include "common/presentation/component/ComponentContext.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

// Resolves menu view models from a registry test bed and checks their concrete type, their
// starting state and whether a second request gives a separate object. Each test makes its own
// Request, takes a fresh parameter set from params(), adds a configuration where the view model
// needs one, and asks the registry with it. The component context and the navigator of all those
// sets come from the one route harness held here, so requests within a test share a root and
// differ only in their child key.
struct Request {
    testbed::RegistryTestbed bed;
    navigation::testing::RouteHarness routes{{navigation::CNSplashArgs::instance()}};
    int made = 0;

    common::di::Parameters params()
    {
        common::di::Parameters p;
        // The counter goes up before it is used, so a test's first request gets "child1" and its
        // second "child2"; two view models alive at once thus hang under the same root with
        // different keys.
        p.add<common::component::ComponentContext>(
            common::component::childContext(*routes.root, QStringLiteral("child%1").arg(++made)));
        p.add<navigation::TanvexNavigator>(routes.navigator);
        return p;
    }
};

TEST(MenuWiringTest, TheEmailSupportPopUpShowsTheAddressOfItsConfiguration)
{
    Request r;
    auto p = r.params();
    p.add<navigation::EmailSupportArgs>(
        std::make_shared<navigation::EmailSupportArgs>(QStringLiteral("help@tanvex.example")));
    const auto vm = r.bed.registry().get<ui::menu::EmailSupportVM>(p);
    // A dynamic_cast of a null pointer gives null, so this one check covers both a missing object
    // and a wrong type, and guards the dereference that follows.
    ASSERT_NE(dynamic_cast<ui::menu::EmailSupportVMImpl*>(vm.get()), nullptr);
    EXPECT_EQ(vm->stateValue().emailLink, QStringLiteral("help@tanvex.example"));
}

TEST(MenuWiringTest, EachOtherPlatformsRequestMakesANewScreenListingTheEditionsAlwaysShown)
{
    Request r;
    const auto first = r.bed.registry().get<ui::other_platforms::OtherPlatformsVM>(r.params());
    const auto second = r.bed.registry().get<ui::other_platforms::OtherPlatformsVM>(r.params());
    ASSERT_NE(dynamic_cast<ui::other_platforms::OtherPlatformsVMImpl*>(first.get()), nullptr);
    // Both pointers are still held here, so different addresses mean two live objects and not one
    // address used again.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->stateValue().platforms, ui::other_platforms::alwaysListed());
}

TEST(MenuWiringTest, EachReconnectReminderRequestMakesANewOne)
{
    Request r;
    const auto first = r.bed.registry().get<ui::settings::SettingsReconnectReminder>(r.params());
    const auto second = r.bed.registry().get<ui::settings::SettingsReconnectReminder>(r.params());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace tanvex::app::di
