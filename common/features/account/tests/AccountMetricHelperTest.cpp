/*
 * Checks the event that AccountMetricHelper sends after an account request: credentials are
 * blanked in the reply's text, and the phone and email come from the login typed or else from the
 * stored account. The first test calls the blanking alone. The parameterised one puts an account
 * into a fake repository, lets the helper send one event to a fake analytics manager and reads the
 * tracked values back.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/Platform.h"
#include "common/features/account/AccountMetricHelper.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::account {
namespace {

using coroutines::Task;

// Everything but the device id is empty, so the "dev-1" expected as requestDataIdfa can have come
// only from deviceId().
class DeviceInfo final : public utils::AppInfoProvider {
public:
    QString applicationBundleId() const override { return {}; }
    QString countryCode() const override { return {}; }
    QString deviceModel() const override { return {}; }
    std::optional<QString> idfa() const override { return std::nullopt; }
    QString manufacturer() const override { return {}; }
    QString systemLocale() const override { return {}; }
    QString systemVersion() const override { return {}; }
    Task<QString> dateOfInstallation() override { co_return QString(); }
    Task<QString> deviceId() override { co_return QStringLiteral("dev-1"); }
};

// Nested objects and arrays are searched too, and "aToken" and "code" count as credentials while
// "email" does not. The keys stay in place and in order with empty values. Text that is not JSON,
// such as an error message, comes back unchanged.
TEST(AccountMetricHelperTest, BlanksCredentialsAtAnyDepth)
{
    EXPECT_EQ(AccountMetricHelper::blankCredentials(QStringLiteral(
                  R"({"token":"t","password":"p","user":{"aToken":"a","email":"e"},"list":[{"code":"1"}]})")),
              QStringLiteral(R"({"token":"","password":"","user":{"aToken":"","email":"e"},"list":[{"code":""}]})"));
    EXPECT_EQ(AccountMetricHelper::blankCredentials(QStringLiteral("Api error, code: 13")),
              QStringLiteral("Api error, code: 13"));
}

// `login` is the input, where no value (a request without a login) differs from an empty text.
// `phone` and `email` are what the event should carry.
struct LoginCase {
    const char* name;
    std::optional<QString> login;
    bool storedAccount;
    const char* phone;
    const char* email;
};

// GoogleTest finds this through the namespace of LoginCase; without it a failing case would be
// printed as raw bytes.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    if (c.login)
        ::tanvex::test::printText(*c.login, os);
    else
        *os << "no login";
    if (c.storedAccount)
        *os << ", stored account";
}

class AccountMetricLoginTest : public ::testing::TestWithParam<LoginCase> {};

TEST_P(AccountMetricLoginTest, PhoneAndEmailComeFromTheLoginOrTheStoredAccount)
{
    utils::setIdentity(utils::AppIdentityPreview::instance());
    coroutines::ScopedVirtualClock clock;
    auto analytics = std::make_shared<tracking::testing::FakeAnalyticsManager>();
    auto repository = std::make_shared<testing::FakeAccountRepository>();
    if (GetParam().storedAccount) {
        AccountResponse r;
        r.user = UserResponse{};
        r.user->email = QStringLiteral("stored@x.test");
        r.user->phone = QStringLiteral("555");
        repository->current.setValue(r.asModel());
    }
    AccountMetricHelper helper(analytics, repository, std::make_shared<DeviceInfo>());
    coroutines::runTest(*clock, helper.metric(ApiRequestType::SignInEmail, QStringLiteral(R"({"token":"t"})"), true,
                                              GetParam().login));
    // Covers an event that is handed over only after the metric task itself has ended.
    coroutines::processEventsUntil([&] { return !analytics->calls.isEmpty(); });
    ASSERT_EQ(analytics->calls.size(), 1);
    const tracking::TrackingEvent& e = analytics->calls[0].event;
    EXPECT_EQ(e.table, QStringLiteral("accountApiEvents"));
    EXPECT_EQ(e.trackingValues.value(QStringLiteral("result")), QStringLiteral("success"));
    EXPECT_EQ(e.trackingValues.value(QStringLiteral("endpointType")), QStringLiteral("SIGN_IN_EMAIL"));
    EXPECT_EQ(e.trackingValues.value(QStringLiteral("responseData")), QStringLiteral(R"({"token":""})"));
    EXPECT_EQ(e.trackingValues.value(QStringLiteral("requestDataIdfa")), QStringLiteral("dev-1"));
    EXPECT_EQ(e.trackingValues.value(QStringLiteral("requestDataPhone")), QString::fromLatin1(GetParam().phone));
    EXPECT_EQ(e.trackingValues.value(QStringLiteral("requestDataEmail")), QString::fromLatin1(GetParam().email));
    // The fallback "absent" tells a missing key from an empty value: the password's key has to be
    // there, with nothing in it.
    EXPECT_EQ(e.trackingValues.value(QStringLiteral("requestDataPassword"), QStringLiteral("absent")), QString());
}

// An empty login has no at sign and so counts as a phone: it replaces the stored "555" with an
// empty text and does not fall back to it.
INSTANTIATE_TEST_SUITE_P(Logins, AccountMetricLoginTest,
                         ::testing::Values(LoginCase{"DigitsArePhone", QStringLiteral("123"), true, "123",
                                                     "stored@x.test"},
                                           LoginCase{"AtSignIsEmail", QStringLiteral("a@b.c"), true, "555", "a@b.c"},
                                           LoginCase{"EmptyIsPhone", QString(), true, "", "stored@x.test"},
                                           LoginCase{"NothingAtAll", std::nullopt, false, "", ""}),
                         [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::common::account
