/*
 * Checks the e-mail completion from the typed text to the offered rows. A table of inputs runs
 * through generateEmailSuggestions, and where the whole domain list is expected, the expectation
 * is built from suggestedEmailDomains itself. Further tests hold that list to its shape, fix the
 * hash and text form of a row, and try both outcomes of joinsSuggestion.
 */
#include "app/widgets/pop_over/EmailSuggestions.h"
#include "app/widgets/testing/WidgetTesting.h"

#include <QFont>

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

// One typed text with the rows it must give: `domains` and `suggestions` run in parallel, in the
// order offered. `name` becomes part of the test's name, so it has to be unique and free of spaces
// and punctuation.
struct SuggestionCase {
    const char* name;
    QString input;
    QStringList domains;
    QStringList suggestions;
};

// GoogleTest finds this by argument type and shows the typed text in a failure, not the bytes of
// the struct.
void PrintTo(const SuggestionCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.input, os);
}

QStringList allDomains()
{
    return suggestedEmailDomains();
}

// With "@" the entry "qq.com" becomes "@qq.com", the rest of an address without an "@"; with ""
// the domains stay whole, as after "abc@".
QStringList prefixed(const QString& prefix)
{
    QStringList out;
    for (const QString& d : suggestedEmailDomains()) {
        out << prefix + d;
    }
    return out;
}

class Suggestions : public ::testing::TestWithParam<SuggestionCase> {};

TEST_P(Suggestions, CompleteOnlyValidAddressesWithUntypedDomains)
{
    const SuggestionCase& c = GetParam();
    QStringList domains;
    QStringList suggestions;
    for (const auto& item : generateEmailSuggestions(c.input)) {
        domains << item.domain;
        suggestions << item.suggestion;
        EXPECT_EQ(item.input, c.input);
        // Rebuilds the address from the part before the "@": "abc@g" gives "abc" + "@" +
        // "gmail.com". A suggestion that repeated or dropped a typed letter would differ.
        EXPECT_EQ(item.address(), (c.input.contains('@') ? c.input.left(c.input.indexOf('@')) : c.input) + "@" +
                                      item.domain);
    }
    // For an input without completions the loop body must not run at all, and these two
    // comparisons are what notices an unwanted row.
    EXPECT_EQ(domains, c.domains);
    EXPECT_EQ(suggestions, c.suggestions);
}

// "whole" gives nothing because the domain is already typed, "beyond" because no domain starts
// with "gmail.comx". "digitsDomain" expects 163.com before 126.com, so the rows keep the list's
// order and are not sorted.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Suggestions,
    ::testing::Values(SuggestionCase{"empty", "", {}, {}},
                      SuggestionCase{"localPart", "abc", allDomains(), prefixed("@")},
                      SuggestionCase{"atSign", "abc@", allDomains(), prefixed("")},
                      SuggestionCase{"firstLetter", "abc@g", {"gmail.com"}, {"mail.com"}},
                      SuggestionCase{"upperCase", "abc@G", {}, {}},
                      SuggestionCase{"whole", "abc@gmail.com", {}, {}},
                      SuggestionCase{"beyond", "abc@gmail.comx", {}, {}},
                      SuggestionCase{"leadingDot", ".abc", {}, {}},
                      SuggestionCase{"doubleDot", "a..b", {}, {}},
                      SuggestionCase{"space", "a b", {}, {}},
                      SuggestionCase{"noLocalPart", "@gm", {}, {}},
                      SuggestionCase{"twoAtSigns", "a@b@c", {}, {}},
                      SuggestionCase{"trailingDot", "abc.", {}, {}},
                      SuggestionCase{"nonAscii", QStringLiteral("\u00e9mile"), {}, {}},
                      SuggestionCase{"digitsDomain", "li@1", {"163.com", "126.com"}, {"63.com", "26.com"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmailDomains, TenPublicDomainsOfTheRequiredShapeNoneTheStartOfAnother)
{
    const QStringList& domains = suggestedEmailDomains();
    ASSERT_EQ(domains.size(), 10);
    for (const QString& d : domains) {
        EXPECT_EQ(d, d.toLower()) << d.toStdString();
        EXPECT_EQ(d.count('.'), 1) << d.toStdString();
        EXPECT_GE(d.size(), 6) << d.toStdString();
        EXPECT_LE(d.size(), 11) << d.toStdString();
        // If one domain began another, typing the shorter one in full would still offer the
        // longer.
        for (const QString& other : domains) {
            EXPECT_TRUE(d == other || !other.startsWith(d)) << d.toStdString() << " " << other.toStdString();
        }
    }
}

TEST(DomainSuggestionItem, HashesAndPrintsItsThreeFields)
{
    const DomainSuggestionItem item{"qq.com", "a", "@qq.com"};
    // hash("qq.com") = -954046285, hash("a") = 97, hash("@qq.com") = 11614451 (31-multiplier text hash)
    const auto h = static_cast<std::int32_t>(961u * static_cast<std::uint32_t>(-954046285) + 31u * 97u +
                                             static_cast<std::uint32_t>(11614451));
    // `h` is computed unsigned because 961 x -954046285 does not fit 32 bits: unsigned arithmetic
    // wraps, signed overflow would be undefined.
    EXPECT_EQ(hashCode(item), h);
    EXPECT_EQ(toString(item), QStringLiteral("DomainSuggestionItem(domain=qq.com, input=a, suggestion=@qq.com)"));
    EXPECT_EQ(item, (DomainSuggestionItem{"qq.com", "a", "@qq.com"}));
    EXPECT_NE(item, (DomainSuggestionItem{"qq.com", "a", "qq.com"}));
}

TEST(SuggestionForm, JoinsWhenTheCompletionWouldWrapBesideTheTypedText)
{
    // Pixel sizes keep the text widths independent of the screen's DPI, which point sizes would
    // bring in.
    QFont small;
    small.setPixelSize(14);
    QFont bold;
    bold.setPixelSize(15);
    bold.setWeight(QFont::DemiBold);
    EXPECT_FALSE(joinsSuggestion("abc", small, "@gmail.com", bold, 300));
    EXPECT_TRUE(joinsSuggestion("averyveryverylongname", small, "@hotmail.com", bold, 180));
}

} // namespace
} // namespace tanvex::app
