/*
 * Checks the JSON text layer from both ends: parse() on lenient and on broken input, write() and
 * writeString() on the values it yields, and splitArrayMember(), which cuts one array member out
 * of a document. Tables of cases drive the parameterised suites, and the name in a row becomes the
 * test's name. Reads that should succeed go through parsed(), which turns a parse error into a
 * test failure. A split document is put together again by joined() and compared with a plain parse
 * of the same text, so the full parser is the reference for the splitter.
 */
#include "common/core/utils/json/JsonReader.h"
#include "common/core/utils/json/JsonWriter.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <optional>

namespace tanvex::common::json {
namespace {

// A failed parse is recorded with EXPECT, not ASSERT, because GoogleTest's ASSERT macros return
// without a value and so cannot stand in a function that returns one. The caller gets a default
// JsonValue and carries on, so one bad text may show up as two failures.
JsonValue parsed(QByteArrayView text)
{
    Result<JsonValue> r = parse(text);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message.toStdString());
    return r.value_or(JsonValue());
}

// --- lenient reading: what each token becomes ---

struct TokenCase {
    const char* name;
    const char* json;
    JsonValue expected;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of TokenCase. It
// prints the JSON text instead of a dump of the struct's bytes.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class ReaderTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ReaderTokens, ReadsAs)
{
    EXPECT_EQ(parsed(GetParam().json), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Json, ReaderTokens,
    ::testing::Values(
        TokenCase{"NumberKeepsItsText", "1.50", JsonValue::literal("1.50")},
        TokenCase{"NegativeExponent", "-0.5e-3", JsonValue::literal("-0.5e-3")},
        TokenCase{"True", "true", JsonValue::fromBool(true)}, TokenCase{"Null", " null ", JsonValue::null()},
        TokenCase{"QuotedTrueIsAString", "\"true\"", JsonValue::string("true")},
        TokenCase{"BareWordIsAString", "abc", JsonValue::string("abc")},
        TokenCase{"BareNaNIsAString", "NaN", JsonValue::string("NaN")},
        TokenCase{"LeadingZeroIsNotANumber", "01", JsonValue::string("01")},
        TokenCase{"BareUtf8Word", "caf\xc3\xa9", JsonValue::string(QStringLiteral("café"))},
        TokenCase{"EscapesResolved", R"("a\"b\\c\/d\b\f\n\r\t")", JsonValue::string("a\"b\\c/d\b\f\n\r\t")},
        TokenCase{"UnicodeEscape", R"("\u00e9\u20AC")", JsonValue::string(QStringLiteral("é€"))},
        TokenCase{"SurrogatePair", R"("\ud83d\ude00")", JsonValue::string(QStringLiteral("😀"))},
        TokenCase{"LoneSurrogateReplaced", R"("x\ud83dy")", JsonValue::string(QStringLiteral("x\uFFFDy"))},
        TokenCase{"RawControlCharacterKept", "\"a\nb\"", JsonValue::string("a\nb")},
        TokenCase{"BareKeyAndValue", "{a: b}", JsonValue::fromObject({{"a", JsonValue::string("b")}})},
        TokenCase{"NumberKey", "{1: 2}", JsonValue::fromObject({{"1", JsonValue::literal("2")}})},
        TokenCase{"NestedArrays", "[[], [1], {}]",
                  JsonValue::fromArray({JsonValue::fromArray({}), JsonValue::fromArray({JsonValue::literal("1")}),
                                        JsonValue::fromObject({})})},
        TokenCase{"DuplicateKeyReplacesInPlace", R"({"a":1,"b":2,"a":3})",
                  JsonValue::fromObject({{"a", JsonValue::literal("3")}, {"b", JsonValue::literal("2")}})}),
    [](const auto& info) { return std::string(info.param.name); });

// The text has no spaces, since it must come back byte for byte from a writer that adds none. The
// keys b, a and z, y are out of alphabetical order on purpose: sorting on the way in or out would
// fail here, and so would turning 1.50, -0 or 1e5 into a number and back.
TEST(JsonReader, KeepsMemberOrderAndLiteralText)
{
    const QByteArray text = R"({"b":1.50,"a":[-0,1e5,true,null],"c":{"z":"","y":"\u0001"}})";
    EXPECT_EQ(write(parsed(text)), text);
}

TEST(JsonReader, ReadsUtf16Text)
{
    // The u prefix selects the UTF-16 overload of parse(). The emoji takes two UTF-16 units, so a
    // reader that handled units one at a time as whole characters would damage it.
    const Result<JsonValue> r = parse(QStringView(u"{\"k\": \"é😀\"}"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->find(u"k")->content(), QStringLiteral("é😀"));
}

TEST(JsonReader, ReadsAManyMemberObjectAndLongStrings)
{
    QByteArray text = "{";
    for (int i = 0; i < 1000; ++i) {
        // Member i holds i % 50 letters and then a backslash and an n, which the reader must turn
        // into one newline. Each string therefore needs decoding after a plain run of varying
        // length, from 0 to 49.
        text += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":\"" + QByteArray(i % 50, 'x') + "\\n\"";
    }
    // A second k7 comes after all the others. It must replace the first one's value, so the size
    // stays 1000 and the key stays at index 7.
    text += ",\"k7\":7}";
    const JsonValue v = parsed(text);
    ASSERT_EQ(v.object().size(), 1000);
    // The position is checked by index because object equality ignores member order and would not
    // notice a moved key.
    EXPECT_EQ(v.object().at(7).key, "k7");
    EXPECT_EQ(v.find(u"k7")->content(), "7");
    // 999 % 50 is 49, hence 49 letters before the newline.
    EXPECT_EQ(v.find(u"k999")->content(), QString(49, u'x') + u'\n');
}

// --- strict reading: every case fails with ErrorKind::Json and says what and where ---

struct FailureCase {
    const char* name;
    // Owned bytes, not a C string, since some rows are built at run time, such as the one of
    // 100000 brackets.
    QByteArray json;
    const char* message; // expected part of the message
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    ::tanvex::test::printBytes(c.json, os);
}

class ReaderFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReaderFailures, Fails)
{
    const Result<JsonValue> r = parse(GetParam().json);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Json);
    // Only a part of the message has to match, so a row can pin the offset or leave it out.
    EXPECT_TRUE(r.error().message.contains(QLatin1StringView(GetParam().message))) << r.error().message.toStdString();
}

