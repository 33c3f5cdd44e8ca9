/*
 * Puts sample types through toJsonString() and fromJson() and pins the exact text and error
 * messages that come out. The types are declared first, each followed by the macro that describes
 * it to the JSON layer, and the tests then use them from the JSON namespace. Row covers required,
 * nullable, defaulted and derived elements, mostly through the helpers written(), read() and
 * failure(). Shape covers values held by a base pointer, where a "type" key says which class is
 * meant.
 */
#include "common/core/utils/json/Json.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// Serial records, objects and class families, declared outside the JSON layer's namespace as the
// navigation arguments declare theirs.
namespace tanvex::app::serialtest {

enum class Mode { Slow, Fast };
// The quoted names are what appears in the JSON, and they match by case: "Fast" is read, "fast" is
// refused.
TANVEX_JSON_NAMED_ENUM(Mode, "com.example.Mode", {Slow, "Slow"}, {Fast, "Fast"})

// A record whose every element kind is used: `code` derives from `id`, `label` from both.
struct Row {
    QString id;
    std::optional<QString> selected; // required, null allowed
    Mode mode = Mode::Slow;
    QList<int> extras;
    std::optional<QString> token;
    // Unlike `selected`, this may be left out of the JSON altogether, and its null default is then
    // used.
    QString code; // derived: id
    QString label; // derived: id + "/" + code
    // Compares every field, the derived ones too, so a test on whole rows also checks what was
    // derived.
    bool operator==(const Row&) const = default;

    [[nodiscard]] QString derivedCode() const { return id; }
    // Uses the `code` member, not derivedCode(), so a code that was read or set by hand flows into
    // the label: id "a" with code "c" gives "a/c".
    [[nodiscard]] QString derivedLabel() const { return id + u'/' + code; }

    static Row of(QString id, std::optional<QString> selected = std::nullopt)
    {
        Row row;
        row.id = std::move(id);
        row.selected = std::move(selected);
        // Has to come before the label, which reads `code`; the other way round the label would be
        // "a/" for id "a".
        row.code = row.derivedCode();
        row.label = row.derivedLabel();
        return row;
    }

private:
    // Private, so that other code gets its rows from of() with the derived fields filled in.
    // Decoding has to start from a blank row and reaches this through the friend below.
    Row() = default;
    friend struct common::json::JsonAccess;
};
// The order here is the order of the written keys. `label` must stay after `code`, because its
// derivation reads the code.
TANVEX_JSON_SERIAL_RECORD(Row, "com.example.Row", TANVEX_JSON_REQUIRED(id, "id"),
                          TANVEX_JSON_REQUIRED_NULLABLE(selected, "selected"), TANVEX_JSON_DEFAULT(mode, "mode"),
                          TANVEX_JSON_DEFAULT(extras, "extras"), TANVEX_JSON_DEFAULT(token, "token"),
                          TANVEX_JSON_DERIVED(code, "code", &Row::derivedCode),
                          TANVEX_JSON_DERIVED(label, "label", &Row::derivedLabel))

// A class family: one record member, one object member, one class outside the family.
class Shape {
public:
    // Makes the class polymorphic, which the dynamic_cast in the tests needs.
    virtual ~Shape() = default;
};
class Circle final : public Shape {
public:
    int radius = 0;
};
TANVEX_JSON_SERIAL_RECORD(Circle, "com.example.Circle", TANVEX_JSON_REQUIRED(radius, "radius"))
class Nothing final : public Shape {
public:
    // A function-local static gives one shared instance, so decoded values can be compared by
    // pointer.
    static const std::shared_ptr<const Nothing>& instance()
    {
        static const auto one = std::make_shared<const Nothing>();
        return one;
    }
};
TANVEX_JSON_OBJECT(Nothing, "com.example.Nothing")
class Stranger final : public Shape {};
// Stranger derives from Shape but is not listed, so the compiler accepts it as a Shape and only
// encoding refuses it.
TANVEX_JSON_CLASS_FAMILY(Shape, "com.example.Shape", Circle, Nothing)

class Empty {
public:
    virtual ~Empty() = default;
};
// A family without members has to compile too; it then has no type name it could accept.
TANVEX_JSON_CLASS_FAMILY(Empty, "com.example.Empty")

} // namespace tanvex::app::serialtest

