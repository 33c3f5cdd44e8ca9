/*
 * Drives the sign-out pop-up's view model against fakes on a virtual clock, once as a desktop and
 * once as a television. A test puts the pop-up up with `show`, sends an action, moves the clock
 * and reads back what was reported, called, shown and opened. The information button of the
 * toolbar is checked by itself at the end.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/ui/account/logout/model/InfoToolbarAction.h"
#include "app/ui/account/logout/viewmodels/LogoutVMImpl.h"
#include "app/ui/account/testing/AccountFixtures.h"
#include "app/ui/account/testing/AccountScreensTesting.h"
#include "app/ui/account/testing/AccountTexts.h"
#include "common/core/coroutines/Delay.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::account {
namespace {

using common::coroutines::Task;
using common::presentation::makeViewModel;

// The parameter is true for a television; it sets the identity that the sign-out asks about before
// it opens the sign-in screen.
class LogoutVMTest : public ::testing::TestWithParam<bool> {
protected:
    LogoutVMTest() : bed(GetParam()) {}

    // The pop-up goes up first, so that the view model has something to dismiss. The bed's scope
    // takes the place of the application scope, which lets the sign-out outlive the returned view
    // model.
    std::shared_ptr<LogoutVMImpl> show()
    {
        bed.harness->navigator->showPopUp(navigation::LogoutArgs::instance());
        auto vm = makeViewModel<LogoutVMImpl>(bed.context, bed.harness->navigator, bed.accounts, bed.loading,
                                              bed.userActions, bed.snackBars, bed.scope->scope());
        bed.settle();
        return vm;
    }

    testing::AccountScreensBed bed;
};

// The desktop, and a television.
INSTANTIATE_TEST_SUITE_P(Layouts, LogoutVMTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tv" : "Desktop"); });

TEST_P(LogoutVMTest, CancelDismissesOnlyTheSignOutPopUp)
{
    auto vm = show();
    vm->cancel();
    bed.settle();
    EXPECT_EQ(bed.popUp(), QStringLiteral("-"));

    // A second Cancel comes when another pop-up is up. Dismissal goes by the type LogoutArgs, so
    // this one has to stay.
    bed.harness->navigator->showPopUp(navigation::HasAccountArgs::instance());
    vm->cancel();
    bed.settle();
    EXPECT_EQ(bed.popUp(), QStringLiteral("HasAccountArgs"));
    EXPECT_TRUE(bed.actionsSent().isEmpty());
    EXPECT_TRUE(bed.accounts->calls.isEmpty());
}

TEST_P(LogoutVMTest, ConfirmClosesAtOnceAndSignsOutUnderTheLoadingIndicator)
{
    const bool tv = GetParam();
    bed.accounts->current.setValue(testing::makeAccount("a@b.c", "", "pw"));
    // Holds the sign-out for 1000 ms, so that the time during it can be looked at.
    bed.accounts->gate = []() -> Task<void> { co_await common::coroutines::delay(1000); };
    auto vm = show();
    vm->confirm();
    bed.settle();
    EXPECT_EQ(bed.actionsSent(), QStringList({"log_out_click"}));
    EXPECT_EQ(bed.analytics->actions("log_out_click")[0].trackingValues.value(u"actionGroup"),
              QStringLiteral("Account"));
    EXPECT_EQ(bed.popUp(), QStringLiteral("-"));
    EXPECT_EQ(bed.accounts->calls, QStringList({"logout()"}));
    // The pop-up's view model ends with the pop-up; the sign-out goes on.
    vm.reset();
    bed.lifecycle->onDestroy();
    // Counted from the confirmation: the gate opens at 1000 ms, so the indicator is up at 999 and
    // gone at 1000. The wait of 200 ms starts there, so the television has no sign-in screen at
    // 1199 and has it at 1200.
    bed.advance(999);
    EXPECT_TRUE(bed.loadingShown());
    bed.advance(1);
    EXPECT_FALSE(bed.loadingShown());
    EXPECT_EQ(bed.accounts->current.value(), nullptr);
    bed.advance(199);
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs"}));
    bed.advance(1);
    EXPECT_EQ(bed.screens(),
              tv ? QStringList({"OtherPlatformsArgs", "SignInArgs"}) : QStringList({"OtherPlatformsArgs"}));
    bed.advance(10000);
    EXPECT_TRUE(bed.snackbarsShown().isEmpty());
}

// A service that could not be reached said "Please contact support for help"; a refusal says
// the service's reason.
TEST_P(LogoutVMTest, ARefusedSignOutIsShownAndOpensNothing)
{
    const std::pair<common::Error, const char*> refusals[] = {
        {common::Error(common::ErrorKind::Network, QStringLiteral("offline")), "Error: common:error_service_unreachable"},
        {common::Error(common::ErrorKind::Timeout, QStringLiteral("late")), "Error: common:error_service_unreachable"},
        {common::account::ApiError(common::account::errorCode(common::account::ApiErrorType::WrongPassword)).toError(),
         "Error: common:error_wrong_password"},
    };
    for (const auto& [refusal, told] : refusals) {
        SCOPED_TRACE(told);
        bed.accounts->logoutResult = std::unexpected(refusal);
        // The bed's list grows through the loop; only messages after this position belong to the
        // current refusal.
        const qsizetype before = bed.snackbarsShown().size();
        auto vm = show();
        vm->confirm();
        bed.advance(5000);
        EXPECT_FALSE(bed.loadingShown());
        EXPECT_EQ(bed.popUp(), QStringLiteral("-"));
        EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs"}));
        EXPECT_EQ(bed.snackbarsShown().mid(before), QStringList{QString::fromLatin1(told)});
        // Puts 20 s between one refusal's message and the next; the first two carry the same text.
        bed.advance(20000);
    }
}

TEST_P(LogoutVMTest, AFailingSignOutRemovesTheIndicatorAndOpensNothing)
{
    // The exception leaves the sign-out at the repository call. The indicator is taken down by a
    // destructor as the scope unwinds, and the code that opens the sign-in screen is not reached.
    bed.accounts->throwing = true;
    auto vm = show();
    vm->confirm();
    bed.advance(5000);
    EXPECT_FALSE(bed.loadingShown());
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs"}));
}

TEST(InfoToolbarActionTest, IsTheInfoIconInTheDefaultTint)
{
    int taps = 0;
    // The null responder is the case of a button without a bubble.
    const auto action = infoToolbarAction(nullptr, common::presentation::Callback([&taps] { ++taps; }));
    EXPECT_EQ(testing::imageName(*action.image.as<common::images::ImageData>()), QStringLiteral("Info"));
    EXPECT_EQ(action.tint, common::presentation::AppColors::Default.white);
    EXPECT_FALSE(action.hasAccentResponder());
    action.trigger();
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace tanvex::app::ui::account
