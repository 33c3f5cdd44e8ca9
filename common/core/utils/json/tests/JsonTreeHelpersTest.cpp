/*
 * Tests the lookups that read one member of a JSON object as a float, a string or an object. They
 * differ in what they do with a member of the wrong kind: floatOrNull() and stringOrNull() tell
 * "no value" apart from an error, and jsonObjectOrNull() has only "no value".
 */
#include "common/core/utils/json/JsonReader.h"
#include "common/core/utils/json/JsonTreeHelpers.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tanvex::common::json {
namespace {

// Drops any parse error and returns a default value, so a typing slip in a test's JSON shows up
// only through the checks that follow.
JsonValue tree(QByteArrayView text)
{
    return parse(text).value_or(JsonValue());
}

struct FloatCase {
    const char* name;
    const char* json;
    std::optional<float> expected; // ignored when fails
    bool fails = false;
};

void PrintTo(const FloatCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class FloatOrNull : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatOrNull, Reads)
{
    const Result<std::optional<float>> r = floatOrNull(tree(GetParam().json), u"w");
    if (GetParam().fails) {
        // Rows marked as failing end here, before the comparison with `expected`.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ErrorKind::Json);
        return;
    }
    ASSERT_TRUE(r) << r.error().message.toStdString();
    // Compares without a tolerance, which works because 2.5 and 100 are exact in a float.
    EXPECT_EQ(*r, GetParam().expected);
}

// There are three outcomes. A number, quoted or not, gives a value; null, a missing member or
// other primitive text gives an empty optional; an object, an array or a receiver that is no
// object is an error. The text may have spaces and a plus sign, so " +1e2 " is 100. -1e39 is
// beyond the float range of about 3.4e38 and becomes minus infinity, not an error.
INSTANTIATE_TEST_SUITE_P(Json, FloatOrNull,
                         ::testing::Values(FloatCase{"QuotedNumber", R"({"w": "2.5"})", 2.5f},
                                           FloatCase{"Number", R"({"w": 2.5})", 2.5f},
                                           FloatCase{"Integer", R"({"w": 100})", 100.0f},
                                           FloatCase{"SignedAndPadded", R"({"w": " +1e2 "})", 100.0f},
                                           FloatCase{"Overflow", R"({"w": -1e39})", -INFINITY},
                                           FloatCase{"Null", R"({"w": null})", std::nullopt},
                                           FloatCase{"Missing", R"({"v": 1})", std::nullopt},
                                           FloatCase{"NotANumber", R"({"w": "abc"})", std::nullopt},
                                           FloatCase{"Boolean", R"({"w": true})", std::nullopt},
                                           FloatCase{"TrailingText", R"({"w": "2.5x"})", std::nullopt},
                                           FloatCase{"LowerCaseInf", R"({"w": "inf"})", std::nullopt},
                                           FloatCase{"Object", R"({"w": {}})", std::nullopt, true},
                                           FloatCase{"Array", R"({"w": [1]})", std::nullopt, true},
                                           FloatCase{"ReceiverNotAnObject", "[1]", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Kept out of the table because NaN is not equal to itself, so the comparison there could never
// pass.
TEST(JsonTreeHelpers, FloatOrNullPassesNaNOnForTheCallerToRefuse)
{
    const Result<std::optional<float>> r = floatOrNull(tree(R"({"w": NaN})"), u"w");
    // Checks both layers, the Result and then the optional inside it, before the double
    // dereference below.
    ASSERT_TRUE(r && *r);
    EXPECT_TRUE(std::isnan(**r));
}

TEST(JsonTreeHelpers, StringOrNullGivesThePrimitiveText)
{
    const JsonValue o = tree(R"({"s": "x", "n": 1.50, "b": false, "z": null, "a": [], "o": {}})");
    EXPECT_EQ(stringOrNull(o, u"s").value(), std::optional<QString>("x"));
    EXPECT_EQ(stringOrNull(o, u"n").value(), std::optional<QString>("1.50"));
    EXPECT_EQ(stringOrNull(o, u"b").value(), std::optional<QString>("false"));
    // A JSON null gives an empty optional, not the text "null" that content() returns for it.
    EXPECT_EQ(stringOrNull(o, u"z").value(), std::optional<QString>());
    EXPECT_EQ(stringOrNull(o, u"missing").value(), std::optional<QString>());
    ASSERT_FALSE(stringOrNull(o, u"a"));
    EXPECT_EQ(stringOrNull(o, u"o").error().message, "Member 'o' is an object, not a JSON primitive");
}

TEST(JsonTreeHelpers, JsonObjectOrNullNeverFails)
{
    const JsonValue o = tree(R"({"w": 3, "o": {"k": 1}, "a": [], "n": null})");
    // A number, an array, null, a missing member and a receiver that is no object all end the same
    // way, so a caller cannot tell them apart.
    EXPECT_EQ(jsonObjectOrNull(o, u"w"), std::nullopt);
    EXPECT_EQ(jsonObjectOrNull(o, u"a"), std::nullopt);
    EXPECT_EQ(jsonObjectOrNull(o, u"n"), std::nullopt);
    EXPECT_EQ(jsonObjectOrNull(o, u"missing"), std::nullopt);
    EXPECT_EQ(jsonObjectOrNull(JsonValue::fromInt(1), u"w"), std::nullopt);
    EXPECT_EQ(jsonObjectOrNull(o, u"o"), tree(R"({"k": 1})"));
}

} // namespace
} // namespace tanvex::common::json