// Offsets count from 0 and point at the token that broke the rule: in [1,2,] that is the bracket
// at 5, not the comma at 4. An unterminated string is reported at its opening quote and a bad
// escape at its backslash. In the depth case the brackets at 0 to 511 are allowed and the one at
// 512 is the first too many. The byte 0x7f is read as a bare word, so the error there is about the
// 0x02 after it.
INSTANTIATE_TEST_SUITE_P(
    Json, ReaderFailures,
    ::testing::Values(
        FailureCase{"MissingColon", R"({"a" 1})", "Unexpected JSON token at offset 5: expected ':' but found '1'"},
        FailureCase{"TrailingCommaInArray", "[1,2,]", "offset 5: trailing comma before ']'"},
        FailureCase{"TrailingCommaInObject", R"({"a":1,})", "trailing comma before '}'"},
        FailureCase{"BlockComment", R"({"a":1 /* c */})", "offset 7: comments are not allowed"},
        FailureCase{"LineComment", "// c\n{}", "comments are not allowed"},
        FailureCase{"CommentGluedToValue", "[1//c\n]", "offset 2: comments are not allowed"},
        FailureCase{"TextAfterValue", R"({"a":1} x)", "offset 8: expected end of input but found 'x'"},
        FailureCase{"SecondValue", "1 2", "expected end of input"},
        FailureCase{"Empty", "", "offset 0: expected a value but the input ended"},
        FailureCase{"OnlySpace", "  \n", "expected a value"},
        FailureCase{"MissingValue", R"({"a":})", "expected a value but found '}'"},
        FailureCase{"UnclosedObject", R"({"a":1)", "expected ',' or '}' but the input ended"},
        FailureCase{"UnclosedArray", "[1 2]", "expected ',' or ']' but found '2'"},
        FailureCase{"MissingKey", "{:1}", "expected a key"},
        FailureCase{"UnterminatedString", R"({"s": "abc)", "offset 6: unterminated string"},
        FailureCase{"UnterminatedAfterEscape", R"("ab\)", "unterminated string"},
        FailureCase{"BadEscape", R"("a\x")", "offset 2: invalid escape sequence"},
        FailureCase{"BadUnicodeEscape", R"("\u12G4")", "invalid escape sequence"},
        FailureCase{"ShortUnicodeEscape", R"("\u12")", "invalid escape sequence"},
        FailureCase{"ControlByteEndsABareToken", QByteArray("[1\x01]"),
                    "offset 2: expected ',' or ']' but found byte 0x01"},
        FailureCase{"ControlByteIsNoValue", QByteArray("\x7f\x02"),
                    "offset 1: expected end of input but found byte 0x02"},
        FailureCase{"ControlByteAsValue", QByteArray("[\x02]"), "offset 1: expected a value but found byte 0x02"},
        FailureCase{"DepthBomb", QByteArray(100000, '['), "offset 512: nesting deeper than 512 levels"},
        FailureCase{"ObjectDepthBomb", QByteArray("{\"a\":").repeated(1000), "nesting deeper than 512 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Together with the depth failures this fixes the limit from both sides: exactly kMaxJsonDepth
// levels pass and one more fails.
TEST(JsonReader, AcceptsTheDeepestAllowedNesting)
{
    const QByteArray text = QByteArray(kMaxJsonDepth, '[') + QByteArray(kMaxJsonDepth, ']');
    EXPECT_TRUE(parse(text));
}

// --- writing ---

// --- cutting a document's long array for reading element by element ---

// The document read back from its parts: `rest` with the array filled from the elements in order.
JsonValue joined(const ArrayParts& split, std::string_view key)
{
    JsonArray all;
    for (const QByteArrayView element : split.elements) {
        // Each element is parsed as a document of its own, which works only if the cut left no
        // comma or half a value in it.
        all.append(parsed(element.toByteArray()));
    }
    JsonObject root = parsed(split.rest).object();
    // `rest` still holds the key with an empty array, so the insert replaces that value and does
    // not add a member. The size is passed along because a string_view need not end in a zero
    // byte.
    root.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), JsonValue::fromArray(all));
    return JsonValue::fromObject(root);
}

// Shared by the accepting and the refusing suite; the refusing one does not look at `elements`.
struct SplitCase {
    const char* name;
    const char* json;
    int elements; // expected number of elements
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class SplitArrays : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitArrays, PartsReadAsTheWholeDocument)
{
    const std::optional<ArrayParts> split = splitArrayMember(GetParam().json, "list");
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->elements.size(), GetParam().elements);
    EXPECT_EQ(joined(*split, "list"), parsed(GetParam().json));
}

