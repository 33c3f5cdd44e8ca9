/*
 * Checks how a Content-Type value is parsed, matched against a pattern and used to decode a body.
 * A table of header and pattern pairs covers matching, and single tests cover rejected text,
 * quoted parameters and the choice of charset. These are pure value checks with no client or
 * server involved.
 */
#include "common/core/network/http/ContentType.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

struct MatchCase {
    const char* header;
    const char* pattern;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.header, os);
    *os << (c.matches ? " matches " : " does not match ");
    ::tanvex::test::printText(c.pattern, os);
}

class ContentTypeMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ContentTypeMatch, ComparesTypeAndSubtypeOnly)
{
    const auto& c = GetParam();
    const auto type = ContentType::parse(c.header);
    ASSERT_TRUE(type.has_value()) << c.header;
    EXPECT_EQ(type->matches(QString::fromLatin1(c.pattern)), c.matches) << c.header << " vs " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Table, ContentTypeMatch,
                         ::testing::Values(MatchCase{"application/json", "application/json", true},
                                           MatchCase{"application/json; charset=utf-8", "application/json", true},
                                           MatchCase{"Application/JSON;charset=UTF-8", "application/json", true},
                                           MatchCase{"text/plain; charset=utf-8", "text/*", true},
                                           MatchCase{"text/html", "text/*", true},
                                           MatchCase{"application/problem+json", "application/json", false},
                                           MatchCase{"application/octet-stream", "text/*", false},
                                           MatchCase{"text/plain", "application/json", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ContentType, RejectsTextThatIsNoMediaType)
{
    // The last entry has a valid type and subtype, but its parameter lacks a value, and that alone
    // rejects the whole header.
    for (const char* bad : {"", "json", "/json", "application/", "a b/c", "text/plain; charset"}) {
        EXPECT_FALSE(ContentType::parse(bad).has_value()) << bad;
    }
}

TEST(ContentType, ReadsQuotedParameters)
{
    // The semicolon inside the quotes must not split the parameter, so two parameters are
    // expected, not three. Charset is found although its name is capitalised.
    const auto type = ContentType::parse(R"(text/plain; Charset="ISO-8859-1"; x="a;b")");
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->charset(), QStringLiteral("ISO-8859-1"));
    ASSERT_EQ(type->parameters.size(), 2);
    EXPECT_EQ(type->parameters[1].second, QStringLiteral("a;b"));
}

TEST(ContentType, DecodesWithTheNamedCharsetAndUtf8Otherwise)
{
    // The byte E9 is é in ISO-8859-1 but an incomplete sequence in UTF-8, so this passes only if
    // the named charset is really used.
    const QByteArray latin1 = "caf\xe9";
    EXPECT_EQ(decodeText(latin1, ContentType::parse("text/plain; charset=iso-8859-1")), QStringLiteral("café"));
    EXPECT_EQ(decodeText("caf\xc3\xa9", std::nullopt), QStringLiteral("café"));
    EXPECT_EQ(decodeText("caf\xc3\xa9", ContentType::parse("text/plain; charset=no-such-charset")),
              QStringLiteral("café"));
}

} // namespace
} // namespace tanvex::common::network
