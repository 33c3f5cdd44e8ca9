#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/account/RestoreFlowManagerImpl.h"

#include <gtest/gtest.h>

namespace tanvex::common::account {
namespace {

using coroutines::Task;

Error unsupported()
{
    return Error(ErrorKind::Unsupported, QStringLiteral("not used here"));
}

// Only the restore operations answer; each call is counted.
class FakeRestoreRepository final : public AccountRepository {
public:
    int requests = 0;
    Result<QString> smsCode = QStringLiteral("AbC1");
    Result<QString> resetToken = QStringLiteral("reset");
    QString setPasswordToken;

    settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const override { return nullptr; }
    settings::ReadSettingsPropertyPtr<AccountModelPtr> account() const override { return nullptr; }
    coroutines::SharedFlow<text::TextData> remoteLogouts() const override
    {
        return coroutines::MutableSharedFlow<text::TextData>();
    }
    Task<void> awaitUserFetching() override { co_return; }
    Task<Result<void>> changeAccountData(QString, QString) override { co_return failure(unsupported()); }
    Task<Result<void>> changeEmail(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> changePassword(QString, QString) override { co_return failure(unsupported()); }
    Task<Result<void>> changePhone(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> getAutoRegUser() override { co_return failure(unsupported()); }
    Task<Result<void>> getUserByDeviceId() override { co_return failure(unsupported()); }
    Task<Result<void>> getUserByToken(QString, bool) override { co_return failure(unsupported()); }
    Task<bool> hadAccount() override { co_return false; }
    Task<Result<void>> logout() override { co_return failure(unsupported()); }
    Task<Result<void>> logoutDevice(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> logoutDeviceWithToken(QString, QString) override { co_return failure(unsupported()); }
    Task<Result<void>> refreshAccount() override { co_return failure(unsupported()); }
    Task<Result<void>> regenerateInviteCode() override { co_return failure(unsupported()); }
    Task<Result<void>> registerPromoCode(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> signIn(QString, QString, AuthMethod) override { co_return failure(unsupported()); }

    Task<Result<void>> restoreEmail(QString) override
    {
        ++requests;
        co_return Result<void>{};
    }
    Task<Result<void>> restoreEmailSetPassword(QString token, QString) override
    {
        ++requests;
        setPasswordToken = token;
        co_return Result<void>{};
    }
    Task<Result<QString>> restoreEmailVerifyCode(QString, QString) override
    {
        ++requests;
        co_return resetToken;
    }
    Task<Result<QString>> restorePhone(QString) override
    {
        ++requests;
        co_return smsCode;
    }
    Task<Result<void>> restorePhoneNewPassword(QString, QString) override
    {
        ++requests;
        co_return Result<void>{};
    }
};

class RestoreFlowTest : public testing::Test {
protected:
    template <class T>
    T run(Task<T> task)
    {
        return coroutines::runTest(*clock, std::move(task));
    }
    static std::optional<ApiErrorType> typeOf(const Result<void>& r)
    {
        if (r) {
            return std::nullopt;
        }
        const ApiError* api = apiErrorOf(r.error());
        return api ? std::optional(api->errorType) : std::nullopt;
    }

    coroutines::ScopedVirtualClock clock;
    std::shared_ptr<FakeRestoreRepository> repository = std::make_shared<FakeRestoreRepository>();
    RestoreFlowManagerImpl flow{repository};
};

TEST_F(RestoreFlowTest, StartsEmptyWithPhone)
{
    EXPECT_EQ(flow.currentLogin(), QString());
    EXPECT_EQ(flow.currentMethod(), AuthMethod::Phone);
}

TEST_F(RestoreFlowTest, PhoneCodeIsComparedLocallyAndForgottenAfterUse)
{
    flow.init(QStringLiteral("123"), AuthMethod::Phone);
    EXPECT_EQ(typeOf(run(flow.validateCode(QStringLiteral("AbC1")))), ApiErrorType::CodeIsWrong); // before startFlow
    ASSERT_TRUE(run(flow.startFlow()));
    EXPECT_EQ(repository->requests, 1);

    const Result<void> wrongCase = run(flow.validateCode(QStringLiteral("abc1")));
    EXPECT_EQ(typeOf(wrongCase), ApiErrorType::CodeIsWrong);
    EXPECT_EQ(apiErrorOf(wrongCase.error())->errorCode, -2);
    EXPECT_TRUE(run(flow.validateCode(QStringLiteral("AbC1"))));
    EXPECT_EQ(typeOf(run(flow.validateCode(QStringLiteral("AbC1")))), ApiErrorType::CodeIsWrong); // used up
    EXPECT_EQ(repository->requests, 1);
}

TEST_F(RestoreFlowTest, FailedSecondStartKeepsTheFirstCodeAndInitForgetsIt)
{
    flow.init(QStringLiteral("123"), AuthMethod::Phone);
    ASSERT_TRUE(run(flow.startFlow()));
    repository->smsCode = failure(ErrorKind::Network, QStringLiteral("down"));
    EXPECT_FALSE(run(flow.startFlow()));
    EXPECT_TRUE(run(flow.validateCode(QStringLiteral("AbC1"))));

    repository->smsCode = QStringLiteral("AbC1");
    ASSERT_TRUE(run(flow.startFlow()));
    flow.init(QStringLiteral("123"), AuthMethod::Phone);
    EXPECT_EQ(typeOf(run(flow.validateCode(QStringLiteral("AbC1")))), ApiErrorType::CodeIsWrong);
}

TEST_F(RestoreFlowTest, EmailNeedsAResetTokenBeforeTheNewPassword)
{
    flow.init(QStringLiteral("a@b.c"), AuthMethod::Email);
    const Result<void> noToken = run(flow.setNewPassword(QStringLiteral("pw")));
    EXPECT_EQ(typeOf(noToken), ApiErrorType::InvalidOrExpiredToken);
    EXPECT_EQ(apiErrorOf(noToken.error())->errorCode, -4);
    EXPECT_EQ(repository->requests, 0);

    ASSERT_TRUE(run(flow.validateCode(QStringLiteral("111"))));
    repository->resetToken = failure(ApiError(-2, 1).toError());
    EXPECT_EQ(typeOf(run(flow.validateCode(QStringLiteral("222")))), ApiErrorType::CodeIsWrong);
    EXPECT_TRUE(run(flow.setNewPassword(QStringLiteral("pw"))));
    EXPECT_EQ(repository->setPasswordToken, QStringLiteral("reset")); // the earlier token
}

} // namespace
} // namespace tanvex::common::account
