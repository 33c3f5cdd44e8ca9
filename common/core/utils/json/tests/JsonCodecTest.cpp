#include "common/core/utils/json/Json.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Records declared outside the JSON layer's namespace, as the features declare theirs.
namespace tanvex::app::jsontest {

using common::json::OrderedMap;

struct DomainModel {
    QString domain;
    bool mtls = false;
    std::optional<QString> note;
    bool operator==(const DomainModel&) const = default;
};
TANVEX_JSON_RECORD(DomainModel, TANVEX_JSON_REQUIRED(domain, "domain"), TANVEX_JSON_FIELD(mtls, "mtls"),
                   TANVEX_JSON_FIELD_ALT(note, "note", "comment"))

struct ServerRecord {
    QString guid;
    QString city;
    bool isVip = false;
    int port = 443;
    std::optional<QString> subtype;
    float weight = 33.3f;
    bool operator==(const ServerRecord&) const = default;
};
TANVEX_JSON_RECORD(ServerRecord, TANVEX_JSON_FIELD(guid, "guid"), TANVEX_JSON_FIELD(city, "city"),
                   TANVEX_JSON_FIELD(isVip, "is_vip"), TANVEX_JSON_FIELD(port, "port"),
                   TANVEX_JSON_FIELD(subtype, "server_sub_type"), TANVEX_JSON_FIELD(weight, "weight"))

struct VPNState {
    enum class Kind { Idle, Connecting, Connected };
};
TANVEX_JSON_ENUM(VPNState::Kind, {Idle, "idle"}, {Connecting, "connecting"}, {VPNState::Kind::Connected, "connected"})

struct Document {
    bool ok = false;
    std::optional<QList<ServerRecord>> list;
    OrderedMap<QString> params;
    std::map<QString, int> counts;
    std::optional<DomainModel> domain;
    QStringList tags;
    std::vector<qint64> ids;
    std::optional<int> retries = 3;
    VPNState::Kind kind = VPNState::Kind::Idle;
    std::string label;
    quint64 big = 0;
    double ratio = 0.5;
    common::json::JsonValue extra;
    bool operator==(const Document&) const = default;
};
TANVEX_JSON_RECORD(Document, TANVEX_JSON_FIELD(ok, "ok"), TANVEX_JSON_FIELD(list, "list"),
                   TANVEX_JSON_FIELD(params, "params"), TANVEX_JSON_FIELD(counts, "counts"),
                   TANVEX_JSON_FIELD(domain, "domain"), TANVEX_JSON_FIELD(tags, "tags"), TANVEX_JSON_FIELD(ids, "ids"),
                   TANVEX_JSON_FIELD(retries, "retries"), TANVEX_JSON_FIELD(kind, "kind"),
                   TANVEX_JSON_FIELD(label, "label"), TANVEX_JSON_FIELD(big, "big"), TANVEX_JSON_FIELD(ratio, "ratio"),
                   TANVEX_JSON_FIELD(extra, "extra"))

// Scalars for the lenient-reading table.
struct Scalars {
    QString s;
    bool b = false;
    int i = 0;
    qint64 l = 0;
    double d = 0;
    float f = 0;
    bool operator==(const Scalars&) const = default;
};
TANVEX_JSON_RECORD(Scalars, TANVEX_JSON_FIELD(s, "s"), TANVEX_JSON_FIELD(b, "b"), TANVEX_JSON_FIELD(i, "i"),
                   TANVEX_JSON_FIELD(l, "l"), TANVEX_JSON_FIELD(d, "d"), TANVEX_JSON_FIELD(f, "f"))

struct TextResource {
    QString resId;
    QString resolverId;
    bool operator==(const TextResource&) const = default;
};
TANVEX_JSON_RECORD(TextResource, TANVEX_JSON_REQUIRED(resId, "resId"), TANVEX_JSON_REQUIRED(resolverId, "resolverId"))

struct TextString {
    QString text;
    bool operator==(const TextString&) const = default;
};
TANVEX_JSON_RECORD(TextString, TANVEX_JSON_REQUIRED(text, "text"))

struct Idle {
    bool operator==(const Idle&) const = default;
};

using TextData = std::variant<TextResource, TextString, Idle>;
TANVEX_JSON_FAMILY(TextData, (TextString, "com.example.text.TextString"),
                   (TextResource, "com.example.text.TextResource"), (Idle, "com.example.text.Idle"))

struct Banner {
    TextData title;
    QList<TextData> lines;
    std::optional<TextData> footer;
    bool operator==(const Banner&) const = default;
};
TANVEX_JSON_RECORD(Banner, TANVEX_JSON_REQUIRED(title, "title"), TANVEX_JSON_FIELD(lines, "lines"),
                   TANVEX_JSON_FIELD(footer, "footer"))

struct NoFields {
    bool operator==(const NoFields&) const = default;
};
TANVEX_JSON_RECORD(NoFields)

struct OneField {
    int a = 0;
    bool operator==(const OneField&) const = default;
};
TANVEX_JSON_RECORD(OneField, TANVEX_JSON_FIELD(a, "a"))

} // namespace tanvex::app::jsontest