// Stays outside the namespaces because GoogleTest looks it up by argument type and QString is a
// global class.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::common::json {
namespace {

using namespace tanvex::app::serialtest;

QString written(const Row& row, JsonEncodeOptions options = {})
{
    return toJsonString(row, options);
}

Row read(QByteArrayView json)
{
    const Result<Row> r = fromJson<Row>(json);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message.toStdString());
    // The fallback goes through of() since Row has no public default constructor, and its odd id
    // makes a failed read easy to spot in later comparisons.
    return r.value_or(Row::of(QStringLiteral("<failed>")));
}

QString failure(QByteArrayView json)
{
    const Result<Row> r = fromJson<Row>(json);
    // An unexpected success returns a marker text, so the comparison fails and shows what
    // happened.
    return r ? QStringLiteral("<decoded>") : r.error().message;
}

TEST(JsonSerialRecord, WritesElementsOnlyWhenTheyDifferFromDefaultOrDerivedValues)
{
    // `selected` is written even when null, because a reader requires the key; the rest equal
    // their defaults or derived values and are left out.
    EXPECT_EQ(written(Row::of("a")), R"({"id":"a","selected":null})");

    Row changed = Row::of("a", QStringLiteral("s"));
    changed.mode = Mode::Fast;
    changed.extras = {1};
    changed.token = QStringLiteral("t");
    changed.code = QStringLiteral("c");
    // The label is still "a/a" from of(), but with the code now "c" it would derive as "a/c". The
    // two differ, so it is written although the test never touched it.
    EXPECT_EQ(written(changed),
              R"({"id":"a","selected":"s","mode":"Fast","extras":[1],"token":"t","code":"c","label":"a/a"})");
}

TEST(JsonSerialRecord, WritesEveryElementWhenDefaultsAreAsked)
{
    EXPECT_EQ(written(Row::of("a"), {.encodeDefaults = true}),
              R"({"id":"a","selected":null,"mode":"Slow","extras":[],"token":null,"code":"a","label":"a/a"})");
    // The switch holds for one encoding only.
    EXPECT_EQ(written(Row::of("a")), R"({"id":"a","selected":null})");
}

TEST(JsonSerialRecord, ReadsDefaultsAndDerivesWhatIsAbsent)
{
    const Row row = read(R"({"id":"a","selected":null})");
    EXPECT_EQ(row, Row::of("a"));

    // A read value wins over the derived one; later derivations see it.
    const Row kept = read(R"({"code":"c","selected":"s","id":"a"})");
    // The code comes before the id in the text, so key order does not matter: derivation has to
    // wait until the whole object is read.
    EXPECT_EQ(kept.code, "c");
    EXPECT_EQ(kept.label, "a/c");
    EXPECT_EQ(kept.selected, "s");
    EXPECT_EQ(read(R"({"id":"a","selected":null,"label":"x"})").label, "x");
    // What was read is written back; the label is what "c" derives.
    EXPECT_EQ(written(kept), R"({"id":"a","selected":"s","code":"c"})");
}

struct FailureCase {
    const char* name;
    const char* json;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class SerialRecordFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SerialRecordFailures, NameWhatIsWrong)
{
    // Compares the whole message, so a change of wording has to be made here as well.
    EXPECT_EQ(failure(GetParam().json), QString::fromUtf8(GetParam().message));
}

