#include "common/features/account/TokenDeeplinkHandlingUseCase.h"

#include <gtest/gtest.h>

namespace tanvex::common::account {
namespace {

struct LinkCase {
    const char* name;
    const char* url;
    std::optional<QString> token;
};

class TokenOfTest : public testing::TestWithParam<LinkCase> {};

TEST_P(TokenOfTest, ReadsTheFirstTokenParameter)
{
    EXPECT_EQ(TokenDeeplinkHandlingUseCase::tokenOf(QString::fromLatin1(GetParam().url)), GetParam().token);
}

INSTANTIATE_TEST_SUITE_P(
    Links, TokenOfTest,
    testing::Values(LinkCase{"EscapedPlus", "tanvex://signin?token=a%2Bb", QStringLiteral("a+b")},
                    LinkCase{"PlainPlusIsBlank", "tanvex://signin?token=a+b", QStringLiteral("a b")},
                    LinkCase{"CapitalNameIgnored", "tanvex://signin?Token=z", std::nullopt},
                    LinkCase{"FirstOfTwo", "https://x.test/p?a=1&token=one&token=two", QStringLiteral("one")},
                    LinkCase{"EmptyValue", "tanvex://signin?token=", QString()},
                    LinkCase{"NoQuery", "tanvex://signin", std::nullopt}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(TokenOfTest, MalformedLinkFails)
{
    EXPECT_THROW((void)TokenDeeplinkHandlingUseCase::tokenOf(QStringLiteral("tanvex://signin?token=%zz")),
                 ErrorException);
}

} // namespace
} // namespace tanvex::common::account
