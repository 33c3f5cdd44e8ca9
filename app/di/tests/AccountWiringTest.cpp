// The account screens' rows: the account screen with its language switcher, the devices list,
// the sign-out pop-up and the switcher alone, each made from what the child resolver's request
// carries.

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/account/account/viewmodels/AccountVMImpl.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVMImpl.h"
#include "app/ui/account/devices/viewmodels/DevicesVMImpl.h"
#include "app/ui/account/logout/viewmodels/LogoutVMImpl.h"
#include "common/core/coroutines/TestDriver.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

using common::di::Parameters;
namespace screens = ui::account;

class AccountWiringTest : public ::testing::Test {
protected:
    // The navigator and the component context of a request.
    Parameters request() const
    {
        Parameters p;
        p.add<navigation::TanvexNavigator>(routes.navigator);
        p.add<common::component::ComponentContext>(routes.root);
        return p;
    }

    testbed::RegistryTestbed bed;
    navigation::testing::RouteHarness routes{{navigation::OtherPlatformsArgs::instance()}};
};

TEST_F(AccountWiringTest, TheAccountScreenStartsFromItsSummaryWithTheSwitcherOfTheRegistry)
{
    Parameters p = request();
    p.addValue(navigation::AccountArgs(navigation::AccountInfo(QStringLiteral("dev-1"), false, std::nullopt,
                                                               std::nullopt, std::nullopt, QStringLiteral("zh"))));
    const auto vm = bed.get<screens::AccountVM>({}, p);
    ASSERT_TRUE(std::dynamic_pointer_cast<screens::AccountVMImpl>(vm));
    EXPECT_EQ(vm->stateValue().currentLocale(), QStringLiteral("zh"));
    EXPECT_TRUE(std::dynamic_pointer_cast<screens::ChangeLanguageVMImpl>(vm->changeLanguageVM()));
    EXPECT_TRUE(vm->changeLanguageVM()->stateValue().visible());
}

TEST_F(AccountWiringTest, TheDevicesListThePopUpAndTheSwitcherAreBoundAsTheirViewModels)
{
    Parameters devices = request();
    devices.addValue(
        navigation::DevicesArgs({{QStringLiteral("d1"), QStringLiteral("Mac"), QStringLiteral("Air"), false}},
                                screens::DevicesState::Mode::SignInLimit, QStringLiteral("tok")));
    const auto list = bed.get<screens::DevicesVM>({}, devices);
    ASSERT_TRUE(std::dynamic_pointer_cast<screens::DevicesVMImpl>(list));
    EXPECT_EQ(list->stateValue().devices.size(), 1);
    EXPECT_TRUE(list->stateValue().info.has_value());

    EXPECT_TRUE(std::dynamic_pointer_cast<screens::LogoutVMImpl>(bed.get<screens::LogoutVM>({}, request())));

    Parameters languages = request();
    languages.addValue(navigation::ChangeLanguageArgs(QStringLiteral("en"), false));
    const auto switcher = bed.get<screens::ChangeLanguageVM>({}, languages);
    ASSERT_TRUE(std::dynamic_pointer_cast<screens::ChangeLanguageVMImpl>(switcher));
    EXPECT_FALSE(switcher->stateValue().visible());
}

} // namespace
} // namespace tanvex::app::di
