// The share screen's and the share-instructions pop-up's rows: each request makes a new view
// model from what the child resolver's request carries, the rest from the registry.

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/share/instructions/ShareInstructionsVM.h"
#include "app/ui/share/viewmodels/ShareVMImpl.h"
#include "common/core/coroutines/TestDriver.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

using common::di::Parameters;
using ui::share::ShareState;

// Resolves the share screen and the share-instructions pop-up through the registry and compares
// their first state with the configuration in the request. A test starts from request(), which
// supplies the navigator and the component context, adds its own configuration by value and passes
// the set to the test bed. The harness has to outlive the view models, as both the navigator and
// the context are its own; as a fixture member it outlives the test body's locals.
class ShareWiringTest : public ::testing::Test {
protected:
    // The navigator and the component context of a request.
    Parameters request() const
    {
        Parameters p;
        p.add<navigation::TanvexNavigator>(routes.navigator);
        // The root context itself is handed over, not a child made under a key, so repeated
        // requests in a test all work on the same context.
        p.add<common::component::ComponentContext>(routes.root);
        return p;
    }

    testbed::RegistryTestbed bed;
    navigation::testing::RouteHarness routes{{navigation::OtherPlatformsArgs::instance()}};
};

TEST_F(ShareWiringTest, TheShareScreenStartsOnTheAffiliateTabWithTheCodeOfItsConfiguration)
{
    Parameters p = request();
    p.addValue(navigation::ShareArgs(QStringLiteral("778899"), true));
    const auto first = bed.get<ui::share::ShareVM>({}, p);
    // The very same parameter set is used twice, so a different object can only come from the
    // registry making a new one.
    const auto second = bed.get<ui::share::ShareVM>({}, p);
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::share::ShareVMImpl>(first));
    EXPECT_NE(first, second) << "a new one for every request";
    EXPECT_EQ(first->stateValue().code(), QStringLiteral("778899"));
    EXPECT_EQ(first->stateValue().selectedTab(), ShareState::Tab::Affiliate);
    EXPECT_TRUE(first->stateValue().toolbar().trailingAction.has_value());
}

TEST_F(ShareWiringTest, TheInstructionsPopUpStartsFromItsConfigurationNotCopied)
{
    Parameters p = request();
    // The code comes first and the link second here, while the state compared below holds the link
    // first, then the code, then the copied flag, which starts as false.
    p.addValue(navigation::ShareInstructionsArgs(QStringLiteral("42"), QStringLiteral("https://tanvex.test/i")));
    const auto vm = bed.get<ui::share::ShareInstructionsVM>({}, p);
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::share::ShareInstructionsVMImpl>(vm));
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas and see too many macro arguments.
    EXPECT_EQ(vm->stateValue(), (ui::share::ShareInstructionsState{QStringLiteral("https://tanvex.test/i"),
                                                                   QStringLiteral("42"), false}));
}

} // namespace
} // namespace tanvex::app::di
