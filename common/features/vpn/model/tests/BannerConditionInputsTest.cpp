/*
 * Checks how an account and a connection state are turned into the inputs that banner conditions
 * are tested against. Each case passes an account pointer and a state to toConditionInputs() and
 * looks at one half of the result, with the other input held at a neutral value.
 */
#include "common/features/vpn/model/BannerConditionInputs.h"

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using Kind = remote_config::ConditionVpnState::Kind;
using Cause = remote_config::ConditionVpnState::Cause;

// Only the email and the token are filled in; purchases, devices and the optional parts stay
// empty.
account::AccountModelPtr accountWithEmail(const QString& email)
{
    account::UserModel user;
    user.email = email;
    return std::make_shared<const account::AccountModel>(user, std::nullopt,
                                                         QList<account::AccountModel::ServerPurchaseModel>{},
                                                         std::nullopt, std::nullopt,
                                                         QList<account::AccountModel::DeviceModel>{}, false,
                                                         QStringLiteral("token"));
}

TEST(ToConditionInputsTest, GivesTheAccountsTierAndRegistrationOrNone)
{
    // A null account is valid input and gives no account inputs, rather than a default tier.
    EXPECT_FALSE(toConditionInputs({nullptr, VPNState::Idle}).account.has_value());

    const auto typed = toConditionInputs({accountWithEmail(QStringLiteral("a@b.test")), VPNState::Idle}).account;
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->accessTier, remote_config::AccessTier::Vip);
    EXPECT_FALSE(typed->isSampleMail);

    // The domain is taken from AccountModel, so the test follows it if it changes.
    const QString sample = QStringLiteral("x@") + account::AccountModel::defaultSampleMailDomain();
    EXPECT_TRUE(toConditionInputs({accountWithEmail(sample), VPNState::Idle}).account->isSampleMail);
}

TEST(ToConditionInputsTest, GivesTheKindOfEveryStateAndTellsAFailedConnectionFromOtherErrors)
{
    // Rows without a cause leave it at its default, and the loop compares it too, so a state that
    // is no error must keep that default. Among the errors, only FailedConnection has a cause of
    // its own; RadiusError and PermissionDenied both become Other.
    const struct {
        VPNState state;
        remote_config::ConditionVpnState expected;
    } cases[] = {
        {VPNState::Idle, {Kind::Idle}},
        {VPNState::Connecting, {Kind::Connecting}},
        {VPNState::Connected, {Kind::Connected}},
        {VPNState::Error(VPNErrorType::FailedConnection), {Kind::Error, Cause::FailedConnection}},
        {VPNState::Error(VPNErrorType::RadiusError), {Kind::Error, Cause::Other}},
        {VPNState::Error(VPNErrorType::PermissionDenied), {Kind::Error, Cause::Other}},
    };
    for (const auto& c : cases) {
        const auto out = toConditionInputs({nullptr, c.state}).connection;
        EXPECT_EQ(out.kind, c.expected.kind) << c.state.toString().toStdString();
        EXPECT_EQ(out.cause, c.expected.cause) << c.state.toString().toStdString();
    }
}

} // namespace
} // namespace tanvex::common::vpn
