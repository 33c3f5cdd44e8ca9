#include "app/ui/account/account/model/AccountState.h"
#include "app/ui/account/testing/AccountFixtures.h"
#include "app/ui/account/testing/AccountTexts.h"
#include "common/presentation/theme/AppColors.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::account {
namespace {

using common::presentation::AppColors;
using common::presentation::Callback;
using navigation::AccountInfo;
using testing::english;
using testing::imageName;
using testing::makeAccount;
using Clickable = AccountItemTrailingContent::Clickable;
using Actions = AccountItemTrailingContent::Actions;

// "Title = value [icon>Action, ...]" for icon buttons, "Title {Action tint icon}" for a clickable
// row ("chevron" without an icon).
QString describe(const AccountInfoItemNew& row)
{
    QString out = english(row.title);
    if (row.value) {
        out += QStringLiteral(" = ") + english(*row.value);
    }
    if (!row.action) {
        return out;
    }
    if (const auto* actions = row.action->as<Actions>()) {
        QStringList buttons;
        for (const auto& b : actions->actions) {
            buttons.append(imageName(b.icon) + u'>' + toString(b.action));
        }
        return out + QStringLiteral(" [") + buttons.join(QStringLiteral(", ")) + u']';
    }
    const auto& c = *row.action->as<Clickable>();
    const QString tint = c.tint == AppColors::Default.white   ? QStringLiteral("white")
                         : c.tint == AppColors::Default.error ? QStringLiteral("error")
                                                              : common::presentation::hex(c.tint);
    return out + QStringLiteral(" {") + toString(c.action) + u' ' + tint + u' ' +
           (c.icon ? imageName(*c.icon) : QStringLiteral("chevron")) + u'}';
}

// One line per section: "Header: row | row".
QStringList describe(const AccountState& state)
{
    QStringList out;
    for (const auto& section : state.sections()) {
        QStringList rows;
        for (const auto& row : section.items) {
            rows.append(describe(row));
        }
        out.append(english(section.header) + QStringLiteral(": ") + rows.join(QStringLiteral(" | ")));
    }
    return out;
}

struct StateCase {
    const char* name;
    AccountInfo info;
    QStringList sections;
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToAccountStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ToAccountStateTest, BuildsTheSectionsOfTheSummary)
{
    const AccountState state = toAccountState(GetParam().info, Callback([] {}));
    EXPECT_EQ(describe(state), GetParam().sections);
}

const QString kAccountInfoSignedIn = QStringLiteral(
    "Account info: Device ID = dev-1 [Copy>CopyDeviceId] | Devices = 2/5 devices {Devices white chevron} | "
    "Logs {SendLogs white Send} | Log out {Logout error Logout}");

INSTANTIATE_TEST_SUITE_P(
    Cases, ToAccountStateTest,
    ::testing::Values(
        StateCase{"SignedInWithEmail",
                  navigation::toAccountInfo(makeAccount("a@b.c", "8613800000000", "abcd",
                                                        {{"d1", "Mac", "MacBook", false},
                                                         {"d2", "iPhone", "15", true},
                                                         {"d3", "PC", "X", false}}),
                                            "en", "dev-1"),
                  {"User info: Email = a@b.c [Copy>CopyLogin, Edit>ChangeLogin] | Password = **** "
                   "[ic_show>ToggleVisibilityPassword, Copy>CopyPassword, Edit>ChangePassword]",
                   kAccountInfoSignedIn}},
        StateCase{
            "BlankEmailShowsThePhone",
            navigation::toAccountInfo(makeAccount("  ", "8613800000000", "abcd", {{"d1", "Mac", "M", false}}), "en",
                                      "dev-1"),
            {"User info: Phone = 8613800000000 [Copy>CopyLogin, Edit>ChangeLogin] | Password = **** "
             "[ic_show>ToggleVisibilityPassword, Copy>CopyPassword, Edit>ChangePassword]",
             "Account info: Device ID = dev-1 [Copy>CopyDeviceId] | Devices = 1/5 devices {Devices white chevron} "
             "| Logs {SendLogs white Send} | Log out {Logout error Logout}"}},
        StateCase{"SignedOut",
                  navigation::toAccountInfo(nullptr, "en", "dev-1"),
                  {"User info: Sign In to use VPN {SignUp white chevron} | Password = ****** [Copy>CopyPassword, "
                   "Edit>ChangePassword]",
                   "Account info: Device ID = dev-1 [Copy>CopyDeviceId]"}},
        StateCase{
            "NoDevicesLeftStillCounts",
            navigation::toAccountInfo(makeAccount("a@b.c", "", "", {{"d1", "Mac", "M", true}}), "en", "dev-1"),
            {"User info: Email = a@b.c [Copy>CopyLogin, Edit>ChangeLogin] | Password =  "
             "[ic_show>ToggleVisibilityPassword, Copy>CopyPassword, Edit>ChangePassword]",
             "Account info: Device ID = dev-1 [Copy>CopyDeviceId] | Devices = 0/5 devices {Devices white chevron} "
             "| Logs {SendLogs white Send} | Log out {Logout error Logout}"}},
        // Signed in without a login: the first section has only the password row.
        StateCase{"SignedInWithoutLogin",
                  AccountInfo("dev-1", true, std::nullopt, std::nullopt, QStringLiteral("abcd"), QStringLiteral("en")),
                  {"User info: Password = **** [ic_show>ToggleVisibilityPassword, Copy>CopyPassword, "
                   "Edit>ChangePassword]",
                   "Account info: Device ID = dev-1 [Copy>CopyDeviceId] | Logs {SendLogs white Send} | Log out {Logout "
                   "error Logout}"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccountStateTest, ShowingThePasswordChangesOnlyItsRow)
{
    const AccountState hidden =
        toAccountState(navigation::toAccountInfo(makeAccount("a@b.c", "", "abcd"), "en", "dev-1"), Callback([] {}));
    const AccountState shown = hidden.withPasswordToggled();
    EXPECT_NE(hidden, shown);
    EXPECT_EQ(describe(shown.sections()[0].items[1]),
              "Password = abcd [ic_hide>ToggleVisibilityPassword, Copy>CopyPassword, Edit>ChangePassword]");
    auto rest = [](const AccountState& s) {
        auto sections = s.sections();
        sections[0].items.removeAt(1);
        return sections;
    };
    EXPECT_EQ(rest(hidden), rest(shown));
    EXPECT_EQ(shown.withPasswordToggled(), hidden);
    EXPECT_EQ(shown.withPasswordToggled().sections(), hidden.sections());
}

TEST(AccountStateTest, EqualityCoversWhatTheStateIsMadeFromNotTheDerivedRows)
{
    const Callback back([] {});
    const AccountInfo info = navigation::toAccountInfo(makeAccount("a@b.c", "", "abcd"), "en", "dev-1");
    const AccountState a = toAccountState(info, back);
    EXPECT_EQ(a, toAccountState(info, back));
    EXPECT_EQ(a.currentLocale(), QStringLiteral("en"));
    EXPECT_EQ(a.passwordItem(), (AccountState::PasswordItem{QStringLiteral("abcd"), false}));
    // The drawn sections have one row more than the built ones.
    EXPECT_EQ(a.builtSections()[0].items.size() + 1, a.sections()[0].items.size());
    // Another back button is another toolbar.
    EXPECT_NE(a, toAccountState(info, Callback([] {})));
    // A state without a password record draws its sections as built.
    const AccountState none(a.toolbar(), a.currentLocale(), a.builtSections(), std::nullopt);
    EXPECT_EQ(none.sections(), a.builtSections());
    EXPECT_EQ(none.withPasswordToggled(), none);
}

TEST(AccountStateTest, TheToolbarIsTitledAccountWithABackButton)
{
    int backs = 0;
    const AccountState state =
        toAccountState(navigation::toAccountInfo(nullptr, "zh", "dev-1"), Callback([&backs] { ++backs; }));
    EXPECT_EQ(english(*state.toolbar().title), QStringLiteral("Account"));
    EXPECT_EQ(state.toolbar().iosBackTitle, state.toolbar().title);
    EXPECT_FALSE(state.toolbar().trailingAction.has_value());
    ASSERT_TRUE(state.toolbar().leadingAction.has_value());
    state.toolbar().leadingAction->trigger();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(state.currentLocale(), QStringLiteral("zh"));
}

// What QML reads of a row.
TEST(AccountStateTest, RowsTellQmlWhatTheyShowAndSend)
{
    const AccountState state =
        toAccountState(navigation::toAccountInfo(makeAccount("a@b.c", "", "abcd"), "en", "dev-1"), Callback([] {}));
    const AccountInfoItemNew& login = state.sections()[0].items[0];
    EXPECT_EQ(login.trailing(), QStringLiteral("actions"));
    EXPECT_EQ(login.actionsVariant().size(), 2);
    EXPECT_EQ(login.clickAction(), -1);
    EXPECT_EQ(login.tint(), AppColors::Default.white);
    const AccountInfoItemNew& logout = state.sections()[1].items.last();
    EXPECT_EQ(logout.trailing(), QStringLiteral("clickable"));
    EXPECT_EQ(logout.clickAction(), static_cast<int>(AccountAction::Logout));
    EXPECT_EQ(logout.tint(), AppColors::Default.error);
    EXPECT_TRUE(logout.iconVariant().isValid());
    EXPECT_FALSE(logout.valueVariant().isValid());
    const AccountInfoItemNew& devices = state.sections()[1].items[1];
    EXPECT_FALSE(devices.iconVariant().isValid()); // a chevron
    EXPECT_EQ(AccountInfoItemNew{common::text::TextString{"x"}}.trailing(), QStringLiteral("none"));
}

} // namespace
} // namespace tanvex::app::ui::account
