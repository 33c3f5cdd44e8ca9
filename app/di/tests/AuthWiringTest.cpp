// The sign-in flow's rows: the forms, the prompts, the app's flow dependencies and the device
// sign-out pop-up, each made from what the child resolver's request carries.

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/auth/AuthFlowDependenciesImpl.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/has_login/HasAccount.h"
#include "common/presentation/auth/viewmodels/ChangeVMs.h"
#include "common/presentation/auth/viewmodels/RestoreVMs.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

using common::account::AuthMethod;
using common::di::Parameters;
namespace auth = common::auth;

class AuthWiringTest : public ::testing::Test {
protected:
    // What the child resolver's request carries for a screen of the flow, and analytics that only
    // record, so that no event of the forms is still on its way when the test ends.
    Parameters request() const
    {
        Parameters p;
        p.add<navigation::TanvexNavigator>(routes.navigator);
        p.add<common::tracking::UserActionAnalytics>(tracking);
        p.add<common::component::ComponentContext>(routes.root);
        return p;
    }

    testbed::RegistryTestbed bed;
    navigation::testing::RouteHarness routes{{std::make_shared<const navigation::SignInArgs>()}};
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<common::tracking::UserActionAnalytics> tracking =
        std::make_shared<common::tracking::UserActionAnalytics>(analytics, common::utils::identityPtr());
};

TEST_F(AuthWiringTest, TheFlowsDependenciesAreTheAppsOnTheRequestsNavigator)
{
    const auto first = bed.get<auth::AuthFlowDependencies>({}, request());
    const auto second = bed.get<auth::AuthFlowDependencies>({}, request());
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::auth::AuthFlowDependenciesImpl>(first));
    EXPECT_NE(first, second);
    first->navigator().goToRestore(AuthMethod::Email);
    EXPECT_EQ(routes.screens().last(), "RestoreArgs(method=Email)");
}

TEST_F(AuthWiringTest, EveryFormIsMadeWithTheRequestsValues)
{
    Parameters withMethod = request();
    withMethod.addValue<AuthMethod>(AuthMethod::Email);
    EXPECT_EQ(bed.get<auth::SignInVMImpl>({}, withMethod)->stateValue().method(), AuthMethod::Email);
    EXPECT_EQ(bed.get<auth::RestoreVMImpl>({}, withMethod)->stateValue().mode(), common::account::AuthMode::Restore);

    Parameters withSetup = request();
    withSetup.addValue<auth::SignUpSetup>({true, AuthMethod::Phone});
    EXPECT_EQ(bed.get<auth::SignUpVMImpl>({}, withSetup)->stateValue().mode(),
              common::account::AuthMode::SignUpSampleMail);

    EXPECT_TRUE(bed.get<auth::RestoreCodeVMImpl>({}, request()));
    EXPECT_TRUE(bed.get<auth::RestoreNewPasswordVMImpl>({}, request()));
    EXPECT_EQ(bed.get<auth::ChangeEmailVMImpl>({}, request())->successRequest()->description,
              common::text::textResource("change_email_success_description"));
    EXPECT_TRUE(bed.get<auth::ChangePhoneVMImpl>({}, request()));
    EXPECT_TRUE(bed.get<auth::ChangePasswordVMImpl>({}, request()));
    EXPECT_EQ(analytics->actions(QStringLiteral("screen_launch")).size(), 8);
    // A form without its method is a fault of the caller, not a form on a default tab.
    EXPECT_THROW((void)bed.get<auth::SignInVMImpl>({}, request()), common::di::InstanceCreationError);
}

TEST_F(AuthWiringTest, ThePromptsAndTheDeviceSignOutAreBoundAsTheirViewModels)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<auth::HasAccountVMImpl>(bed.get<auth::HasAccountVM>({}, request())));
    EXPECT_TRUE(std::dynamic_pointer_cast<auth::DevicesLimitReachedVMImpl>(
        bed.get<auth::DevicesLimitReachedVM>({}, request())));
    Parameters signOut = request();
    signOut.addValue(navigation::DeviceSignOutArgs(QStringLiteral("MacOS"), QStringLiteral("MacBook"),
                                                   QStringLiteral("d1"), QStringLiteral("tok")));
    const auto vm = bed.get<ui::auth::DeviceSignOutVM>({}, signOut);
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::auth::DeviceSignOutVMImpl>(vm));
    EXPECT_EQ(vm->stateValue().deviceName, "MacBook");
}

} // namespace
} // namespace tanvex::app::di
