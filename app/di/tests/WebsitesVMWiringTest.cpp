// The websites screen's view model as the child resolver asks for it: with the request's
// component context, configuration and navigator, the rest from the registry.
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/websites/viewmodels/WebsitesVMImpl.h"
#include "common/core/di/Registry.h"
#include "common/presentation/component/ComponentContext.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

TEST(WebsitesVMWiringTest, EachRequestMakesANewViewModelFromItsConfiguration)
{
    testbed::RegistryTestbed bed;
    navigation::testing::RouteHarness routes({navigation::CNSplashArgs::instance()});
    int made = 0;
    const auto request = [&](QList<ui::websites::WebsitesItem> sites) {
        common::di::Parameters p;
        p.add<common::component::ComponentContext>(
            common::component::childContext(*routes.root, QStringLiteral("websites%1").arg(++made)));
        p.add<navigation::WebsitesArgs>(std::make_shared<navigation::WebsitesArgs>(std::move(sites)));
        p.add<navigation::TanvexNavigator>(routes.navigator);
        return bed.registry().get<ui::websites::WebsitesVM>(p);
    };

    const auto first = request({ui::websites::WebsitesItem::google()});
    const auto second = request({});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<ui::websites::WebsitesVMImpl*>(first.get()), nullptr);
    EXPECT_EQ(first->stateValue().websites, QList<ui::websites::WebsitesItem>{ui::websites::WebsitesItem::google()});
    EXPECT_TRUE(second->stateValue().websites.isEmpty());
    ASSERT_TRUE(first->stateValue().toolbar.leadingAction.has_value());
}

} // namespace
} // namespace tanvex::app::di
