// The three server screens' view models as the child resolver asks for them: with the request's
// component context, configuration and navigator, the rest from the registry.
#include "app/navigation/screen/args/ServerArgs.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/servers/countries/ServerCountriesVMImpl.h"
#include "app/ui/servers/country_servers/CountryServersVMImpl.h"
#include "app/ui/servers/personal_servers/PersonalServersVMImpl.h"
#include "common/core/di/Registry.h"
#include "common/presentation/component/ComponentContext.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

using common::text::TextString;
using ui::servers::ServerOptionItem;

// Asks the registry for the view models of the three server screens and checks that their states
// reflect the configuration passed in. The request() helper does the common part: it packs a child
// context, the given configuration and the navigator into one parameter set and resolves the view
// model with it. The test bed, the route harness and the counter belong to the fixture, which
// gtest builds anew for each test.
class ServerScreensWiringTest : public ::testing::Test {
protected:
    // VM is named by the caller while Args is deduced from the pointer, and the configuration is
    // registered under that deduced type. Pass a shared_ptr to the exact, non-const configuration
    // type, since a pointer to const would be filed under another type.
    template <class VM, class Args>
    std::shared_ptr<VM> request(std::shared_ptr<Args> args)
    {
        common::di::Parameters p;
        // Every call takes a new key, "screen1", then "screen2" and so on, so the view models a
        // test holds at the same time don't share a child context key.
        p.add<common::component::ComponentContext>(
            common::component::childContext(*routes.root, QStringLiteral("screen%1").arg(++made)));
        p.add<Args>(std::move(args));
        p.add<navigation::TanvexNavigator>(routes.navigator);
        return bed.registry().get<VM>(p);
    }

    testbed::RegistryTestbed bed;
    navigation::testing::RouteHarness routes{
        {std::make_shared<const navigation::VPNArgs>(ServerOptionItem::optimal(false))}};
    int made = 0;
};

TEST_F(ServerScreensWiringTest, EachRequestMakesANewViewModelFromItsConfiguration)
{
    const QList<ServerOptionItem> germany = {
        ServerOptionItem("DE", TextString{"Germany"}, std::nullopt, std::nullopt, false)};
    // Each call builds an equal but separate configuration, so the two requests differ in nothing
    // but the child key and the configuration object.
    const auto countries = [&] {
        return request<ui::servers::ServerCountriesVM>(
            std::make_shared<navigation::ServerCountriesArgs>(QStringLiteral("de1"), true, germany));
    };
    const auto first = countries();
    const auto second = countries();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<ui::servers::ServerCountriesVMImpl*>(first.get()), nullptr);
    // The three state checks here compare with what the lambda passed in: the id "de1", the flag
    // true and the list with the one entry for Germany.
    EXPECT_EQ(first->stateValue().selectedId, QStringLiteral("de1"));
    EXPECT_EQ(first->stateValue().general, germany);
    EXPECT_TRUE(first->stateValue().personalServersAvailable);

    const auto cities = request<ui::servers::CountryServersVM>(std::make_shared<navigation::CountryServersArgs>(
        QStringLiteral("DE"), common::account::AccessTier::General, TextString{"Germany"},
        QList<ServerOptionItem>{ServerOptionItem::server("de1", TextString{"Berlin"}, "DE", true, std::nullopt)}));
    // Also fails on a null result, which makes the dereferences below valid.
    ASSERT_NE(dynamic_cast<ui::servers::CountryServersVMImpl*>(cities.get()), nullptr);
    EXPECT_EQ(cities->stateValue().toolbar.title, TextString{"Germany"});
    EXPECT_EQ(cities->stateValue().servers.size(), 1);

    // An empty list is a legal configuration: the screen must still be made, and its state must
    // hold no servers.
    const auto personal = request<ui::servers::PersonalServersVM>(
        std::make_shared<navigation::PersonalServersArgs>(QList<ServerOptionItem>{}));
    ASSERT_NE(dynamic_cast<ui::servers::PersonalServersVMImpl*>(personal.get()), nullptr);
    EXPECT_TRUE(personal->stateValue().servers.isEmpty());
}

} // namespace
} // namespace tanvex::app::di
