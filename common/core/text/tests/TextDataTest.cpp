#include "common/core/text/TextData.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using namespace tanvex::common::text;

namespace {

TEST(TextDataTest, BuildersUseTheCommonResolverAndNeverMakeEmptyArgumentLists)
{
    EXPECT_EQ(textResource(QStringLiteral("k")), TextData(TextResource{"k", "common"}));
    EXPECT_EQ(textResource(QStringLiteral("k"), QStringList{}), TextData(TextResource{"k", "common"}));
    EXPECT_EQ(textResource(QStringLiteral("k"), std::vector<TextData>{}), TextData(TextResource{"k", "common"}));
    EXPECT_EQ(textResource(QStringLiteral("k"), QStringList{"a"}),
              TextData(TextResourceWithStringArgs{"k", "common", {"a"}}));
    EXPECT_EQ(textString(QStringLiteral("x")), TextData(TextString{"x"}));
    EXPECT_EQ(TextData::Empty, TextData(TextString{""}));
    EXPECT_EQ(orEmpty(std::nullopt), TextData(TextResource{"", "common"}));
    EXPECT_EQ(orEmpty(textString("y")), textString("y"));
}

TEST(TextDataTest, PlusNestsCompoundedOperandsWithoutFlattening)
{
    const TextData ab = textString("a") + textString("b");
    const TextData cd = textString("c") + QStringLiteral("d");
    const TextData all = ab + cd;
    const auto* compounded = all.as<TextCompounded>();
    ASSERT_NE(compounded, nullptr);
    ASSERT_EQ(compounded->fragments.size(), 2u);
    EXPECT_EQ(compounded->fragments[0], ab);
    EXPECT_EQ(compounded->fragments[1], cd);
}

struct FormCase {
    const char* name;
    TextData text;
    QString form;
};

void PrintTo(const FormCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.form, os);
}

class TextFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(TextFormTest, TextFormIsTheDebugForm)
{
    EXPECT_EQ(toString(GetParam().text), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TextFormTest,
    ::testing::Values(FormCase{"Resource", TextResource{"key", "common"}, "key"},
                      FormCase{"String", TextString{"hello"}, "hello"},
                      FormCase{"StringArgs", TextResourceWithStringArgs{"key", "common", {"a", "b"}}, "keya, b"},
                      FormCase{"TextArgs",
                               TextResourceWithTextDataArgs{"key", "common", {TextString{"x"}, TextResource{"y", "c"}}},
                               "keyx, y"},
                      FormCase{"Compounded", TextCompounded{{TextString{"a"}, TextResource{"b", "common"}}}, "ab"},
                      FormCase{"EmptyCompounded", TextCompounded{}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextDataTest, EqualityAndHashFollowTheFields)
{
    const TextData a = TextResourceWithTextDataArgs{"k", "common", {TextString{"x"}}};
    const TextData b = TextResourceWithTextDataArgs{"k", "common", {TextString{"x"}}};
    const TextData c = TextResourceWithTextDataArgs{"k", "common", {TextString{"y"}}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    EXPECT_NE(TextData(TextResource{"k", "r"}), TextData(TextResourceWithStringArgs{"k", "r", {}}));
}

} // namespace

namespace {

using tanvex::common::json::fromJson;
using tanvex::common::json::toJson;

TEST(TextDataJsonTest, EveryKindReadsBackEqualIncludingNestedTexts)
{
    const std::vector<TextData> values{
        TextResource{"k", "common"},
        TextString{"hi"},
        TextResourceWithStringArgs{"k", "common", {"a", "b"}},
        TextResourceWithTextDataArgs{"k",
                                     "common_xpl",
                                     {TextResourceWithTextDataArgs{"inner", "common", {TextString{"x"}}}}},
        TextCompounded{{TextString{"a"}, TextCompounded{{TextResource{"b", "common"}}}}},
        TextCompounded{},
    };
    for (const TextData& value : values) {
        const auto back = fromJson<TextData>(toJson(value));
        ASSERT_TRUE(back.has_value()) << back.error().message.toStdString();
        EXPECT_EQ(*back, value) << toJson(value).toStdString();
    }
}

TEST(TextDataJsonTest, WritesTheSerialNameUnderTypeThenTheKeysInOrder)
{
    EXPECT_EQ(
        toJson(TextData(TextResource{"k", "common"})),
        QByteArray(
            R"({"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextResource",)"
            R"("resId":"k","resolverId":"common"})"));
}

struct BadJson {
    const char* name;
    const char* json;
};

void PrintTo(const BadJson& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class TextDataBadJsonTest : public ::testing::TestWithParam<BadJson> {};

TEST_P(TextDataBadJsonTest, IsAJsonError)
{
    const auto result = fromJson<TextData>(QByteArray(GetParam().json));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, tanvex::common::ErrorKind::Json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextDataBadJsonTest,
    ::testing::Values(
        BadJson{
            "MissingKey",
            R"({"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextResource","resId":"k"})"},
        BadJson{
            "UnknownKind",
            R"({"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.Other","text":"x"})"},
        BadJson{"NoType", R"({"text":"x"})"},
        BadJson{
            "BadNestedArg",
            R"({"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextCompounded","fragments":[{"text":"x"}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