INSTANTIATE_TEST_SUITE_P(
    Json, SplitArrays,
    ::testing::Values(
        SplitCase{"ThreeEqualElements", R"({"ok":true,"list":[{"a":1},{"a":2},{"a":3}],"ovpn":{"ca":"x"}})", 3},
        SplitCase{"ManyElements", R"({"list":[1,2,3,4,5,6,7]})", 7},
        SplitCase{"UnequalElements", R"({"list":[{"a":[1,2]},"b"]})", 2},
        SplitCase{"EmptyArray", R"({"ok":1,"list":[ ]})", 0},
        SplitCase{"BareKeysAndValues", "{ok: true, list: [ {guid: a1, city: Berlin} ,\n {guid: b2} , c3 ] }", 3},
        SplitCase{"StructureInsideStrings", R"({"list":["a],[{\"b","c\\",  "d}{,"],"tail":"]"})", 3},
        SplitCase{"NestedElements", R"({"list":[[[1],[2]],{"x":{"y":[3,{"z":4}]}},5]})", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The elements are the document's own bytes, without the space and commas around them: a long
// array is not copied to be read.
TEST(JsonReader, ElementsAreViewsOfTheDocument)
{
    QByteArray doc = "{\"list\":[";
    for (int i = 0; i < 1000; ++i) {
        // The separator puts a space before the comma and a newline after it, so an element cut
        // too wide would differ from the expected text below.
        doc += (i ? " ,\n" : "") + QByteArray("{\"id\":\"s") + QByteArray::number(i) + "\"}";
    }
    doc += "]}";
    const std::optional<ArrayParts> split = splitArrayMember(doc, "list");
    ASSERT_TRUE(split.has_value());
    // Must stop the test on a wrong size, because the loop below indexes 1000 elements.
    ASSERT_EQ(split->elements.size(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const QByteArrayView element = split->elements.at(i);
        EXPECT_EQ(element, QByteArray("{\"id\":\"s") + QByteArray::number(i) + "\"}");
        // The views have to lie inside the buffer of `doc`, which must therefore live on,
        // unchanged, as long as they are used. constData() is used because it never detaches a
        // QByteArray; a detach would move the buffer away from under the views.
        EXPECT_GE(element.data(), doc.constData());
        EXPECT_LE(element.data() + element.size(), doc.constData() + doc.size());
    }
    // The member stays in `rest` as an empty array, which keeps its place among the other members.
    EXPECT_EQ(split->rest, "{\"list\":[]}");
    EXPECT_EQ(joined(*split, "list"), parsed(doc));
}

// Whatever the scan cannot vouch for is left to the full parse.
class SplitRefusals : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRefusals, LeaveTheDocumentWhole)
{
    EXPECT_FALSE(splitArrayMember(GetParam().json, "list").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Json, SplitRefusals,
    ::testing::Values(
        SplitCase{"NoSuchMember", R"({"ok":true,"other":[1,2]})", 0}, SplitCase{"NotAnArray", R"({"list":null})", 0},
        SplitCase{"RootIsAnArray", R"([{"list":[1,2]}])", 0},
        SplitCase{"GivenTwice", R"({"list":[1],"list":[2,3]})", 0},
        SplitCase{"EscapedKey", R"({"li\u0073t":[1,2],"list":[3]})", 0},
        SplitCase{"TrailingComma", R"({"list":[1,2,]})", 0}, SplitCase{"MissingComma", R"({"list":[1 2]})", 0},
        SplitCase{"ControlCharacterBetweenElements", "{\"list\":[1,\x01 2]}", 0},
        SplitCase{"UnterminatedString", R"({"list":["a,b]})", 0}, SplitCase{"Unclosed", R"({"list":[1,2)", 0},
        SplitCase{"TextAfterTheRoot", R"({"list":[1,2]} x)", 0},
        SplitCase{"DeeplyNestedElement",
                  "{\"list\":[1,[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, EscapesOnlyWhatJsonNeeds)
{
    const JsonValue v = JsonValue::fromObject(
        {{"k\"ey", JsonValue::string(QStringLiteral("é€😀\"\\/\n\t\b\f\r\x01\x1f"))}, {"n", JsonValue::null()}});
    const QByteArray expected = "{\"k\\\"ey\":\"é€😀\\\"\\\\/\\n\\t\\b\\f\\r\\u0001\\u001f\",\"n\":null}";
    EXPECT_EQ(write(v), expected);
    EXPECT_EQ(writeString(v), QString::fromUtf8(expected));
    EXPECT_EQ(parsed(expected), v);
}

TEST(JsonWriter, WritesAnUnpairedSurrogateAsTheReplacementCharacter)
{
    // The x keeps the high half 0xD800 and the low half 0xDC00 from forming a pair. Neither can be
    // encoded in UTF-8 alone, so both come out as U+FFFD, the bytes EF BF BD.
    const QString text = QString(QChar(0xD800)) + QLatin1Char('x') + QChar(0xDC00);
    EXPECT_EQ(write(JsonValue::string(text)), "\"\xEF\xBF\xBDx\xEF\xBF\xBD\"");
}

TEST(JsonWriter, WritesNumbersInTheirShortestForm)
{
    // A float needs its own path: widened to double, 33.3f is about 33.2999992 and would be
    // written with all those digits.
    EXPECT_EQ(write(JsonValue::fromFloat(33.3f)), "33.3");
    EXPECT_EQ(write(JsonValue::fromDouble(0.1)), "0.1");
    EXPECT_EQ(write(JsonValue::fromDouble(1e21)), "1e+21");
    // Written as a subtraction because 9223372036854775808 does not fit a long long, and the minus
    // sign is applied only after the literal.
    EXPECT_EQ(write(JsonValue::fromInt(-9223372036854775807LL - 1)), "-9223372036854775808");
    EXPECT_EQ(write(JsonValue::fromUInt(18446744073709551615ULL)), "18446744073709551615");
    // JSON has no spelling for NaN or infinity, so the refusal comes when the value is made,
    // before any writing.
    EXPECT_THROW((void)JsonValue::fromDouble(std::numeric_limits<double>::quiet_NaN()), JsonEncodeError);
    EXPECT_THROW((void)JsonValue::fromFloat(-std::numeric_limits<float>::infinity()), JsonEncodeError);
}

TEST(JsonValue, ComparesByKindTextAndMembers)
{
    EXPECT_NE(JsonValue::literal("1"), JsonValue::string("1"));
    // Literals compare by their text, so equal numbers spelled differently are different values.
    EXPECT_NE(JsonValue::literal("1.0"), JsonValue::literal("1"));
    EXPECT_EQ(JsonValue::fromObject({{"a", JsonValue::null()}, {"b", JsonValue::fromInt(1)}}),
              JsonValue::fromObject({{"b", JsonValue::fromInt(1)}, {"a", JsonValue::null()}}));
    EXPECT_NE(JsonValue::fromArray({JsonValue::fromInt(1), JsonValue::fromInt(2)}),
              JsonValue::fromArray({JsonValue::fromInt(2), JsonValue::fromInt(1)}));
    EXPECT_EQ(JsonValue::null().content(), "null");
    // Asking a value for a kind it does not have is no error: array() gives an empty array and
    // find() a null pointer.
    EXPECT_TRUE(JsonValue::fromInt(1).array().isEmpty());
    EXPECT_EQ(JsonValue::fromArray({}).find(u"a"), nullptr);
}

} // namespace
} // namespace tanvex::common::json
