/*
 * Checks how text values become display strings along two paths: directly through a
 * LocaleResTextResolver whose lookup is a recording lambda, and as a coroutine through a
 * StringsManager with table-backed resolvers. The recording path shows which lookups are made and
 * in what order, the other what finally comes out. Between them, StyledText is tested without a
 * fixture, for its HTML and for emphasis by accents.
 */
#include "app/texts/AppTexts.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/text/tests/TextFakes.h"

#include <gtest/gtest.h>

using namespace tanvex;
using namespace tanvex::app;
using namespace tanvex::common;
using namespace tanvex::common::text;

namespace {

// One lookup as the resolver's callback received it. The equality lets a test compare a whole
// sequence of lookups, order included.
struct Call {
    QString key, resolverId;
    QStringList args;
    bool operator==(const Call&) const = default;
};

class AppTextsTest : public ::testing::Test {
protected:
    std::vector<Call> calls;
    // The key comes back in angle brackets, so a nested result stays recognisable: "<in>" among
    // the arguments of another call proves that the inner resource was resolved first.
    LocaleResTextResolver recording{[this](const QString& k, const QString& r, const QStringList& a) {
        calls.push_back({k, r, a});
        return "<" + k + ">";
    }};
};

TEST_F(AppTextsTest, BuildersCarryTheAppResolverId)
{
    EXPECT_EQ(textDataOfKey("anything at all"), TextData(TextResource{"anything at all", "common_xpl"}));
    EXPECT_EQ(textData(AppString::copied), TextData(TextResource{"copied", "common_xpl"}));
    // Without arguments the result is the plain TextResource, not the kind with an empty argument
    // list; the two would not compare equal.
    EXPECT_EQ(textDataWithArgs(AppString::copied), TextData(TextResource{"copied", "common_xpl"}));
    EXPECT_EQ(textDataWithArgs(AppString::copied, {"x", "y"}),
              TextData(TextResourceWithStringArgs{"copied", "common_xpl", {"x", "y"}}));
}

TEST_F(AppTextsTest, WithoutAProviderAResourceShowsKeyResolverAndArguments)
{
    const LocaleResTextResolver none;
    // Key and resolver id are joined without a separator; arguments follow directly, separated by
    // ", ".
    EXPECT_EQ(none.textResource(AppString::copied), "copiedcommon_xpl");
    EXPECT_EQ(none.textResource("copied", {"a", "b"}), "copiedcommon_xpla, b");
}

TEST_F(AppTextsTest, DisplayStringsByKind)
{
    EXPECT_EQ(recording.text(std::nullopt), "");
    EXPECT_EQ(recording.text(TextString{"50%% off %s"}), "50%% off %s"); // never formatted
    EXPECT_EQ(recording.text(TextCompounded{}), "");
    // Absent, plain and empty compounded texts must not reach the lookup at all.
    EXPECT_TRUE(calls.empty());

    EXPECT_EQ(recording.text(TextResource{"k", "common"}), "<k>");
    EXPECT_EQ(recording.text(TextResourceWithStringArgs{"s", "common", {"1"}}), "<s>");
    EXPECT_EQ(recording.text(
                  TextResourceWithTextDataArgs{"t", "common", {TextString{"x"}, TextResource{"in", "common"}}}),
              "<t>");
    EXPECT_EQ(recording.text(TextCompounded{{TextString{"a"}, TextResource{"b", "common_xpl"}, TextString{"c"}}}),
              "a<b>c");
    // Arguments are looked up before the text that holds them, so "in" precedes "t". As a plain
    // resource "in" keeps its own id "common", while "t" goes out under "common_xpl".
    const std::vector<Call> expected = {
        {"k", "common", {}},  {"s", "common_xpl", {"1"}}, // the stored resolver id of the argument kinds is not used
        {"in", "common", {}}, {"t", "common_xpl", {"x", "<in>"}}, {"b", "common_xpl", {}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(recording.annotated(AppString::copied), (StyledText{"<copied>", {}}));
}

TEST(StyledTextTest, EscapesTextAndClipsSpans)
{
    StyledText t;
    // The first piece has 9 characters, so the styled one covers offsets 9 to 12 of the unescaped
    // text. Offsets count before escaping, though "&" grows to "&amp;" in the output; the line
    // break becomes <br>.
    t.append("Code <b>&").append("A&B", StyleSpan{.weight = 600}).append("\nend");
    EXPECT_EQ(t.toHtml(), "Code &lt;b&gt;&amp;<span style=\"font-weight:600\">A&amp;B</span><br>end");
    // The first span would end at 11 and is cut to the text's end at 3. The second lies wholly
    // inside it, so nothing of it is left to show.
    StyledText clipped{"abc",
                       {StyleSpan{.start = 1, .length = 10, .underline = true}, StyleSpan{.start = 2, .length = 1}}};
    EXPECT_EQ(clipped.toHtml(), "a<span style=\"text-decoration:underline\">bc</span>");
}

TEST(StyledTextTest, EmphasisFollowsTheAccentsInTurnUntilOneIsMissing)
{
    const QString hint = QStringLiteral("Note: Copy the link and paste it into the browser address bar to open it.");
    // Writes each span as its words and weight, such as "Note:@600". Dereferencing the weight
    // relies on emphasisedInOrder having set one.
    const auto spans = [](const StyledText& t) {
        QStringList out;
        for (const StyleSpan& s : t.spans) {
            out.append(t.text.mid(s.start, s.length) + u'@' + QString::number(*s.weight));
        }
        return out;
    };
    const struct {
        const char* name;
        QStringList accents;
        QStringList emphasised;
    } cases[] = {
        {"both found", {"Note:", "browser address bar"}, {"Note:@600", "browser address bar@600"}},
        {"the first missing leaves all plain", {"Hinweis:", "browser address bar"}, {}},
        {"the second missing", {"Note:", "Adressleiste"}, {"Note:@600"}},
        {"an empty accent ends it", {"", "Note:"}, {}},
        {"only the first occurrence", {"it"}, {"it@600"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StyledText styled = emphasisedInOrder(hint, c.accents);
        EXPECT_EQ(styled.text, hint);
        EXPECT_EQ(spans(styled), c.emphasised);
    }
    // The hint holds "it" twice, and both would read "it@600" in the table above; only the offset
    // tells that the first one was taken.
    EXPECT_EQ(emphasisedInOrder(hint, {QStringLiteral("it")}).spans.front().start, hint.indexOf(u"it"));
}

class ReadTextTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration: utils goes into both resolvers, and the
    // manager takes those and the scope, so it has to come last.
    std::shared_ptr<common::utils::AppUtils> utils = std::make_shared<presentation::tests::CountingAppUtils>();
    std::shared_ptr<presentation::tests::TableResolver> xpl = std::make_shared<presentation::tests::TableResolver>(
        "common_xpl",
        QHash<QString, QHash<QString, QString>>{{"hello", {{"en", "Hello %s"}}}, {"name", {{"en", "Ann"}}}}, utils);
    std::shared_ptr<presentation::tests::TableResolver> common =
        std::make_shared<presentation::tests::TableResolver>("common",
                                                             QHash<QString, QHash<QString, QString>>{
                                                                 {"ok", {{"en", "OK"}}}},
                                                             utils);
    coroutines::CoroutineScope scope = coroutines::CoroutineScope::create(true);
    std::shared_ptr<presentation::StringsManager> manager =
        std::make_shared<presentation::StringsManager>(std::make_shared<presentation::tests::FakeLocaleManager>("en"),
                                                       utils, std::make_shared<presentation::tests::FakeOverrides>(),
                                                       std::vector<std::shared_ptr<presentation::TextResolver>>{common,
                                                                                                                xpl},
                                                       scope);
    // The destructor body runs before the members go, so work in the scope is cancelled while the
    // manager and resolvers still exist.
    ~ReadTextTest() override { scope.cancel(); }

    // Drives the coroutine to its end on a virtual clock made anew for each call, and hands back
    // its Result, failure included.
    Result<QString> read(std::optional<TextData> data)
    {
        coroutines::ScopedVirtualClock clock;
        return coroutines::runTest(*clock, readText(std::move(data), manager));
    }
};

TEST_F(ReadTextTest, ResolvesEachKindThroughTheStringsManager)
{
    EXPECT_EQ(*read(std::nullopt), "");
    EXPECT_EQ(*read(TextString{"as %s is"}), "as %s is");
    EXPECT_EQ(*read(TextResource{"ok", "common"}), "OK");
    // The value names "common", but "hello" is only in the "common_xpl" table: for the kinds with
    // arguments the stored id does not decide the lookup.
    EXPECT_EQ(*read(TextResourceWithStringArgs{"hello", "common", {"Bo"}}), "Hello Bo");
    EXPECT_EQ(*read(TextResourceWithTextDataArgs{"hello", "common", {TextResource{"name", "common_xpl"}}}),
              "Hello Ann");
    EXPECT_EQ(*read(TextCompounded{{TextResource{"ok", "common"}, TextString{"!"}}}), "OK!");
    // One part that cannot be resolved fails the whole compounded text; it does not shrink to "!".
    EXPECT_FALSE(read(TextCompounded{{TextResource{"missing", "common_xpl"}, TextString{"!"}}}));
}

} // namespace