// Missing fields are gathered into a single error at the record's own path, while a bad value or
// key is reported at the path of that member. The "type" key has a meaning only inside a family;
// for a plain record it is one more unknown key.
INSTANTIATE_TEST_SUITE_P(
    Json, SerialRecordFailures,
    ::testing::Values(
        FailureCase{"OneMissing", R"({"id":"a"})",
                    "Field 'selected' is required for type 'com.example.Row', but it was missing at path $"},
        FailureCase{"AllMissingInOneError", R"({"mode":"Fast"})",
                    "Fields [id, selected] are required for type 'com.example.Row', but they were missing at path $"},
        FailureCase{"UnknownKey", R"({"id":"a","selected":null,"colour":1})",
                    "Key 'colour' is not an element of type 'com.example.Row' at path $.colour"},
        FailureCase{"TypeKeyOutsideAFamily", R"({"type":"x","id":"a","selected":null})",
                    "Key 'type' is not an element of type 'com.example.Row' at path $.type"},
        FailureCase{"EnumBySerialName", R"({"id":"a","selected":null,"mode":"fast"})",
                    "'fast' is not an id of enum 'com.example.Mode' at path $.mode"},
        FailureCase{"NullForANonNullable", R"({"id":null,"selected":null})", "Unexpected null at path $.id"}),
    [](const auto& info) { return std::string(info.param.name); });

using ShapePtr = std::shared_ptr<const Shape>;

TEST(JsonClassFamily, WritesTheMemberUnderItsSerialName)
{
    auto circle = std::make_shared<Circle>();
    circle->radius = 3;
    // The explicit ShapePtr matters, since the static type decides the form: as a family member
    // the object carries its type key, and as its own type, two lines down, it is just {}.
    EXPECT_EQ(toJsonString<ShapePtr>(circle), R"({"type":"com.example.Circle","radius":3})");
    EXPECT_EQ(toJsonString<ShapePtr>(Nothing::instance()), R"({"type":"com.example.Nothing"})");
    EXPECT_EQ(toJsonString(Nothing::instance()), "{}");
    EXPECT_THROW((void)toJson<ShapePtr>(std::make_shared<Stranger>()), JsonEncodeError);
    EXPECT_THROW((void)toJson<ShapePtr>(nullptr), JsonEncodeError);
}

TEST(JsonClassFamily, ReadsRecordsAndObjects)
{
    // The type key comes last here, so the decoder cannot count on meeting it before the elements.
    const Result<ShapePtr> circle = fromJson<ShapePtr>(R"({"radius":4,"type":"com.example.Circle"})");
    ASSERT_TRUE(circle);
    const auto* c = dynamic_cast<const Circle*>(circle->get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->radius, 4);

    const Result<ShapePtr> nothing = fromJson<ShapePtr>(R"({"type":"com.example.Nothing"})");
    ASSERT_TRUE(nothing);
    // The same pointer, not merely an equal object: reading gives back the one shared instance.
    EXPECT_EQ(nothing->get(), Nothing::instance().get());
    EXPECT_EQ(fromJson<std::shared_ptr<const Nothing>>("{}").value_or(nullptr), Nothing::instance());
}

TEST(JsonClassFamily, FailsOnUnknownMembersAndElements)
{
    const auto error = [](QByteArrayView json) {
        const Result<ShapePtr> r = fromJson<ShapePtr>(json);
        return r ? QStringLiteral("<decoded>") : r.error().message;
    };
    EXPECT_EQ(error(R"({"type":"com.example.Square"})"),
              "'com.example.Square' is not a type of family 'com.example.Shape' at path $");
    EXPECT_EQ(error(R"({"radius":1})"),
              "Class discriminator 'type' is missing for family 'com.example.Shape' at path $");
    EXPECT_EQ(error(R"({"type":"com.example.Nothing","x":1})"),
              "Key 'x' is not an element of type 'com.example.Nothing' at path $.x");
    EXPECT_EQ(error(R"({"type":"com.example.Circle"})"),
              "Field 'radius' is required for type 'com.example.Circle', but it was missing at path $");
    // With no members listed, a name that is valid in another family is refused here.
    EXPECT_FALSE((fromJson<std::shared_ptr<const Empty>>(R"({"type":"com.example.Circle"})")));
    EXPECT_EQ(serialName<Shape>(), "com.example.Shape");
    EXPECT_EQ(serialName<Nothing>(), "com.example.Nothing");
    EXPECT_EQ(serialName<Row>(), "com.example.Row");
}

} // namespace
} // namespace tanvex::common::json
