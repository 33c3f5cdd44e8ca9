/*
 * Checks the devices screen at two levels: the DevicesState functions alone, and DevicesVMImpl on
 * a test bed whose clock the tests move by hand. The view model tests store an account where one
 * is needed, open the screen, then pass time or trigger an action and compare rows, texts and
 * recorded calls. Rows and lines are compared as English text, so rewording the app's texts also
 * breaks these tests.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/ui/account/devices/viewmodels/DevicesVMImpl.h"
#include "app/ui/account/testing/AccountFixtures.h"
#include "app/ui/account/testing/AccountScreensTesting.h"
#include "app/ui/account/testing/AccountTexts.h"
#include "common/core/coroutines/Delay.h"
#include "common/features/account/ApiError.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::account {
namespace {

using common::coroutines::Task;
using common::presentation::makeViewModel;
using testing::english;
using testing::makeAccount;
using Mode = DevicesState::Mode;

// "Title / model", "*" after a deletable row.
QStringList rows(const DevicesState& state)
{
    // One string per row lets a single comparison cover the order, the title, the model and
    // whether the row can be signed out. The id itself does not appear.
    QStringList out;
    for (const auto& d : state.devices) {
        out.append(english(d.title()) + QStringLiteral(" / ") + d.model +
                   (d.deletable() ? QStringLiteral(" *") : QString()));
    }
    return out;
}

TEST(DevicesStateTest, TheCurrentDeviceComesFirstAndCannotBeSignedOut)
{
    // The three rows cover the three cases of deletable(): another device with an id, this
    // installation, and a device without an id, which gets no star although it is not current.
    const DevicesState state = DevicesState::initial(
        {{"a", "iPhone", "15 Pro", false}, {"b", "Mac", "MacBook", true}, {"", "PC", "", false}}, Mode::Profile, [] {},
        [] {});
    EXPECT_EQ(rows(state), QStringList({"Mac (current) / MacBook", "iPhone / 15 Pro *", "PC / "}));
    // The code passes only the row count to the text, so the 3 is what is being tested here; the 5
    // comes with the wording.
    EXPECT_EQ(english(state.header), QStringLiteral("3/5 devices"));
    EXPECT_FALSE(state.info.has_value());
    EXPECT_EQ(english(*state.toolbar.title), QStringLiteral("My devices"));
    EXPECT_EQ(state.toolbar.iosBackTitle, state.toolbar.title);
    EXPECT_FALSE(state.toolbar.trailingAction.has_value());

    // Two current rows keep their order ahead of the others; a new list is recounted.
    const DevicesState next =
        state.newDevices({{"x", "PC", "X", false}, {"c1", "Mac", "A", true}, {"c2", "Mac", "B", true}});
    EXPECT_EQ(rows(next), QStringList({"Mac (current) / A", "Mac (current) / B", "PC / X *"}));
    // An empty list is still counted: the line stays and reads 0, it is not removed.
    EXPECT_EQ(english(next.newDevices({}).header), QStringLiteral("0/5 devices"));
    // New rows must leave the toolbar as it was, or the back button would lose its callback.
    EXPECT_EQ(next.toolbar, state.toolbar);
}

TEST(DevicesStateTest, SignInLimitHasTheInfoLineAndASupportButton)
{
    int backs = 0;
    int supports = 0;
    const DevicesState state =
        DevicesState::initial({{"a", "iPhone", "15", false}}, Mode::SignInLimit, [&] { ++backs; }, [&] { ++supports; });
    EXPECT_FALSE(state.header.has_value());
    EXPECT_EQ(english(state.info),
              QStringLiteral("Please remove one device from the list below to sign in on this device."));
    // An ASSERT, because the following lines dereference the optional and must not run when it is
    // empty.
    ASSERT_TRUE(state.toolbar.trailingAction.has_value());
    EXPECT_EQ(testing::imageName(*state.toolbar.trailingAction->image.as<common::images::ImageData>()),
              QStringLiteral("Support"));
    state.toolbar.trailingAction->trigger();
    state.toolbar.leadingAction->trigger();
    EXPECT_EQ(supports, 1);
    EXPECT_EQ(backs, 1);
    // Without a count line none is made for new rows.
    EXPECT_FALSE(state.newDevices({}).header.has_value());
}

TEST(DevicesStateTest, SignedOutAccountDevicesGiveNoRow)
{
    // The last field here is the signed-out flag, whereas in the expected rows it is the current
    // flag. So "b" drops out, and "this-mac" turns true by its id.
    const QList<common::account::AccountModel::DeviceModel> devices{{"a", "iPhone", "15", false},
                                                                    {"b", "Mac", "Book", true},
                                                                    {"this-mac", "Mac", "Pro", false}};
    EXPECT_EQ(toDevices(devices, "this-mac"),
              (QList<DevicesState::Device>{{"a", "iPhone", "15", false}, {"this-mac", "Mac", "Pro", true}}));
    // The id compares exactly.
    EXPECT_FALSE(toDevice({"This-Mac", "Mac", "Pro", false}, "this-mac")->current);
}

// GoogleTest builds a new fixture for each test, so the stored account, the recorded calls and the
// clock never carry over from one test to the next.
class DevicesVMTest : public ::testing::Test {
protected:
    // The same args object goes to the navigator and to the view model, and it is pushed first so
    // that the back button has a screen to pop. The final settle lets work started by construction
    // run before the test looks at the state.
    std::shared_ptr<DevicesVMImpl> open(QList<DevicesState::Device> devices, Mode mode,
                                        std::optional<QString> token = std::nullopt)
    {
        auto args = std::make_shared<const navigation::DevicesArgs>(std::move(devices), mode, std::move(token));
        bed.harness->navigator->push(args);
        auto vm = makeViewModel<DevicesVMImpl>(args, bed.harness->navigator, bed.context, bed.loading, bed.accounts,
                                               bed.installation, bed.support, bed.snackBars, bed.scope->scope());
        bed.settle();
        return vm;
    }
    std::shared_ptr<DevicesVMImpl> openProfile()
    {
        // Dereferences the stored account, so a test must set one before calling this.
        return open(toDevices(bed.accounts->current.value()->devices, bed.installation->id), Mode::Profile);
    }

    testing::AccountScreensBed bed;
    // This installation sits in the middle on purpose: the expected rows show it first, which
    // proves the sorting, with d1 and d3 still in their order.
    const QList<common::account::AccountModel::DeviceModel> three{{"d1", "iPhone", "15 Pro", false},
                                                                  {"this-mac", "Mac", "MacBook Pro", false},
                                                                  {"d3", "PC", "ThinkPad", false}};
};

TEST_F(DevicesVMTest, ProfileRowsFollowTheStoredAccountFromHalfASecond)
{
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", three));
    auto vm = openProfile();
    EXPECT_EQ(rows(vm->stateValue()),
              QStringList({"Mac (current) / MacBook Pro", "iPhone / 15 Pro *", "PC / ThinkPad *"}));
    EXPECT_EQ(english(vm->stateValue().header), QStringLiteral("3/5 devices"));

    // A change before the half second shows once it has passed.
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", {three[0], three[1]}));
    // 499 ms and then 1 ms pin the boundary: at 499 the three old rows still show, at 500 the
    // stored list of two takes over.
    bed.advance(499);
    EXPECT_EQ(vm->stateValue().devices.size(), 3);
    bed.advance(1);
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"Mac (current) / MacBook Pro", "iPhone / 15 Pro *"}));
    EXPECT_EQ(english(vm->stateValue().header), QStringLiteral("2/5 devices"));

    // The same devices stored again change nothing; a sign-out elsewhere leaves the rows.
    int changes = 0;
    QObject::connect(vm.get(), &DevicesVM::stateChanged, [&changes] { ++changes; });
    // The account is built again with equal devices, so it is equal content that must keep
    // stateChanged silent. The null account that follows must not empty the list either.
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", {three[0], three[1]}));
    bed.accounts->current.setValue(nullptr);
    bed.settle();
    EXPECT_EQ(changes, 0);
    // Only this installation left.
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", {three[1]}));
    // No time has to pass any more: the half second holds back only the first update, and later
    // ones show as soon as pending work has run.
    bed.settle();
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"Mac (current) / MacBook Pro"}));
    EXPECT_EQ(english(vm->stateValue().header), QStringLiteral("1/5 devices"));
}

TEST_F(DevicesVMTest, AProfileDeleteSignsTheDeviceOutUnderTheLoadingIndicator)
{
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", three));
    auto vm = openProfile();
    // Gets past the half second first, so that the rows already follow the account when the delete
    // changes it.
    bed.advance(500);
    // The gate keeps the sign-out call unfinished for 1000 ms, which makes the loading indicator
    // observable while the call runs.
    bed.accounts->gate = []() -> Task<void> { co_await common::coroutines::delay(1000); };
    vm->deleteDevice("d3");
    bed.settle();
    EXPECT_EQ(bed.accounts->calls, QStringList({"logoutDevice(d3)"}));
    EXPECT_TRUE(bed.loadingShown());
    // Again the last millisecond decides: the indicator is still up at 999 and gone at 1000, when
    // the call returns.
    bed.advance(999);
    EXPECT_TRUE(bed.loadingShown());
    bed.advance(1);
    EXPECT_FALSE(bed.loadingShown());
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"Mac (current) / MacBook Pro", "iPhone / 15 Pro *"}));
    EXPECT_EQ(english(vm->stateValue().header), QStringLiteral("2/5 devices"));
    // A further ten seconds give a late error message time to appear, so the empty list means that
    // a successful delete stays silent.
    bed.advance(10000);
    EXPECT_TRUE(bed.snackbarsShown().isEmpty());
}

TEST_F(DevicesVMTest, AFailedProfileDeleteIsShownAndLeavesTheRows)
{
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", three));
    auto vm = openProfile();
    bed.advance(500);
    // A copy of the whole state, so the later comparison covers the toolbar and the count line as
    // well as the rows.
    const DevicesState before = vm->stateValue();

    // Two kinds of failure are tried: an API error with a known code, which has its own text, and
    // a network failure, which has none.
    const common::account::ApiError refusal(common::account::errorCode(common::account::ApiErrorType::DeviceNotFound));
    bed.accounts->logoutDeviceResult = std::unexpected(refusal.toError());
    vm->deleteDevice("d1");
    bed.advance(5000);
    bed.accounts->logoutDeviceResult = common::failure(common::ErrorKind::Network, QStringLiteral("offline"));
    vm->deleteDevice("d1");
    bed.advance(5000);
    EXPECT_FALSE(bed.loadingShown());
    EXPECT_EQ(vm->stateValue(), before);
    // The list is ordered like the two attempts. The second entry is the general text; the
    // failure's own message, "offline", must not reach the user.
    EXPECT_EQ(bed.snackbarsShown(),
              QStringList(
                  {"Error: " + english(common::account::errorText(common::account::ApiErrorType::DeviceNotFound)),
                   QStringLiteral("Error: common:undefined_error")}));
}

TEST_F(DevicesVMTest, LeavingTheScreenDuringADeleteRemovesTheIndicator)
{
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", three));
    auto vm = openProfile();
    bed.accounts->gate = []() -> Task<void> { co_await common::coroutines::delay(1000); };
    vm->deleteDevice("d1");
    bed.settle();
    EXPECT_TRUE(bed.loadingShown());
    bed.lifecycle->onDestroy();
    // The clock stands still here, so the gated call cannot have finished, and vm still holds the
    // view model. Only the lifecycle's end can have removed the indicator.
    bed.settle();
    EXPECT_FALSE(bed.loadingShown());
}

TEST_F(DevicesVMTest, SignInLimitOpensTheSignOutPopUpWithTheToken)
{
    bed.accounts->current.setValue(makeAccount("a@b.c", "", "pw", three));
    // These rows differ from the stored account on purpose: d2 is not among its devices, so rows
    // taken from the account would be noticed.
    auto vm = open({{"d1", "iPhone", "15 Pro", false}, {"d2", "PC", "ThinkPad", false}}, Mode::SignInLimit,
                   QStringLiteral("sign-in-token"));
    // An id that matches no row opens nothing; "-" is what popUp() gives when no pop-up is open.
    vm->deleteDevice("nope");
    bed.settle();
    EXPECT_EQ(bed.popUp(), QStringLiteral("-"));
    vm->deleteDevice("d2");
    bed.settle();
    const auto popUp = std::dynamic_pointer_cast<const navigation::DeviceSignOutArgs>(bed.harness->popUp());
    // The cast gives null for no pop-up and for one of another type, and the next line
    // dereferences the result.
    ASSERT_TRUE(popUp);
    // The row supplies type, name and id, in that order, and the token comes from the screen's own
    // arguments.
    EXPECT_EQ(*popUp, navigation::DeviceSignOutArgs("PC", "ThinkPad", "d2", "sign-in-token"));
    // In this mode the screen signs nothing out itself: it only opens the pop-up, so no account
    // call is recorded.
    EXPECT_TRUE(bed.accounts->calls.isEmpty());

    // The rows never follow the account.
    bed.advance(1000);
    // One second is well past the half second after which a profile screen would have switched to
    // the account's three devices.
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"iPhone / 15 Pro *", "PC / ThinkPad *"}));

    // The support button opens support, also after the screen has gone.
    vm->stateValue().toolbar.trailingAction->trigger();
    bed.settle();
    EXPECT_EQ(bed.support->supportOpened, 1);
}

TEST_F(DevicesVMTest, SignInLimitWithoutATokenDoesNothing)
{
    // The row d1 exists and could be signed out, so the missing token alone is what stops the
    // delete.
    auto vm = open({{"d1", "iPhone", "15 Pro", false}}, Mode::SignInLimit);
    vm->deleteDevice("d1");
    bed.settle();
    EXPECT_EQ(bed.popUp(), QStringLiteral("-"));
    EXPECT_TRUE(bed.accounts->calls.isEmpty());
}

TEST_F(DevicesVMTest, TheBackButtonPopsTheScreen)
{
    auto vm = open({}, Mode::Profile);
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs", "DevicesArgs"}));
    vm->stateValue().toolbar.leadingAction->trigger();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs"}));
    // A second press, when the screen has already left the stack, must not pop the screen below
    // it.
    vm->stateValue().toolbar.leadingAction->trigger();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs"}));
}

} // namespace
} // namespace tanvex::app::ui::account
