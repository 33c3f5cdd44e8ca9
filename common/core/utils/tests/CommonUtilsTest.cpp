/*
 * Covers the small shared helpers: identifiers, number formatting, time, URLs, strings, lists,
 * logging and streams. The plain helpers are called directly and compared with literal results, or
 * with Qt where the result depends on the time zone. Tests that need time install a virtual clock
 * and move it by hand, so delays pass without waiting. The stream tests start a collector or state
 * first, then emit and look at the result at once.
 */
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/FlowUtils.h"
#include "common/core/utils/ListUtils.h"
#include "common/core/utils/Loggers.h"
#include "common/core/utils/StringUtils.h"
#include "common/core/utils/TimeUtils.h"
#include "common/core/utils/UrlUtils.h"
#include "common/core/utils/UuidUtils.h"
#include "tests/support/CaseText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::utils;

namespace {

TEST(UuidTest, FullAndCompactForms)
{
    // The fixed 4 marks a random UUID and [89AB] its variant; the letters must be upper case.
    const QRegularExpression full(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    EXPECT_TRUE(full.match(fullUUID()).hasMatch());
    const QString compact = compactUUID();
    // Two digits fewer than the 32 of a full UUID without its dashes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{30}$")).match(compact).hasMatch())
        << compact.toStdString();
    EXPECT_NE(compactUUID(), compactUUID());
}

// Every "<*>" in one call gets the same label, so a host and a path built from one template agree.
// The label has 1 to 29 hex digits.
TEST(UuidTest, WildcardsGetOneSharedRandomLabel)
{
    const QRegularExpression form(QStringLiteral("^https://([0-9A-F]{1,29})\\.api\\.example/([0-9A-F]{1,29})$"));
    // Collects the label lengths seen over 200 calls; a fixed length would leave a single entry.
    QSet<qsizetype> lengths;
    for (int i = 0; i < 200; ++i) {
        const auto m = form.match(replaceWildcards(QStringLiteral("https://<*>.api.example/<*>")));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1), m.captured(2));
        lengths.insert(m.captured(1).size());
    }
    EXPECT_GT(lengths.size(), 5); // the length is drawn, not fixed
    EXPECT_EQ(replaceWildcards(QStringLiteral("https://plain.example")), QStringLiteral("https://plain.example"));
}

struct RoundCase {
    float value;
    int digits;
    const char* text;
};

void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << c.value << " to " << c.digits << " digits";
}

class FormatRoundedTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(FormatRoundedTest, RoundsHalfToEvenIn32Bits)
{
    EXPECT_EQ(formatRounded(GetParam().value, GetParam().digits), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Values, FormatRoundedTest,
                         ::testing::Values(RoundCase{0.125f, 2, "0.12"}, RoundCase{0.375f, 2, "0.38"},
                                           RoundCase{2.5f, 0, "2"}, RoundCase{3.5f, 0, "4"}, RoundCase{1.0f, 1, "1.0"},
                                           RoundCase{-1.25f, 1, "-1.2"}));

// The single argument goes to the first float conversion. In the last case "%s" and "%n" are
// passed over, "%.0f" becomes 2 and the later "%f" stays as text. Width counts too: "%5.2f" pads
// 1.50 to five characters.
TEST(FormatTest, FillsOneFloatConversionAndLeavesTheRestLiteral)
{
    EXPECT_EQ(format(QStringLiteral("%.1f%%"), 12.34f), QStringLiteral("12.3%"));
    EXPECT_EQ(format(QStringLiteral("%5.2f|"), 1.5f), QStringLiteral(" 1.50|"));
    EXPECT_EQ(format(QStringLiteral("%s and %n %.0f %f"), 2.0f), QStringLiteral("%s and %n 2 %f"));
}

TEST(TimeTest, ClockHelpersFollowTheKitClock)
{
    ScopedVirtualClock clock;
    // The 999 ms show that seconds are cut off, not rounded: the result ends in 001, not 002. In
    // days the same instant is 19675.
    clock->setWallMs(1'700'000'001'999);
    EXPECT_EQ(now(), 1'700'000'001'999);
    EXPECT_EQ(nowDuration(), std::chrono::milliseconds(1'700'000'001'999));
    EXPECT_EQ(nowSeconds(), 1'700'000'001);
    EXPECT_EQ(nowDays(), 1'700'000'001'999 / 86'400'000);
}

TEST(TimeTest, UnixTimeOfTheBackEndUtcForm)
{
    const qint64 expected =
        QDateTime::fromString(QStringLiteral("2024-01-02T03:04:05Z"), Qt::ISODate).toMSecsSinceEpoch();
    EXPECT_EQ(getUnixTimeMillis(QStringLiteral("2024-01-02 03:04:05")), expected);
    // The digits after the point are a fraction of a second, so .25 adds 250 ms, not 25.
    EXPECT_EQ(getUnixTimeMillis(QStringLiteral("2024-01-02 03:04:05.25")), expected + 250);
    // The form is strict: the time is required, month 13 is refused, and so is a trailing Z,
    // although the text is read as UTC.
    for (const char* bad : {"", "2024-01-02", "2024-13-02 03:04:05", "2024-01-02 03:04:05Z", "yesterday"}) {
        const auto r = getUnixTimeMillis(QString::fromLatin1(bad));
        EXPECT_FALSE(r.has_value()) << bad;
    }
}

TEST(TimeTest, DateStringUsesTheLocalTimeZone)
{
    // Half an hour before midnight UTC, so zones further east already have the next day and a
    // result left in UTC would differ there.
    const qint64 ms = 1'715'988'600'000; // 2024-05-17T23:30:00Z
    EXPECT_EQ(toDateString(ms, QStringLiteral("yyyy-MM-dd")),
              QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    // Quoted letters are literal. Only the year is compared, taken from Qt because the epoch still
    // falls in 1969 west of Greenwich.
    EXPECT_EQ(toDateString(0, QStringLiteral("'year' yyyy")).right(4),
              QDateTime::fromMSecsSinceEpoch(0).toString("yyyy"));
}

struct UrlCase {
    const char* base;
    QStringList pieces;
    const char* expected;
};

// Names a failing case by its base and its pieces, joined with a bar.
void PrintTo(const UrlCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.base, os);
    *os << " + ";
    ::tanvex::test::printText(c.pieces.join(u'|'), os);
}

class AppendToUrlTest : public ::testing::TestWithParam<UrlCase> {};

// Pieces go at the end of the path, before any query of the base, and a trailing slash is not
// doubled. A slash inside a piece still separates segments, but "c?d" becomes "c%3Fd", as a bare
// question mark would start a query.
TEST_P(AppendToUrlTest, AppendsEncodedSegmentsKeepingTheRest)
{
    const auto url = appendToUrl(QString::fromLatin1(GetParam().base), GetParam().pieces);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(*url, QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Urls, AppendToUrlTest,
    ::testing::Values(
        UrlCase{"https://a.example", {"rest/auth_v2"}, "https://a.example/rest/auth_v2"},
        UrlCase{"https://a.example/", {"rest", "vpn/serverListZip"}, "https://a.example/rest/vpn/serverListZip"},
        UrlCase{"https://a.example/api?appTitle=x", {"830"}, "https://a.example/api/830?appTitle=x"},
        UrlCase{"https://a.example/base/", {"a b", "c?d"}, "https://a.example/base/a%20b/c%3Fd"}));

TEST(AppendToUrlTest, FailsForTextThatIsNoUrl)
{
    EXPECT_FALSE(appendToUrl(QStringLiteral("not a url"), {"x"}).has_value());
    EXPECT_FALSE(appendToUrl(QString(), {"x"}).has_value());
}

// Keys and values are written as they are, so the "&" inside "x y&z" looks just like a separator
// in the result. An empty variant becomes the word null, as key or as value.
TEST(UrlParametersTest, PairsInOrderWithoutEscaping)
{
    EXPECT_EQ(toUrlParameters({{QStringLiteral("a"), 1}, {QStringLiteral("b"), QVariant()}}),
              QStringLiteral("a=1&b=null"));
    EXPECT_EQ(toUrlParameters({{QStringLiteral("q"), QStringLiteral("x y&z")}, {QVariant(), true}}),
              QStringLiteral("q=x y&z&null=true"));
    EXPECT_EQ(toUrlParameters({}), QString());
}

TEST(StringHelpersTest, AllIndicesOf)
{
    // The search goes on after the end of a match: the overlapping one at index 1 is not reported.
    EXPECT_EQ(allIndicesOf("aaaa", "aa"), (QList<qsizetype>{0, 2}));
    EXPECT_EQ(allIndicesOf("abc", "x"), QList<qsizetype>{});
    // An empty needle would match at every position, so it is answered with an error instead of a
    // list.
    const auto empty = allIndicesOf("abc", "");
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().kind, ErrorKind::InvalidArgument);
    EXPECT_EQ(empty.error().message, QStringLiteral("Substring cannot be empty"));
}

TEST(StringHelpersTest, ReplacePlaceholders)
{
    const QHash<QString, QString> values{{"name", "Bob"}};
    EXPECT_EQ(replace("Hello {name}!", values), QStringLiteral("Hello Bob!"));
    // The known value wins over the quoted text in the placeholder. Below, a name without a value
    // keeps its braces.
    EXPECT_EQ(replace("{name('guest')}", values), QStringLiteral("Bob"));
    EXPECT_EQ(replace("{other} and {name}", values), QStringLiteral("{other} and Bob"));
}

TEST(StringHelpersTest, RemoveLiteralPatternsInOnePass)
{
    // The patterns are plain text; read as a regular expression, "." would remove every character.
    EXPECT_EQ(remove("a.b*c.d", {".", "*"}), QStringLiteral("abcd"));
    // At index 1 only "a" fits and is removed; at index 2 "ab" is taken before "a". Removing every
    // "a" first would leave "xbx".
    EXPECT_EQ(remove("xaabx", {"ab", "a"}), QStringLiteral("xx"));
    EXPECT_EQ(remove("keep", {}), QStringLiteral("keep"));
}

TEST(ListHelpersTest, FindIndices)
{
    const QList<int> list{1, 2, 1};
    const auto isOne = [](int v) { return v == 1; };
    EXPECT_EQ(findFirstIndex(list, isOne), 0);
    EXPECT_EQ(findLastIndex(list, isOne), 2);
    // An empty list gives no value rather than -1, and the helpers take Qt and standard containers
    // alike.
    EXPECT_EQ(findFirstIndex(QList<int>{}, isOne), std::nullopt);
    EXPECT_EQ(findLastIndex(std::vector<int>{}, isOne), std::nullopt);
}

TEST(LoggersTest, SinksGetTagColonMessage)
{
    // Logging without a sink must do no harm, and the line is not kept for sinks added later: only
    // "started" arrives below.
    logMessage(QStringLiteral("nobody listens"), QStringLiteral("Tracker"));
    std::vector<QString> lines;
    addLogger([&](const QString& line) { lines.push_back(line); });
    logMessage(QStringLiteral("started"), QStringLiteral("Tracker"));
    EXPECT_EQ(lines, std::vector<QString>{"Tracker: started"});
}

class StreamHelpersTest : public ::testing::Test {
protected:
    // Declared before the scope, so it is destroyed after it and outlives the coroutines launched
    // there.
    ScopedVirtualClock clock;
    OwnedScope scope;
};

TEST_F(StreamHelpersTest, StateInHoldsTheDefaultUntilTheFirstValue)
{
    MutableSharedFlow<int> source(0, 16);
    // With a default the state holds a plain value; without one it holds an optional that is empty
    // until something arrives.
    auto state = stateIn(source.asFlow(), 5);
    auto optional = stateIn(source.asFlow());
    EXPECT_EQ(state.value(), 5);
    EXPECT_EQ(optional.value(), std::nullopt);
    // The new value shows in both states right after the emit, without moving the clock.
    EXPECT_TRUE(source.tryEmit(7));
    EXPECT_EQ(state.value(), 7);
    EXPECT_EQ(optional.value(), 7);
}

TEST_F(StreamHelpersTest, StateFlowRunsTheBlockOnceAndHoldsWhatItSends)
{
    int runs = 0;
    // The block starts while the state is being created and runs up to its first delay, so "a" is
    // there before time moves.
    auto state = stateFlow<QString>([&](StateProducer<QString> producer) -> Task<void> {
        ++runs;
        producer.send(QStringLiteral("a"));
        co_await delay(100);
        producer.send(QStringLiteral("b"));
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(state.value(), QStringLiteral("a"));
    clock->advanceBy(100);
    EXPECT_EQ(state.value(), QStringLiteral("b"));
}

// The value x arrives at 0 and repeats at 1000 and 2000. When y comes at 2500 it ends that cycle,
// so nothing is seen at 3000, and its own repeat follows 1000 ms later at 3500.
TEST_F(StreamHelpersTest, ResendAfterRepeatsUntilANewValueStartsItsOwnCycle)
{
    MutableSharedFlow<QString> source(0, 16);
    std::vector<std::pair<qint64, QString>> seen;
    // Collecting starts before the first emit, so x is recorded at time 0.
    scope->launch(
        resendAfter(source.asFlow(), 1000).collect([&](QString v) { seen.emplace_back(clock->monotonicMs(), v); }));
    ASSERT_TRUE(source.tryEmit("x"));
    clock->advanceBy(2500);
    ASSERT_TRUE(source.tryEmit("y"));
    clock->advanceBy(1000);
    const std::vector<std::pair<qint64, QString>> expected{{0, "x"},
                                                           {1000, "x"},
                                                           {2000, "x"},
                                                           {2500, "y"},
                                                           {3500, "y"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(StreamHelpersTest, FirstNotNullWaitsForAValueOrFailsWhenTheStreamEnds)
{
    MutableStateFlow<std::optional<int>> source;
    std::optional<int> got;
    scope->launch([&]() -> Task<void> { got = co_await firstNotNull<int>(source.asFlow()); });
    // A null does not end the wait; the coroutine stays suspended until 4 is set.
    source.setValue(std::nullopt);
    EXPECT_FALSE(got);
    source.setValue(4);
    EXPECT_EQ(got, 4);

    // The function turns 1 into null, so the search moves on; 2 gives "20" and settles the result
    // before 3 counts.
    const auto mapped = runTest(*clock, firstNotNull(flowOf<int>({1, 2, 3}), [](const int& v) {
        return v > 1 ? std::optional<QString>(QString::number(v * 10)) : std::nullopt;
    }));
    EXPECT_EQ(mapped, QStringLiteral("20"));
    // This stream ends after a single null, and with nothing left to wait for the call throws.
    EXPECT_THROW(runTest(*clock, firstNotNull<int>(flowOf<std::optional<int>>({std::nullopt}))), NoSuchElementError);
}

} // namespace
