#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/account/TokenDeeplinkHandlingUseCase.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::account {
namespace {

struct LinkCase {
    const char* name;
    const char* url;
    std::optional<QString> token;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.url, os);
}

class TokenOfTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(TokenOfTest, ReadsTheFirstTokenParameter)
{
    EXPECT_EQ(TokenDeeplinkHandlingUseCase::tokenOf(QString::fromLatin1(GetParam().url)), GetParam().token);
}

INSTANTIATE_TEST_SUITE_P(
    Links, TokenOfTest,
    ::testing::Values(LinkCase{"EscapedPlus", "tanvex://signin?token=a%2Bb", QStringLiteral("a+b")},
                      LinkCase{"PlainPlusIsBlank", "tanvex://signin?token=a+b", QStringLiteral("a b")},
                      LinkCase{"CapitalNameIgnored", "tanvex://signin?Token=z", std::nullopt},
                      LinkCase{"FirstOfTwo", "https://x.test/p?a=1&token=one&token=two", QStringLiteral("one")},
                      LinkCase{"EmptyValue", "tanvex://signin?token=", QString()},
                      LinkCase{"NoQuery", "tanvex://signin", std::nullopt}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(TokenOfTest, MalformedLinkFails)
{
    EXPECT_THROW((void)TokenDeeplinkHandlingUseCase::tokenOf(QStringLiteral("tanvex://signin?token=%zz")),
                 ErrorException);
}

TEST(TokenDeeplinkHandlingTest, SignsInUnderALoadingEntryOnlyForATokenLink)
{
    auto repository = std::make_shared<testing::FakeAccountRepository>();
    coroutines::CompletableSignal release;
    repository->block = [release]() -> coroutines::Task<void> { co_await release.wait(); };
    auto loading = std::make_shared<utils::LoadingIndicationManager>();
    auto scope = coroutines::CoroutineScope::create();
    TokenDeeplinkHandlingUseCase useCase(repository, loading, scope);

    useCase.handle(QStringLiteral("tanvex://signin?Token=z"));
    EXPECT_TRUE(repository->tokens.isEmpty());

    useCase.handle(QStringLiteral("tanvex://signin?token=a%2Bb"));
    ASSERT_EQ(repository->tokens, QStringList{QStringLiteral("a+b")});
    ASSERT_EQ(loading->activeLoadings().size(), 1);
    EXPECT_FALSE(loading->activeLoadings()[0].message.has_value());

    release.complete();
    EXPECT_TRUE(coroutines::processEventsUntil([&] { return loading->activeLoadings().isEmpty(); }));
    scope.cancel();
}

} // namespace
} // namespace tanvex::common::account
