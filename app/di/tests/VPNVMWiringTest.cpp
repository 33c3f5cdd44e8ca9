// The connect screen's view model as the child resolver asks for it: with the request's
// component context, configuration, navigator and menu controller, the rest from the registry.
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/ui/vpn/viewmodels/VPNVMImpl.h"
#include "common/core/di/Registry.h"
#include "common/presentation/component/ComponentContext.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

using common::vpn::VPNState;

TEST(VPNVMWiringTest, EachRequestMakesANewViewModelFromItsConfiguration)
{
    testbed::RegistryTestbed bed({.attach = [](common::di::Module& m) {
        // The support desk's navigator is not wired yet.
        m.factory<common::support::SupportNavigator>(
            [] { return std::make_shared<navigation::testing::FakeSupportNavigator>(); });
    }});
    navigation::testing::RouteHarness routes(
        {std::make_shared<const navigation::VPNArgs>(ui::servers::ServerOptionItem::optimal(false))});
    auto menu = std::make_shared<ui::menu::MenuController::Lazy>([]() -> std::shared_ptr<ui::menu::MenuController> {
        ADD_FAILURE() << "the menu is made only when it opens";
        return nullptr;
    });
    int made = 0;
    const auto request = [&](VPNState state, bool hasAccount) {
        common::di::Parameters p;
        p.add<common::component::ComponentContext>(
            common::component::childContext(*routes.root, QStringLiteral("vpn%1").arg(++made)));
        p.add<navigation::VPNArgs>(std::make_shared<navigation::VPNArgs>(state,
                                                                         ui::servers::ServerOptionItem::optimal(false),
                                                                         std::nullopt, std::nullopt, hasAccount));
        p.add<navigation::TanvexNavigator>(routes.navigator);
        p.add<ui::menu::MenuController::Lazy>(menu);
        return bed.registry().get<ui::vpn::VPNVM>(p);
    };

    const auto first = request(VPNState::Connected, true);
    const auto second = request(VPNState::Idle, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<ui::vpn::VPNVMImpl*>(first.get()), nullptr);
    EXPECT_EQ(first->stateValue().state, VPNState::Connected);
    EXPECT_TRUE(first->stateValue().toolbar.trailingAction.has_value());
    EXPECT_EQ(second->stateValue().state, VPNState::Idle);
    EXPECT_FALSE(second->stateValue().toolbar.trailingAction.has_value());
    EXPECT_FALSE(menu->isInitialized());
}

} // namespace
} // namespace tanvex::app::di