// And one in the global namespace.
struct GlobalRecord {
    QList<tanvex::app::jsontest::OneField> items;
    bool operator==(const GlobalRecord&) const = default;
};
TANVEX_JSON_RECORD(GlobalRecord, TANVEX_JSON_REQUIRED(items, "items"))

namespace tanvex::common::json {
namespace {

using namespace tanvex::app::jsontest;

template <class T>
T decoded(QByteArrayView text)
{
    Result<T> r = fromJson<T>(text);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message.toStdString());
    return r.value_or(T{});
}

// --- lenient reading ---

struct LenientCase {
    const char* name;
    const char* json;
    Scalars expected;
};

void PrintTo(const LenientCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class LenientReading : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientReading, Reads)
{
    EXPECT_EQ(decoded<Scalars>(GetParam().json), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Json, LenientReading,
    ::testing::Values(
        LenientCase{"NumberIntoString", R"({"s": 123})", {.s = "123"}},
        LenientCase{"DecimalKeepsItsText", R"({"s": 1.50})", {.s = "1.50"}},
        LenientCase{"BooleanIntoString", R"({"s": true})", {.s = "true"}},
        LenientCase{"BareWordValue", R"({"s": hello})", {.s = "hello"}},
        LenientCase{"BareKey", R"({s: "x", b: true})", {.s = "x", .b = true}},
        LenientCase{"QuotedTrue", R"({"b": "true"})", {.b = true}},
        LenientCase{"QuotedFalse", R"({"b": "false"})", {.b = false}},
        LenientCase{"QuotedInt", R"({"i": "42", "l": "-9007199254740993"})", {.i = 42, .l = -9007199254740993LL}},
        LenientCase{"IntLimits",
                    R"({"i": -2147483648, "l": 9223372036854775807})",
                    {.i = std::numeric_limits<int>::min(), .l = std::numeric_limits<qint64>::max()}},
        LenientCase{"QuotedDouble", R"({"d": "2.5", "f": 1e-3})", {.d = 2.5, .f = 0.001f}},
        LenientCase{"MissingFieldsKeepDefaults", "{}", {}},
        LenientCase{"UnknownKeysSkipped", R"({"x": {"y": [1, {}]}, "z": null, "i": 1})", {.i = 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonCodec, SkipsUnknownKeys)
{
    EXPECT_EQ(decoded<OneField>(R"({"a":1,"extra":2})"), OneField{1});
}

TEST(JsonCodec, ReadsAndWritesARecordWithoutFields)
{
    EXPECT_EQ(toJson(NoFields{}), "{}");
    EXPECT_TRUE(fromJson<NoFields>(R"({"x": [1]})"));
    EXPECT_FALSE(fromJson<NoFields>("[]"));
}

TEST(JsonCodec, ReadsAlternativeKeysAndNullOptionals)
{
    EXPECT_EQ(decoded<DomainModel>(R"({"domain": "d", "comment": "c"})"), (DomainModel{"d", false, "c"}));
    EXPECT_EQ(decoded<DomainModel>(R"({"domain": "d", "note": null})"), (DomainModel{"d", false, std::nullopt}));
    EXPECT_EQ(decoded<Document>(R"({"retries": null})").retries, std::nullopt);
    EXPECT_EQ(decoded<Document>("{}").retries, 3);
}

TEST(JsonCodec, ReadsFromAUtf16TextAndATree)
{
    EXPECT_EQ(fromJson<OneField>(QStringLiteral("{\"a\": 5}")).value_or(OneField{}), OneField{5});
    const JsonValue tree = JsonValue::fromObject({{"a", JsonValue::string("6")}});
    EXPECT_EQ(fromJsonValue<OneField>(tree).value_or(OneField{}), OneField{6});
    EXPECT_EQ(toJsonValue(OneField{6}), JsonValue::fromObject({{"a", JsonValue::literal("6")}}));
}

// --- decoding failures: each names what went wrong and where ---

template <class T>
QString errorOf(QByteArrayView json)
{
    const Result<T> r = fromJson<T>(json);
    if (r) {
        return QStringLiteral("<decoded>");
    }
    EXPECT_EQ(r.error().kind, ErrorKind::Json);
    return r.error().message;
}

struct DecodeFailureCase {
    const char* name;
    QString (*decode)(QByteArrayView);
    const char* json;
    const char* message;
};

void PrintTo(const DecodeFailureCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class DecodeFailures : public ::testing::TestWithParam<DecodeFailureCase> {};

TEST_P(DecodeFailures, Fails)
{
    EXPECT_EQ(GetParam().decode(GetParam().json), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Json, DecodeFailures,
    ::testing::Values(
        DecodeFailureCase{"NullIntoString", &errorOf<Document>, R"({"list": [{"guid": "a"}, {"city": null}]})",
                          "Unexpected null at path $.list[1].city"},
        DecodeFailureCase{"NullIntoBool", &errorOf<Document>, R"({"ok": null})", "Unexpected null at path $.ok"},
        DecodeFailureCase{"NullIntoRecord", &errorOf<Banner>, R"({"title": null})", "Unexpected null at path $.title"},
        DecodeFailureCase{"NullDocument", &errorOf<Document>, "null", "Unexpected null at path $"},
        DecodeFailureCase{"MissingRequired", &errorOf<DomainModel>, R"({"mtls": true})",
                          "Field 'domain' is required for type 'DomainModel', but it was missing at path $"},
        DecodeFailureCase{"MissingRequiredNested", &errorOf<Document>, R"({"domain": {}})",
                          "Field 'domain' is required for type 'DomainModel', but it was missing at path $.domain"},
        DecodeFailureCase{"IntOutOfRange", &errorOf<Scalars>, R"({"i": 2147483648})",
                          "Cannot read '2147483648' as int32 at path $.i"},
        DecodeFailureCase{"IntFromDecimal", &errorOf<Scalars>, R"({"i": 1.5})",
                          "Cannot read '1.5' as int32 at path $.i"},
        DecodeFailureCase{"IntFromWord", &errorOf<Scalars>, R"({"l": "12abc"})",
                          "Cannot read '12abc' as int64 at path $.l"},
        DecodeFailureCase{"NegativeUnsigned", &errorOf<Document>, R"({"big": -1})",
                          "Cannot read '-1' as uint64 at path $.big"},
        DecodeFailureCase{"NaNNumber", &errorOf<Scalars>, R"({"d": NaN})", "Cannot read 'NaN' as double at path $.d"},
        DecodeFailureCase{"QuotedInfinity", &errorOf<Scalars>, R"({"f": "inf"})",
                          "Cannot read 'inf' as float at path $.f"},
        DecodeFailureCase{"FloatOverflow", &errorOf<Scalars>, R"({"f": 1e39})",
                          "Cannot read '1e39' as float at path $.f"},
        DecodeFailureCase{"BoolFromWord", &errorOf<Scalars>, R"({"b": "yes"})",
                          "Cannot read 'yes' as a Boolean at path $.b"},
        DecodeFailureCase{"BoolFromNumber", &errorOf<Scalars>, R"({"b": 1})",
                          "Cannot read '1' as a Boolean at path $.b"},
        DecodeFailureCase{"ObjectIntoString", &errorOf<Scalars>, R"({"s": {}})",
                          "Expected a JSON primitive but found an object at path $.s"},
        DecodeFailureCase{"ArrayIntoRecord", &errorOf<Document>, R"({"domain": []})",
                          "Expected a JSON object for type 'DomainModel' but found an array at path $.domain"},
        DecodeFailureCase{"StringIntoList", &errorOf<Document>, R"({"tags": "a"})",
                          "Expected a JSON array but found a string at path $.tags"},
        DecodeFailureCase{"NullInMap", &errorOf<Document>, R"({"params": {"a": "1", "b": null}})",
                          "Unexpected null at path $.params.b"},
        DecodeFailureCase{"UnknownEnumId", &errorOf<Document>, R"({"kind": "sleeping"})",
                          "'sleeping' is not an id of enum 'VPNState::Kind' at path $.kind"},
        DecodeFailureCase{"EnumIdIsCaseSensitive", &errorOf<Document>, R"({"kind": "Idle"})",
                          "'Idle' is not an id of enum 'VPNState::Kind' at path $.kind"},
        DecodeFailureCase{"UnknownFamilyType", &errorOf<Banner>, R"({"title": {"type": "com.example.text.Nope"}})",
                          "'com.example.text.Nope' is not a type of family 'TextData' at path $.title"},
        DecodeFailureCase{"MissingFamilyType", &errorOf<Banner>, R"({"title": {"text": "x"}})",
                          "Class discriminator 'type' is missing for family 'TextData' at path $.title"},
        DecodeFailureCase{"NullFamilyType", &errorOf<Banner>, R"({"title": {"type": null}})",
                          "Unexpected null at path $.title.type"},
        DecodeFailureCase{"FamilyMemberMissingField", &errorOf<Banner>,
                          R"({"title": {"type": "com.example.text.TextString"}, "lines": []})",
                          "Field 'text' is required for type 'TextString', but it was missing at path $.title"},
        DecodeFailureCase{"DeepPath", &errorOf<Banner>,
                          R"({"title": {"type": "com.example.text.Idle"}, "lines": [{"type": "com.example.text.Idle"},
                              {"type": "com.example.text.TextResource", "resId": [], "resolverId": "r"}]})",
                          "Expected a JSON primitive but found an array at path $.lines[1].resId"},
        DecodeFailureCase{"SyntaxErrorComesFromTheReader", &errorOf<OneField>, R"({"a": 1,})",
                          "Unexpected JSON token at offset 8: trailing comma before '}'"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- round trips ---

Document sampleDocument()
{
    Document d;
    d.ok = true;
    d.list = QList<ServerRecord>{{.guid = "123", .city = "Zürich", .isVip = true, .port = 1194},
                                 {.guid = "g2", .city = "Oslo", .subtype = "tcp", .weight = 0.1f}};
    d.params.insert("z", "last?");
    d.params.insert("a", "first");
    d.counts = {{"b", 2}, {"a", 1}};
    d.domain = DomainModel{"example.org", true, std::nullopt};
    d.tags = {"x", "y"};
    d.ids = {1, -2, 9007199254740993LL};
    d.kind = VPNState::Kind::Connecting;
    d.label = "naïve";
    d.big = std::numeric_limits<quint64>::max();
    d.extra = JsonValue::fromArray({JsonValue::literal("1.50"), JsonValue::null()});
    return d;
}

TEST(JsonCodec, WritesEveryFieldInDeclarationOrderAndLeavesOutEmptyOptionals)
{
    const QByteArray expected =
        R"({"ok":true,"list":[{"guid":"123","city":"Zürich","is_vip":true,"port":1194,"weight":33.3},)"
        R"({"guid":"g2","city":"Oslo","is_vip":false,"port":443,"server_sub_type":"tcp","weight":0.1}],)"
        R"("params":{"z":"last?","a":"first"},"counts":{"a":1,"b":2},"domain":{"domain":"example.org","mtls":true},)"
        R"("tags":["x","y"],"ids":[1,-2,9007199254740993],"retries":3,"kind":"connecting","label":"naïve",)"
        R"("big":18446744073709551615,"ratio":0.5,"extra":[1.50,null]})";
    EXPECT_EQ(toJson(sampleDocument()), expected);
    EXPECT_EQ(toJsonString(sampleDocument()), QString::fromUtf8(expected));
}

TEST(JsonCodec, RoundTripsNestedRecords)
{
    const Document d = sampleDocument();
    EXPECT_EQ(decoded<Document>(toJson(d)), d);
    EXPECT_EQ(decoded<Document>(toJson(Document{})), Document{});
    const GlobalRecord g{{{1}, {2}}};
    EXPECT_EQ(toJson(g), R"({"items":[{"a":1},{"a":2}]})");
    EXPECT_EQ(decoded<GlobalRecord>(toJson(g)), g);
}

TEST(JsonCodec, RoundTripsTextWithEscapesAndSurrogatePairs)
{
    const DomainModel d{QStringLiteral("a\"b\\c/\n\t\x01 é 😀"), false, QStringLiteral("\u2028")};
    const QByteArray text = toJson(d);
    EXPECT_EQ(text, "{\"domain\":\"a\\\"b\\\\c/\\n\\t\\u0001 é 😀\",\"mtls\":false,\"note\":\"\u2028\"}");
    EXPECT_EQ(decoded<DomainModel>(text), d);
    EXPECT_EQ(decoded<DomainModel>(R"({"domain": "\ud83d\ude00\u00e9"})").domain, QStringLiteral("😀é"));
}

TEST(JsonCodec, WritesFamiliesWithTheirTypeFirst)
{
    const Banner b{TextResource{"r1", "strings"}, {TextString{"hi"}, Idle{}}, std::nullopt};
    const QByteArray text = toJson(b);
    EXPECT_EQ(text, R"({"title":{"type":"com.example.text.TextResource","resId":"r1","resolverId":"strings"},)"
                    R"("lines":[{"type":"com.example.text.TextString","text":"hi"},)"
                    R"({"type":"com.example.text.Idle"}]})");
    EXPECT_EQ(decoded<Banner>(text), b);
}

TEST(JsonCodec, ReadsTheFamilyTypeWhereverItStands)
{
    const Banner b = decoded<Banner>(R"({
        "title": {"resolverId": "s", "resId": "r", "type": "com.example.text.TextResource"},
        "footer": {"type": "com.example.text.Idle", "ignored": 1}})");
    EXPECT_EQ(b.title, TextData(TextResource{"r", "s"}));
    EXPECT_EQ(b.footer, std::optional<TextData>(Idle{}));
}

TEST(JsonCodec, EnumIdsWorkBothWays)
{
    EXPECT_EQ(toId(VPNState::Kind::Connected), "connected");
    EXPECT_EQ(fromId<VPNState::Kind>(u"connecting"), VPNState::Kind::Connecting);
    EXPECT_EQ(fromId<VPNState::Kind>(u"Connecting"), std::nullopt);
    EXPECT_EQ(toId(VPNState::Kind(42)), QString());
    EXPECT_THROW((void)toJson(VPNState::Kind(42)), JsonEncodeError);
}

TEST(JsonCodec, RefusesToWriteNonFiniteNumbers)
{
    Document d;
    d.ratio = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)toJson(d), JsonEncodeError);
    EXPECT_THROW((void)toJson(std::numeric_limits<float>::quiet_NaN()), JsonEncodeError);
}

TEST(JsonCodec, ReadsContainersAtTheTopLevel)
{
    EXPECT_EQ(decoded<QStringList>(R"(["a", 1, true])"), QStringList({"a", "1", "true"}));
    EXPECT_EQ(decoded<QList<std::optional<int>>>("[1, null]"), (QList<std::optional<int>>{1, std::nullopt}));
    const auto map = decoded<OrderedMap<QString>>(R"({"b": "1", "a": 2})");
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.at(0).key, "b");
    EXPECT_EQ(map.value(u"a"), "2");
    EXPECT_EQ(toJson(map), R"({"b":"1","a":"2"})");
    EXPECT_EQ(decoded<JsonObject>(R"({"k": [1]})").value(u"k"), JsonValue::fromArray({JsonValue::literal("1")}));
    EXPECT_EQ(errorOf<JsonObject>("[]"), "Expected a JSON object but found an array at path $");
}

} // namespace
} // namespace tanvex::common::json
