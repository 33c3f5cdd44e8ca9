#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/ui/account/account/viewmodels/AccountVMImpl.h"
#include "app/ui/account/testing/AccountFixtures.h"
#include "app/ui/account/testing/AccountScreensTesting.h"
#include "app/ui/account/testing/AccountTexts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tanvex::app::ui::account {
namespace {

using common::presentation::makeViewModel;
using testing::english;
using testing::makeAccount;

// The values of the rows, first section then second ("-" without one).
QStringList values(const AccountState& state)
{
    QStringList out;
    for (const auto& section : state.sections()) {
        for (const auto& row : section.items) {
            out.append(english(row.value));
        }
    }
    return out;
}

class AccountVMTest : public ::testing::Test {
protected:
    std::shared_ptr<AccountVMImpl> open(const navigation::AccountInfo& info)
    {
        bed.harness->navigator->push(std::make_shared<const navigation::AccountArgs>(info));
        auto vm =
            makeViewModel<AccountVMImpl>(bed.context, std::make_shared<const navigation::AccountArgs>(info),
                                         bed.userActions, bed.accounts, bed.harness->navigator, bed.locale,
                                         bed.installation, bed.appUtils, bed.signUpArgs, bed.vpnLogger, bed.snackBars);
        bed.settle();
        return vm;
    }
    std::shared_ptr<AccountVMImpl> openSignedIn(common::account::AccountModelPtr account)
    {
        bed.accounts->current.setValue(account);
        return open(navigation::toAccountInfo(account, QStringLiteral("en"), bed.installation->id));
    }
    // Sends `action` and lets it and the snackbars run their course.
    void send(AccountVMImpl& vm, AccountAction action)
    {
        vm.sendAction(action);
        bed.advance(10000);
    }
    template <class T>
    std::shared_ptr<const T> top() const
    {
        return std::dynamic_pointer_cast<const T>(bed.harness->configurations().back());
    }

