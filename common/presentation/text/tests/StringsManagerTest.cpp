#include "TextFakes.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;
using namespace tanvex::common::presentation::tests;
using text::TextData;

namespace {

class StringsManagerTest : public ::testing::Test {
protected:
    StringsManagerTest()
    {
        common = std::make_shared<TableResolver>(QStringLiteral("common"),
                                                 QHash<QString, QHash<QString, QString>>{
                                                     {QStringLiteral("hello"),
                                                      {{QStringLiteral("en"), QStringLiteral("Hello %s")},
                                                       {QStringLiteral("zh"), QStringLiteral("你好 %s")}}},
                                                     {QStringLiteral("only_en"),
                                                      {{QStringLiteral("en"), QStringLiteral("English")}}},
                                                     {QStringLiteral("wrap"),
                                                      {{QStringLiteral("en"), QStringLiteral("[%s|%s]")}}},
                                                 },
                                                 utils);
    }
    std::unique_ptr<StringsManager> make(std::vector<std::shared_ptr<TextResolver>> providers = {})
    {
        if (providers.empty()) {
            providers = {common};
        }
        return std::make_unique<StringsManager>(locale, utils, overrides, std::move(providers), *scope);
    }
    template <class T>
    std::optional<T> run(Task<T> task)
    {
        std::optional<T> out;
        scope->launch([&out, t = std::make_shared<Task<T>>(std::move(task))]() mutable -> Task<void> {
            out.emplace(co_await std::move(*t));
        });
        clock->runCurrent();
        return out;
    }

    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<CountingAppUtils> utils = std::make_shared<CountingAppUtils>();
    std::shared_ptr<FakeLocaleManager> locale = std::make_shared<FakeLocaleManager>(QStringLiteral("en"));
    std::shared_ptr<FakeOverrides> overrides = std::make_shared<FakeOverrides>();
    std::shared_ptr<TableResolver> common;
};

TEST_F(StringsManagerTest, AnOverrideForTheLanguageWinsAndIsNotFormatted)
{
    auto strings = make();
    overrides->value.setValue({{QStringLiteral("hello"), {{QStringLiteral("en"), QStringLiteral("Hi %s!")}}}});
    auto text = run(strings->getString(QStringLiteral("hello"), QStringLiteral("common"), {QStringLiteral("Ann")}));
    ASSERT_TRUE(text && *text);
    EXPECT_EQ(**text, QStringLiteral("Hi %s!"));
    EXPECT_EQ(*strings->string(QStringLiteral("hello"), QStringLiteral("common"), {QStringLiteral("Ann")}),
              QStringLiteral("Hi %s!"));
    // an override for another language only is ignored
    locale->code.setValue(QStringLiteral("zh"));
    EXPECT_EQ(**run(strings->getString(QStringLiteral("hello"), QStringLiteral("common"), {QStringLiteral("Ann")})),
              QStringLiteral("你好 Ann"));
}

TEST_F(StringsManagerTest, GetStringWaitsForALanguageThatIsNotBlankThenFallsBackToEnglish)
{
    locale->code.setValue(QStringLiteral("  "));
    auto strings = make();
    std::optional<Result<QString>> zh;
    std::optional<Result<QString>> fallback;
    scope->launch([&]() -> Task<void> {
        zh = co_await strings->getString(QStringLiteral("hello"), QStringLiteral("common"), {1});
    });
    scope->launch([&]() -> Task<void> {
        fallback = co_await strings->getString(QStringLiteral("only_en"), QStringLiteral("common"));
    });
    clock->advanceBy(10'000);
    EXPECT_FALSE(zh);
    locale->code.setValue(QStringLiteral("zh"));
    ASSERT_TRUE(zh && fallback);
    EXPECT_EQ(**zh, QStringLiteral("你好 1")); // arguments in their text form
    EXPECT_EQ(**fallback, QStringLiteral("English"));
}

TEST_F(StringsManagerTest, TheSetUpAwaitsEveryResolverInOrder)
{
    auto slow =
        std::make_shared<TableResolver>(QStringLiteral("common_xpl"), QHash<QString, QHash<QString, QString>>{}, utils);
    slow->ready.setValue(false);
    auto strings = make({common, slow});
    bool ready = false;
    scope->launch([&]() -> Task<void> {
        co_await strings->awaitInitialSetup();
        ready = true;
    });
    clock->advanceBy(1000);
    EXPECT_FALSE(ready);
    slow->ready.setValue(true);
    EXPECT_TRUE(ready);
}

TEST_F(StringsManagerTest, UnknownResolverAndTheLaterOfTwoProvidersWithOneId)
{
    auto later = std::make_shared<TableResolver>(QStringLiteral("common"),
                                                 QHash<QString, QHash<QString, QString>>{
                                                     {QStringLiteral("hello"),
                                                      {{QStringLiteral("en"), QStringLiteral("Later")}}}},
                                                 utils);
    auto strings = make({common, later});
    EXPECT_EQ(**run(strings->getString(QStringLiteral("hello"), QStringLiteral("common"))), QStringLiteral("Later"));
    auto unknown = run(strings->getString(QStringLiteral("hello"), QStringLiteral("nope")));
    ASSERT_TRUE(unknown);
    ASSERT_FALSE(*unknown);
    EXPECT_EQ(unknown->error().message, QStringLiteral("No textResolver with id: nope provided to StringsManager"));
    EXPECT_EQ(strings->string(QStringLiteral("hello"), QStringLiteral("nope")).error().message,
              QStringLiteral("No textResolver with id: nope provided to StringsManager"));
}

TEST_F(StringsManagerTest, DrawingLookupUsesNoOverrideWhileNoLanguageIsKnown)
{
    locale->code.setValue(QString());
    auto strings = make();
    overrides->value.setValue({{QStringLiteral("only_en"), {{QStringLiteral("en"), QStringLiteral("Override")}}}});
    EXPECT_EQ(*strings->string(QStringLiteral("only_en"), QStringLiteral("common")), QStringLiteral("English"));
    const quint64 revision = strings->revision().value();
    locale->code.setValue(QStringLiteral("en"));
    EXPECT_GT(strings->revision().value(), revision);
    EXPECT_EQ(*strings->string(QStringLiteral("only_en"), QStringLiteral("common")), QStringLiteral("Override"));
}

struct ReadCase {
    const char* name;
    std::optional<TextData> text;
    QString expected;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name << " gives ";
    ::tanvex::test::printText(c.expected, os);
}

class ReadTextTest : public StringsManagerTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTextTest, ResolvesEveryKind)
{
    auto strings = make();
    auto text = run(strings->readText(GetParam().text));
    ASSERT_TRUE(text && *text) << (text && !*text ? text->error().message.toStdString() : "");
    EXPECT_EQ(**text, GetParam().expected);
}

const auto res = [](const char* k) {
    return TextData(text::TextResource{QString::fromLatin1(k), QStringLiteral("common")});
};

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadTextTest,
    ::testing::Values(
        ReadCase{"none", std::nullopt, QString()}, ReadCase{"empty", TextData::Empty, QString()},
        ReadCase{"string", text::textString(QStringLiteral("as is %s")), QStringLiteral("as is %s")},
        ReadCase{"resource", res("only_en"), QStringLiteral("English")},
        ReadCase{"stringArgs", text::textResource(QStringLiteral("hello"), QStringList{QStringLiteral("Bo")}),
                 QStringLiteral("Hello Bo")},
        ReadCase{"nestedDepthFirst",
                 text::textResource(QStringLiteral("wrap"),
                                    std::vector<TextData>{text::textResource(QStringLiteral("hello"),
                                                                             std::vector<TextData>{res("only_en")}),
                                                          text::textString(QStringLiteral("x"))}),
                 QStringLiteral("[Hello English|x]")},
        ReadCase{"compounded", res("only_en") + QStringLiteral("!") + res("only_en"),
                 QStringLiteral("English!English")},
        ReadCase{"noFragments", TextData(text::TextCompounded{}), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringsManagerTest, ReadTextPassesTheFirstFailureOn)
{
    auto strings = make();
    auto missing = run(strings->readText(text::orEmpty(std::nullopt)));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
    auto compounded = run(
        strings->readText(res("only_en") + TextData(text::TextResource{QStringLiteral("x"), QStringLiteral("nope")})));
    ASSERT_TRUE(compounded);
    ASSERT_FALSE(*compounded);
    EXPECT_EQ(compounded->error().message, QStringLiteral("No textResolver with id: nope provided to StringsManager"));
}

} // namespace
