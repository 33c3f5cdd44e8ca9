#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/account/RestoreFlowManagerImpl.h"
#include "common/features/account/testing/FakeAccountRepository.h"

#include <gtest/gtest.h>

namespace tanvex::common::account {
namespace {

using coroutines::Task;

class RestoreFlowTest : public ::testing::Test {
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
    std::shared_ptr<testing::FakeAccountRepository> repository = std::make_shared<testing::FakeAccountRepository>();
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
