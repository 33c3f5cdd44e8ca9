/*
 * Runs resTextWithAccents over a table of texts and accent lists and compares the ranges it
 * yields, in order, with the expected ones. A last test carries a result on through toHtml, to
 * check matching and escaping together.
 */
#include "app/texts/TextWithAccents.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace tanvex::app {
namespace {

using Ranges = std::vector<std::pair<qsizetype, qsizetype>>; // [start, end)

// Text and accents are UTF-8 here, while the ranges count UTF-16 units of the converted text.
// Absent accents (nullopt) and empty ones ("") are separate cases.
struct AccentCase {
    const char* name;
    const char* text;
    std::optional<const char*> accents;
    Ranges ranges;
};

Ranges rangesOf(const StyledText& styled)
{
    Ranges out;
    for (const StyleSpan& span : styled.spans) {
        // Turns start and length into start and end, the form used in the table.
        out.emplace_back(span.start, span.start + span.length);
    }
    return out;
}

class TextWithAccentsTest : public ::testing::TestWithParam<AccentCase> {};

TEST_P(TextWithAccentsTest, EveryOccurrenceOfEveryPhraseInListOrder)
{
    const AccentCase& c = GetParam();
    const StyleSpan style{.weight = 600, .color = QColor(Qt::white)};
    const std::optional<QString> accents =
        c.accents ? std::optional<QString>(QString::fromUtf8(*c.accents)) : std::nullopt;
    const StyledText styled = resTextWithAccents(QString::fromUtf8(c.text), accents, style);
    EXPECT_EQ(styled.text, QString::fromUtf8(c.text)) << "the text stays as it is";
    EXPECT_EQ(rangesOf(styled), c.ranges);
    // Each range must carry the attributes of the given style, not just the first one.
    for (const StyleSpan& span : styled.spans) {
        EXPECT_EQ(span.weight, 600);
        EXPECT_EQ(span.color, QColor(Qt::white));
    }
}

// In "a b a" the phrase "a" gives 0 and 4 before "b" gives 2, so ranges are not sorted by
// position. The emoji takes four UTF-8 bytes but two UTF-16 units; with the space after it, "ok"
// starts at 3. In the last case 9 characters precede a phrase of 24, hence 9 to 33.
INSTANTIATE_TEST_SUITE_P(
    Phrases, TextWithAccentsTest,
    ::testing::Values(AccentCase{"EachPhraseAllItsPlacesThenTheNext", "a b a", "a,b", {{0, 1}, {4, 5}, {2, 3}}},
                      AccentCase{"APhraseNeverOverlapsItself", "aaa", "aa", {{0, 2}}},
                      AccentCase{"PiecesAreNotTrimmed", "x y", "x, y", {{0, 1}, {1, 3}}},
                      AccentCase{"ALeadingSpaceMustBeThere", "x,y", "x, y", {{0, 1}}},
                      AccentCase{"CaseCounts", "Contact Support to become an agent.", "Contact support", {}},
                      AccentCase{"OnlySpaces", "a b", "   ", {}},
                      AccentCase{"UnicodeWhitespaceIsBlankToo", "a b", "\xE2\x80\x83\t", {}},
                      AccentCase{"Empty", "a b", "", {}}, AccentCase{"Absent", "a b", std::nullopt, {}},
                      AccentCase{"EmptyPhrasesAreSkipped", "a b", "a,,b", {{0, 1}, {2, 3}}},
                      AccentCase{"CommasAtTheEnds", "a b", ",a,", {{0, 1}}},
                      AccentCase{"AMissingPhraseAddsNothing", "a b", "c,b", {{2, 3}}},
                      AccentCase{"OverlappingPhrasesKeepBothRanges", "abc", "ab,bc", {{0, 2}, {1, 3}}},
                      AccentCase{"Utf16Positions", "\xF0\x9F\x98\x80 ok", "ok", {{3, 5}}},
                      AccentCase{"TheAffiliateRule",
                                 "Get your unique installation link and promotional materials.",
                                 "unique installation link",
                                 {{9, 33}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextWithAccentsHtmlTest, AnAccentedCodeHoldingMarkupShowsLiterally)
{
    // The phrase is matched against the raw text, giving start 22 and length 8, and escaping
    // happens only in toHtml. Escaping the text beforehand would keep the phrase from being found.
    const StyledText styled = resTextWithAccents(QStringLiteral("Your invitation code: <b>1</b>"),
                                                 QStringLiteral("<b>1</b>"), StyleSpan{.weight = 600});
    EXPECT_EQ(styled.toHtml(), "Your invitation code: <span style=\"font-weight:600\">&lt;b&gt;1&lt;/b&gt;</span>");
}

} // namespace
} // namespace tanvex::app