    testing::AccountScreensBed bed;
    common::account::AccountModelPtr alex = makeAccount("alex@example.com", "8613800000000", "abcd",
                                                        {{"d1", "Mac", "MacBook Air", false},
                                                         {"this-mac", "Mac", "MacBook Pro", false},
                                                         {"d3", "PC", "ThinkPad", true}});
};

TEST_F(AccountVMTest, ShowsItsArgumentsAtOnceThenFollowsTheAccountAndTheLanguage)
{
    // Opened with a signed-out summary while an account is stored.
    bed.accounts->current.setValue(alex);
    auto vm = open(navigation::toAccountInfo(nullptr, QStringLiteral("en"), QStringLiteral("this-mac")));
    EXPECT_EQ(values(vm->stateValue()), QStringList({"-", "******", "this-mac"}));
    bed.advance(499);
    EXPECT_EQ(values(vm->stateValue()), QStringList({"-", "******", "this-mac"}));
    bed.advance(1);
    EXPECT_EQ(values(vm->stateValue()), QStringList({"alex@example.com", "****", "this-mac", "2/5 devices", "-", "-"}));

    // A shown password is hidden again by a new account, and by a new language.
    vm->sendAction(AccountAction::ToggleVisibilityPassword);
    bed.settle();
    EXPECT_EQ(values(vm->stateValue())[1], QStringLiteral("abcd"));
    bed.accounts->current.setValue(makeAccount("", "8613800000000", "secret", {}));
    bed.settle();
    EXPECT_EQ(values(vm->stateValue()), QStringList({"8613800000000", "******", "this-mac", "0/5 devices", "-", "-"}));
    vm->sendAction(AccountAction::ToggleVisibilityPassword);
    bed.settle();
    EXPECT_EQ(values(vm->stateValue())[1], QStringLiteral("secret"));
    bed.locale->language.setValue(QStringLiteral("zh"));
    bed.settle();
    EXPECT_EQ(values(vm->stateValue())[1], QStringLiteral("******"));
    EXPECT_EQ(vm->stateValue().currentLocale(), QStringLiteral("zh"));

    // Signed out elsewhere: the signed-out rows.
    bed.accounts->current.setValue(nullptr);
    bed.settle();
    EXPECT_EQ(values(vm->stateValue()), QStringList({"-", "******", "this-mac"}));
}

TEST_F(AccountVMTest, TheBackButtonPopsTheScreen)
{
    auto vm = openSignedIn(alex);
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs", "AccountArgs"}));
    bed.advance(1000); // rebuilt: the same button
    vm->stateValue().toolbar().leadingAction->trigger();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs"}));
}

struct LogsCase {
    const char* name;
    std::function<void(testing::AccountScreensBed&)> arrange;
    const char* outcome;
};

void PrintTo(const LogsCase& c, std::ostream* os)
{
    *os << c.name;
}

class AccountSendLogs : public AccountVMTest, public ::testing::WithParamInterface<LogsCase> {};

TEST_P(AccountSendLogs, TwoQuickRequestsMakeOneUploadWithOneOutcome)
{
    auto vm = openSignedIn(alex);
    GetParam().arrange(bed);
    vm->sendAction(AccountAction::SendLogs);
    vm->sendAction(AccountAction::SendLogs);
    ASSERT_TRUE(bed.runUntil([&] { return bed.snackbarsShown().size() >= 2; }));
    bed.advance(10000);
    EXPECT_EQ(bed.snackbarsShown(),
              QStringList({QStringLiteral("Info: Sending logs…"), QString::fromUtf8(GetParam().outcome)}));

    // Once it ended, another request uploads again.
    bed.analytics->answer = {};
    bed.analytics->failAlways = false;
    vm->sendAction(AccountAction::SendLogs);
    ASSERT_TRUE(bed.runUntil([&] { return bed.snackbarsShown().size() >= 3; }));
    EXPECT_EQ(bed.snackbarsShown()[2], QStringLiteral("Info: Sending logs…"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AccountSendLogs,
    ::testing::Values(LogsCase{"Sent", [](testing::AccountScreensBed&) {},
                               "Success: Logs sent successfully. Thank you for helping us improve!"},
                      LogsCase{"Failed", [](testing::AccountScreensBed& bed) { bed.analytics->failAlways = true; },
                               "Error: Couldn't send the logs. Please check your connection and try again."},
                      LogsCase{"Threw",
                               [](testing::AccountScreensBed& bed) {
                                   bed.analytics->answer =
                                       [](const common::tracking::TrackingEvent&) -> common::Result<void> {
                                       throw std::runtime_error("the upload broke");
                                   };
                               },
                               "Error: Couldn't send the logs. Please check your connection and try again."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountVMTest, CopiesReadTheStoredAccount)
{
    auto vm = openSignedIn(makeAccount("", "8613800000000", "abcd"));
    send(*vm, AccountAction::CopyLogin);
    send(*vm, AccountAction::CopyPassword);
    send(*vm, AccountAction::CopyDeviceId);
    EXPECT_EQ(bed.appUtils->copied, QStringList({"8613800000000", "abcd", "this-mac"}));
    EXPECT_EQ(bed.appUtils->secrets, QStringList({"abcd"})) << "only the password is copied as a secret";
    EXPECT_EQ(bed.snackbarsShown(), QStringList({"Success: Copied!", "Success: Copied!", "Success: Copied!"}));

    // The summary of the arguments plays no part: a changed account is copied.
    bed.accounts->current.setValue(makeAccount("new@example.com", "", "efgh"));
    send(*vm, AccountAction::CopyLogin);
    EXPECT_EQ(bed.appUtils->copied.last(), QStringLiteral("new@example.com"));
}

TEST_F(AccountVMTest, WithoutAStoredAccountOnlyTheDeviceIdIsCopiedAndTheDevicesListIsEmpty)
{
    auto vm = open(navigation::toAccountInfo(nullptr, QStringLiteral("en"), QStringLiteral("this-mac")));
    for (auto action : {AccountAction::CopyLogin, AccountAction::CopyPassword, AccountAction::ChangeLogin}) {
        send(*vm, action);
    }
    EXPECT_TRUE(bed.appUtils->copied.isEmpty());
    EXPECT_TRUE(bed.snackbarsShown().isEmpty());
    EXPECT_TRUE(bed.actionsSent().isEmpty());
    EXPECT_EQ(bed.screens(), QStringList({"OtherPlatformsArgs", "AccountArgs"}));

    send(*vm, AccountAction::CopyDeviceId);
    EXPECT_EQ(bed.appUtils->copied, QStringList({"this-mac"}));

    send(*vm, AccountAction::Devices);
    const auto devices = top<navigation::DevicesArgs>();
    ASSERT_TRUE(devices);
    EXPECT_TRUE(devices->devices.isEmpty());
    EXPECT_EQ(devices->mode, DevicesState::Mode::Profile);
    EXPECT_FALSE(devices->token.has_value());
}

TEST_F(AccountVMTest, DevicesOpensTheAccountsSignedInDevices)
{
    auto vm = openSignedIn(alex);
    send(*vm, AccountAction::Devices);
    EXPECT_EQ(bed.actionsSent(), QStringList({"my_devices_click"}));
    const auto devices = top<navigation::DevicesArgs>();
    ASSERT_TRUE(devices);
    EXPECT_EQ(devices->devices, (QList<DevicesState::Device>{{"d1", "Mac", "MacBook Air", false},
                                                             {"this-mac", "Mac", "MacBook Pro", true}}));
    EXPECT_EQ(devices->mode, DevicesState::Mode::Profile);
}

struct ChangeLoginCase {
    const char* name;
    const char* email;
    const char* event;
    const char* screen;
};

void PrintTo(const ChangeLoginCase& c, std::ostream* os)
{
    *os << c.name;
}

class AccountChangeLogin : public AccountVMTest, public ::testing::WithParamInterface<ChangeLoginCase> {};

TEST_P(AccountChangeLogin, OpensTheScreenOfTheLoginKind)
{
    auto vm = openSignedIn(makeAccount(GetParam().email, "8613800000000", "abcd"));
    send(*vm, AccountAction::ChangeLogin);
    EXPECT_EQ(bed.actionsSent(), QStringList({GetParam().event}));
    const auto events = bed.analytics->actions(QString::fromLatin1(GetParam().event));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].trackingValues.value(u"actionGroup"), QStringLiteral("Account"));
    EXPECT_EQ(bed.screens().last(), QString::fromLatin1(GetParam().screen));
}

INSTANTIATE_TEST_SUITE_P(Logins, AccountChangeLogin,
                         ::testing::Values(ChangeLoginCase{"Email", "a@b.c", "change_email_click", "ChangeEmailArgs"},
                                           ChangeLoginCase{"BlankEmail", " ", "change_phone_click", "ChangePhoneArgs"},
                                           ChangeLoginCase{"NoEmail", "", "change_phone_click", "ChangePhoneArgs"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountVMTest, TheOtherActionsOpenTheirScreensAndThePopUp)
{
    auto vm = openSignedIn(alex);
    send(*vm, AccountAction::ChangePassword);
    EXPECT_EQ(bed.screens().last(), QStringLiteral("ChangePasswordArgs"));
    send(*vm, AccountAction::SignIn);
    EXPECT_EQ(bed.screens().last(), QStringLiteral("SignInArgs"));
    bed.signUpArgs->result = std::make_shared<const navigation::SignUpArgs>();
    send(*vm, AccountAction::SignUp);
    EXPECT_EQ(bed.signUpArgs->params.size(), 1);
    EXPECT_EQ(bed.screens().last(), QStringLiteral("SignUpArgs"));
    bed.locale->language.setValue(QStringLiteral("zh"));
    send(*vm, AccountAction::ChangeLanguage);
    const auto languages = top<navigation::ChangeLanguageArgs>();
    ASSERT_TRUE(languages);
    EXPECT_EQ(*languages, navigation::ChangeLanguageArgs(QStringLiteral("zh"), true));
    EXPECT_EQ(bed.actionsSent(), QStringList({"change_password_click", "change_language_click"}));
    send(*vm, AccountAction::Logout);
    EXPECT_EQ(bed.popUp(), QStringLiteral("LogoutArgs"));
}

TEST_F(AccountVMTest, EveryActionFirstClosesTheLanguageList)
{
    auto vm = openSignedIn(alex);
    const auto languages = vm->changeLanguageVM();
    // The switcher starts from the summary's language and shows the app's.
    EXPECT_TRUE(languages->stateValue().visible());
    EXPECT_EQ(languages->stateValue().selectedCountry().id, QStringLiteral("en"));
    for (auto action : {AccountAction::ToggleVisibilityPassword, AccountAction::CopyDeviceId, AccountAction::Logout}) {
        languages->toggleLanguage();
        bed.settle();
        ASSERT_TRUE(languages->stateValue().expanded());
        vm->sendAction(action);
        bed.settle();
        EXPECT_FALSE(languages->stateValue().expanded()) << toString(action).toStdString();
    }
}

TEST_F(AccountVMTest, TheLanguageSwitcherEndsWithTheScreen)
{
    auto vm = openSignedIn(alex);
    const std::weak_ptr<ChangeLanguageVM> languages = vm->changeLanguageVM();
    EXPECT_EQ(languages.lock()->lifecycle()->state(), common::component::Lifecycle::State::Resumed);
    bed.lifecycle->onDestroy();
    EXPECT_EQ(languages.lock()->lifecycle()->state(), common::component::Lifecycle::State::Destroyed);
}

} // namespace
} // namespace tanvex::app::ui::account
