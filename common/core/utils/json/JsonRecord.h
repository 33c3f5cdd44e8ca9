#pragma once

// Records, enumerations with string ids and closed families.
//
// How to add one: declare the type, then, right after it and in the same namespace, one macro.
//
//   struct DomainModel {
//       QString domain;
//       bool mtls = false;
//       std::optional<QString> note;
//       bool operator==(const DomainModel&) const = default;
//   };
//   TANVEX_JSON_RECORD(DomainModel,
//                      TANVEX_JSON_REQUIRED(domain, "domain"),
//                      TANVEX_JSON_FIELD(mtls, "mtls"),
//                      TANVEX_JSON_FIELD_ALT(note, "note", "comment"))  // "comment" is also read
//
//   enum class Kind { Idle, Connecting };
//   TANVEX_JSON_ENUM(Kind, {Idle, "idle"}, {Connecting, "connecting"})
//
//   struct TextResource { QString resId; ... };  TANVEX_JSON_RECORD(TextResource, ...)
//   struct Idle {};                              // a kind without fields needs no macro
//   using TextData = std::variant<TextResource, Idle>;
//   TANVEX_JSON_FAMILY(TextData, (TextResource, "com.example.TextResource"), (Idle, "com.example.Idle"))
//
// Records: keys are written in declaration order, every field is written except an empty
// std::optional; unknown keys are skipped on reading. A missing TANVEX_JSON_REQUIRED field fails;
// any other missing field keeps the value of a default-constructed record. JSON null is accepted
// only by std::optional and JsonValue fields. Enumerations are written as their id; an unknown
// id fails.
// A family member is an object whose first key "type" holds the member's serial name, followed by
// the member's fields; on reading, "type" may stand anywhere and must name a member of the family.
//
// Records with a serial descriptor (navigation arguments and the models they carry) are declared
// with TANVEX_JSON_SERIAL_RECORD(Type, "serial name", elements...). They read strictly: a key that
// is no element of the record fails, naming the key. Their elements say when they are written:
//
//   TANVEX_JSON_REQUIRED(m, "m")           must be read; written always (an empty optional is left out)
//   TANVEX_JSON_REQUIRED_NULLABLE(m, "m")  must be read, null allowed; written always, null included
//   TANVEX_JSON_DEFAULT(m, "m")            may be absent (then it keeps the value of a default-made
//                                          record); written only when it differs from that value
//   TANVEX_JSON_DERIVED(m, "m", derive)    may be absent (then it is derive(record), computed after
//                                          every other element was read); written only when it
//                                          differs from derive(record)
//
// "Written only when" falls away under JsonEncodeOptions{.encodeDefaults = true}. Every required
// element that is missing is named in one error. A record whose default constructor is private
// names json::JsonAccess its friend. TANVEX_JSON_NAMED_ENUM gives an enumeration a serial name.
//
// Class hierarchies (values held as std::shared_ptr<const Base>):
//
//   TANVEX_JSON_OBJECT(LogoutArgs, "com.example.LogoutArgs")     // a single instance, LogoutArgs::instance()
//   TANVEX_JSON_CLASS_FAMILY(PopUpArgs, "com.example.PopUpArgs", LogoutArgs, QRArgs)
//
// A member of a class family is a serial record or an object; a family value is written as
// {"type": <member's serial name>, <member's elements>}; an object reads back as its instance.

#include "common/core/utils/json/JsonCodec.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace tanvex::common::json {

// Makes the records that reading fills in and the default-made record that TANVEX_JSON_DEFAULT
// elements compare with. A record whose default constructor is private befriends it.
struct JsonAccess {
    template <class T>
    [[nodiscard]] static T make()
    {
        return T();
    }
};

// How a value is written. encodeDefaults: every element is written, also those that hold their
// default or derived value (an empty optional is then written as null).
struct JsonEncodeOptions {
    bool encodeDefaults = false;
};

namespace detail {

template <class T>
struct Tag {};

// The macros define these next to the declared type, where argument-dependent lookup finds them;
// the deleted declarations only give the names a home here.
void tanvexJsonRecord() = delete;
void tanvexJsonEnum() = delete;
void tanvexJsonFamily() = delete;
void tanvexJsonObject() = delete;
void tanvexJsonClassFamily() = delete;

template <class T>
concept RecordType = requires { tanvexJsonRecord(Tag<T>{}); };
template <class T>
concept EnumType = std::is_enum_v<T> && requires { tanvexJsonEnum(Tag<T>{}); };
template <class T>
concept FamilyType = requires { tanvexJsonFamily(Tag<T>{}); };
template <class T>
concept ObjectType = requires {
    tanvexJsonObject(Tag<T>{});
    { T::instance() } -> std::convertible_to<std::shared_ptr<const T>>;
};
template <class T>
concept ClassFamilyType = requires { tanvexJsonClassFamily(Tag<T>{}); };

// Whether the encoding running on this thread writes default values.
[[nodiscard]] bool encodingDefaults();

// Sets the options of the encodings on this thread while it lives.
class EncodeOptionsScope {
public:
    explicit EncodeOptionsScope(JsonEncodeOptions options);
    ~EncodeOptionsScope();
    EncodeOptionsScope(const EncodeOptionsScope&) = delete;
    EncodeOptionsScope& operator=(const EncodeOptionsScope&) = delete;

private:
    bool m_previous;
};

// --- records ---

enum class FieldKind : quint8 {
    Lenient, // TANVEX_JSON_FIELD
    Required, // TANVEX_JSON_REQUIRED
    RequiredNullable, // TANVEX_JSON_REQUIRED_NULLABLE
    Default, // TANVEX_JSON_DEFAULT
    Derived, // TANVEX_JSON_DERIVED
};

struct NoDerivation {};

template <FieldKind K, class Owner, class M, std::size_t N, class D = NoDerivation>
struct Field {
    static constexpr FieldKind kind = K;
    M Owner::* member;
    std::string_view key;
    std::array<std::string_view, N> alternatives;
    D derive{};
};

template <class... Fields>
struct RecordInfo {
    std::string_view name;
    bool strict;
    std::tuple<Fields...> fields;
};

template <class T, class... Fields>
constexpr RecordInfo<Fields...> record(std::string_view name, bool strict, Fields... fields)
{
    return {name, strict, {fields...}};
}

template <FieldKind K, class Owner, class M, class... Alternatives>
constexpr auto field(M Owner::* member, std::string_view key, Alternatives... alternatives)
{
    return Field<K, Owner, M, sizeof...(Alternatives)>{member, key, {std::string_view(alternatives)...}};
}

template <class Owner, class M, class D>
constexpr auto derivedField(M Owner::* member, std::string_view key, D derive)
{
    return Field<FieldKind::Derived, Owner, M, 0, D>{member, key, {}, derive};
}

template <class T>
inline constexpr auto recordInfo = tanvexJsonRecord(Tag<T>{});

template <class T>
constexpr bool hasKey(std::string_view key)
{
    return std::apply([&](const auto&... f) { return ((f.key == key) || ...); }, recordInfo<T>.fields);
}

// The default-made record, built once.
template <class T>
const T& defaultRecord()
{
    static const T made = JsonAccess::make<T>();
    return made;
}

// Index of the member `key`, trying the position `hint` first (records usually arrive in
// declaration order); moves `hint` past the member found. -1 when absent.
[[nodiscard]] qsizetype findMember(const JsonObject& object, std::string_view key, qsizetype& hint);
[[noreturn]] void failMissing(std::string_view key, std::string_view typeName);
// One failure naming every missing key.
[[noreturn]] void failMissing(const std::vector<std::string_view>& keys, std::string_view typeName);
// A key that is no element of `typeName`, with the key in the path.
[[noreturn]] void failUnknownKey(const QString& key, std::string_view typeName);
[[nodiscard]] bool sameKey(const QString& text, std::string_view latin1);
[[nodiscard]] QString latin1(std::string_view text);

template <class T, FieldKind K, class Owner, class M, std::size_t N, class D>
void encodeField(JsonObject& out, const T& value, const Field<K, Owner, M, N, D>& f)
{
    const M& member = value.*(f.member);
    if constexpr (K == FieldKind::Lenient || K == FieldKind::Required) {
        if constexpr (isOptional<M>) {
            if (!member) {
                return;
            }
        }
    } else if constexpr (K == FieldKind::Default) {
        if (!encodingDefaults() && member == defaultRecord<T>().*(f.member)) {
            return;
        }
    } else if constexpr (K == FieldKind::Derived) {
        if (!encodingDefaults() && member == std::invoke(f.derive, value)) {
            return;
        }
    }
    out.insert(latin1(f.key), JsonCodec<M>::encode(member));
}

template <class T, class F>
void decodeEntry(const JsonObject::Entry& entry, T& out, const F& f)
{
    using M = std::remove_cvref_t<decltype(out.*(f.member))>;
    try {
        out.*(f.member) = JsonCodec<M>::decode(entry.value);
    } catch (JsonDecodeError& e) {
        e.prependKey(entry.key);
        throw;
    }
}

template <class T, FieldKind K, class Owner, class M, std::size_t N, class D>
void decodeField(const JsonObject& object, qsizetype& hint, T& out, const Field<K, Owner, M, N, D>& f,
                 std::vector<std::string_view>& missing)
{
    if constexpr (K != FieldKind::Derived) {
        qsizetype at = findMember(object, f.key, hint);
        for (const std::string_view alternative : f.alternatives) {
            if (at >= 0) {
                break;
            }
            at = findMember(object, alternative, hint);
        }
        if (at < 0) {
            if constexpr (K == FieldKind::Required || K == FieldKind::RequiredNullable) {
                missing.push_back(f.key);
            }
            return;
        }
        decodeEntry(object.at(at), out, f);
    }
}

// Derived elements are read last, so their derivation sees every other element.
template <class T, FieldKind K, class Owner, class M, std::size_t N, class D>
void decodeDerived(const JsonObject& object, T& out, const Field<K, Owner, M, N, D>& f)
{
    if constexpr (K == FieldKind::Derived) {
        const qsizetype at = object.indexOf(QLatin1StringView(f.key.data(), qsizetype(f.key.size())));
        if (at < 0) {
            out.*(f.member) = std::invoke(f.derive, std::as_const(out));
            return;
        }
        decodeEntry(object.at(at), out, f);
    }
}

template <RecordType T>
bool isElementKey(const QString& key)
{
    return std::apply(
        [&](const auto&... f) {
            const auto matches = [&](const auto& field) {
                if (sameKey(key, field.key)) {
                    return true;
                }
                for (const std::string_view alternative : field.alternatives) {
                    if (sameKey(key, alternative)) {
                        return true;
                    }
                }
                return false;
            };
            return (matches(f) || ...);
        },
        recordInfo<T>.fields);
}

// Fails on the first key of `object` that is no element of T ("type" is allowed inside a family).
template <RecordType T>
void checkKeys(const JsonObject& object, bool typeKeyAllowed)
{
    for (const auto& [key, value] : object) {
        if (typeKeyAllowed && key == u"type") {
            continue;
        }
        if (!isElementKey<T>(key)) {
            failUnknownKey(key, recordInfo<T>.name);
        }
    }
}

template <RecordType T>
void encodeFields(JsonObject& out, const T& value)
{
    std::apply([&](const auto&... f) { (encodeField(out, value, f), ...); }, recordInfo<T>.fields);
}

// `typeKeyAllowed`: the object is a family member whose "type" names it.
template <RecordType T>
void decodeFields(const JsonObject& object, T& out, bool typeKeyAllowed = false)
{
    if constexpr (recordInfo<T>.strict) {
        checkKeys<T>(object, typeKeyAllowed);
    }
    qsizetype hint = 0;
    std::vector<std::string_view> missing;
    std::apply([&](const auto&... f) { (decodeField(object, hint, out, f, missing), ...); }, recordInfo<T>.fields);
    if (!missing.empty()) {
        failMissing(missing, recordInfo<T>.name);
    }
    std::apply([&](const auto&... f) { (decodeDerived(object, out, f), ...); }, recordInfo<T>.fields);
}

// --- enumerations ---

template <class E>
struct EnumId {
    E value;
    std::string_view id;
};

template <class E, std::size_t N>
struct EnumInfo {
    std::string_view name;
    std::array<EnumId<E>, N> ids;
};

template <class E, std::size_t N>
constexpr EnumInfo<E, N> enumInfo(std::string_view name, std::array<EnumId<E>, N> ids)
{
    return {name, ids};
}

template <class E>
inline constexpr auto enumInfoOf = tanvexJsonEnum(Tag<E>{});

// --- closed families ---

template <class A>
struct FamilyKind {
    std::string_view serialName;
};

template <class... Kinds>
struct FamilyInfo {
    std::string_view name;
    std::tuple<Kinds...> kinds;
};

template <class A>
concept FamilyMember = RecordType<A> || (std::is_empty_v<A> && std::is_default_constructible_v<A>);

template <class A>
constexpr bool hasTypeField()
{
    if constexpr (RecordType<A>) {
        return hasKey<A>("type");
    } else {
        return false;
    }
}

template <class F, class... As>
constexpr FamilyInfo<FamilyKind<As>...> family(std::string_view name, FamilyKind<As>... kinds)
{
    static_assert(sizeof...(As) == std::variant_size_v<F>, "give every alternative of the family one serial name");
    static_assert((FamilyMember<As> && ...), "a family member is a record or a struct without members");
    static_assert((!hasTypeField<As>() && ...), "a family member cannot have a field named \"type\"");
    return {name, {kinds...}};
}

template <class F>
inline constexpr auto familyInfo = tanvexJsonFamily(Tag<F>{});

template <class F, class A>
constexpr std::string_view serialNameOf()
{
    return std::get<FamilyKind<A>>(familyInfo<F>.kinds).serialName;
}

// --- objects and class families ---

struct ObjectInfo {
    std::string_view name;
};

template <class T>
inline constexpr ObjectInfo objectInfoOf = tanvexJsonObject(Tag<T>{});

template <class Base, class... Members>
struct ClassFamilyInfo {
    std::string_view name;
};

template <class Base, class... Members>
constexpr ClassFamilyInfo<Base, Members...> classFamily(std::string_view name)
{
    return {name};
}

template <class T>
inline constexpr auto classFamilyInfo = tanvexJsonClassFamily(Tag<T>{});

// An object's elements: none; "type" is allowed inside a family.
void checkObjectKeys(const JsonObject& object, std::string_view typeName, bool typeKeyAllowed);
// The serial name under "type" of a family value.
[[nodiscard]] QString familyType(const JsonObject& object, std::string_view familyName);
[[noreturn]] void failNotAMember(const QString& serialName, std::string_view familyName);

template <class Base, class M>
bool encodeClassMember(const Base& value, std::optional<JsonValue>& out)
{
    if (typeid(value) != typeid(M)) {
        return false;
    }
    JsonObject object;
    if constexpr (ObjectType<M>) {
        object.insert(QStringLiteral("type"), JsonValue::string(latin1(objectInfoOf<M>.name)));
    } else {
        static_assert(RecordType<M>, "a member of a class family is a record or an object");
        static_assert(!hasKey<M>("type"), "a family member cannot have a field named \"type\"");
        object.insert(QStringLiteral("type"), JsonValue::string(latin1(recordInfo<M>.name)));
        encodeFields(object, static_cast<const M&>(value));
    }
    out = JsonValue::fromObject(std::move(object));
    return true;
}

template <class Base, class M>
bool decodeClassMember(const QString& serialName, const JsonObject& object, std::shared_ptr<const Base>& out)
{
    if constexpr (ObjectType<M>) {
        if (!sameKey(serialName, objectInfoOf<M>.name)) {
            return false;
        }
        checkObjectKeys(object, objectInfoOf<M>.name, true);
        out = M::instance();
    } else {
        if (!sameKey(serialName, recordInfo<M>.name)) {
            return false;
        }
        M member = JsonAccess::make<M>();
        decodeFields(object, member, true);
        out = std::make_shared<const M>(std::move(member));
    }
    return true;
}

template <class Base, class... Members>
JsonValue encodeClassFamily(const ClassFamilyInfo<Base, Members...>& info, const std::shared_ptr<const Base>& value)
{
    if (!value) {
        throw JsonEncodeError("A value of family '" + std::string(info.name) + "' is null");
    }
    std::optional<JsonValue> out;
    (void)(encodeClassMember<Base, Members>(*value, out) || ...);
    if (!out) {
        throw JsonEncodeError("'" + std::string(typeid(*value).name()) + "' is not a member of family '" +
                              std::string(info.name) + "'");
    }
    return std::move(*out);
}

template <class Base, class... Members>
std::shared_ptr<const Base> decodeClassFamily(const ClassFamilyInfo<Base, Members...>& info, const JsonValue& value)
{
    const JsonObject& object = requireObject(value, info.name);
    const QString serialName = familyType(object, info.name);
    std::shared_ptr<const Base> out;
    (void)(decodeClassMember<Base, Members>(serialName, object, out) || ...);
    if (!out) {
        failNotAMember(serialName, info.name);
    }
    return out;
}

} // namespace detail

// The id of `value` in its TANVEX_JSON_ENUM table; empty when the table has none.
template <detail::EnumType E>
[[nodiscard]] QString toId(E value)
{
    for (const auto& entry : detail::enumInfoOf<E>.ids) {
        if (entry.value == value) {
            return detail::latin1(entry.id);
        }
    }
    return {};
}

// The value whose id is `id` (exact, case-sensitive), or nothing.
template <detail::EnumType E>
[[nodiscard]] std::optional<E> fromId(QStringView id)
{
    for (const auto& entry : detail::enumInfoOf<E>.ids) {
        if (id == QLatin1StringView(entry.id.data(), qsizetype(entry.id.size()))) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// The serial name of a record, object, class family, enumeration or closed family.
template <class T>
[[nodiscard]] QString serialName()
{
    if constexpr (detail::RecordType<T>) {
        return detail::latin1(detail::recordInfo<T>.name);
    } else if constexpr (detail::ObjectType<T>) {
        return detail::latin1(detail::objectInfoOf<T>.name);
    } else if constexpr (detail::ClassFamilyType<T>) {
        return detail::latin1(detail::classFamilyInfo<T>.name);
    } else if constexpr (detail::EnumType<T>) {
        return detail::latin1(detail::enumInfoOf<T>.name);
    } else {
        static_assert(detail::FamilyType<T>, "a type declared with one of the macros of JsonRecord.h");
        return detail::latin1(detail::familyInfo<T>.name);
    }
}

template <detail::RecordType T>
struct JsonCodec<T> {
    static JsonValue encode(const T& value)
    {
        JsonObject object;
        object.reserve(qsizetype(std::tuple_size_v<decltype(detail::recordInfo<T>.fields)>));
        detail::encodeFields(object, value);
        return JsonValue::fromObject(std::move(object));
    }

    static T decode(const JsonValue& value)
    {
        const JsonObject& object = detail::requireObject(value, detail::recordInfo<T>.name);
        T out = JsonAccess::make<T>();
        detail::decodeFields(object, out);
        return out;
    }
};

// An object: written as an empty structure; read (with no elements) as its single instance.
template <detail::ObjectType T>
struct JsonCodec<std::shared_ptr<const T>> {
    static JsonValue encode(const std::shared_ptr<const T>&) { return JsonValue::fromObject({}); }

    static std::shared_ptr<const T> decode(const JsonValue& value)
    {
        const JsonObject& object = detail::requireObject(value, detail::objectInfoOf<T>.name);
        detail::checkObjectKeys(object, detail::objectInfoOf<T>.name, false);
        return T::instance();
    }
};

// A value of a class family: {"type": <member's serial name>, <member's elements>}.
template <detail::ClassFamilyType Base>
struct JsonCodec<std::shared_ptr<const Base>> {
    static JsonValue encode(const std::shared_ptr<const Base>& value)
    {
        return detail::encodeClassFamily(detail::classFamilyInfo<Base>, value);
    }

    static std::shared_ptr<const Base> decode(const JsonValue& value)
    {
        return detail::decodeClassFamily(detail::classFamilyInfo<Base>, value);
    }
};

template <detail::EnumType E>
struct JsonCodec<E> {
    static JsonValue encode(E value)
    {
        QString id = toId(value);
        if (id.isEmpty()) {
            throw JsonEncodeError("Enum '" + std::string(detail::enumInfoOf<E>.name) + "' has no id for the value " +
                                  std::to_string(qint64(value)));
        }
        return JsonValue::string(std::move(id));
    }

    static E decode(const JsonValue& value)
    {
        const QString& id = detail::primitiveContent(value);
        const std::optional<E> e = fromId<E>(id);
        if (!e) {
            detail::failDecode(
                QStringLiteral("'%1' is not an id of enum '%2'").arg(id, detail::latin1(detail::enumInfoOf<E>.name)));
        }
        return *e;
    }
};

template <detail::FamilyType F>
struct JsonCodec<F> {
    static JsonValue encode(const F& value)
    {
        return std::visit(
            [](const auto& member) {
                using A = std::remove_cvref_t<decltype(member)>;
                JsonObject object;
                object.insert(QStringLiteral("type"), JsonValue::string(detail::latin1(detail::serialNameOf<F, A>())));
                if constexpr (detail::RecordType<A>) {
                    detail::encodeFields(object, member);
                }
                return JsonValue::fromObject(std::move(object));
            },
            value);
    }

    static F decode(const JsonValue& value)
    {
        constexpr auto& info = detail::familyInfo<F>;
        const JsonObject& object = detail::requireObject(value, info.name);
        const QString serialName = detail::familyType(object, info.name);
        std::optional<F> out;
        std::apply([&](const auto&... kind) { (decodeKind(kind, serialName, object, out) || ...); }, info.kinds);
        if (!out) {
            detail::failNotAMember(serialName, info.name);
        }
        return std::move(*out);
    }

private:
    template <class A>
    static bool decodeKind(detail::FamilyKind<A> kind, const QString& serialName, const JsonObject& object,
                           std::optional<F>& out)
    {
        if (!detail::sameKey(serialName, kind.serialName)) {
            return false;
        }
        A member = JsonAccess::make<A>();
        if constexpr (detail::RecordType<A>) {
            detail::decodeFields(object, member, true);
        }
        out.emplace(std::in_place_type<A>, std::move(member));
        return true;
    }
};

} // namespace tanvex::common::json

// --- the declaration macros ---

// TANVEX_JSON_RECORD(Type, fields...): Type's fields, each one of the macros below. Read leniently
// (unknown keys skipped); errors name the type by its C++ name.
#define TANVEX_JSON_RECORD(Type, ...)                                                                           \
    constexpr auto tanvexJsonRecord(::tanvex::common::json::detail::Tag<Type>)                                  \
    {                                                                                                           \
        using TanvexJsonSelf = Type;                                                                            \
        return ::tanvex::common::json::detail::record<TanvexJsonSelf>(#Type, false __VA_OPT__(, ) __VA_ARGS__); \
    }

// TANVEX_JSON_SERIAL_RECORD(Type, "serial name", elements...): a record read strictly (a key that is
// no element fails), named by its serial name in errors and in class families.
#define TANVEX_JSON_SERIAL_RECORD(Type, serialName, ...)                                                            \
    constexpr auto tanvexJsonRecord(::tanvex::common::json::detail::Tag<Type>)                                      \
    {                                                                                                               \
        using TanvexJsonSelf = Type;                                                                                \
        return ::tanvex::common::json::detail::record<TanvexJsonSelf>(serialName, true __VA_OPT__(, ) __VA_ARGS__); \
    }

// A field written always (an empty optional is left out) and read when present; absent, it keeps
// its default.
#define TANVEX_JSON_FIELD(member, key)                                                                                 \
    ::tanvex::common::json::detail::field<::tanvex::common::json::detail::FieldKind::Lenient>(&TanvexJsonSelf::member, \
                                                                                              key)
// A field that must be present when reading.
#define TANVEX_JSON_REQUIRED(member, key)                                                       \
    ::tanvex::common::json::detail::field<::tanvex::common::json::detail::FieldKind::Required>( \
        &TanvexJsonSelf::member, key)
// TANVEX_JSON_FIELD / TANVEX_JSON_REQUIRED that also read the member under alternative keys.
#define TANVEX_JSON_FIELD_ALT(member, key, ...)                                                                        \
    ::tanvex::common::json::detail::field<::tanvex::common::json::detail::FieldKind::Lenient>(&TanvexJsonSelf::member, \
                                                                                              key, __VA_ARGS__)
#define TANVEX_JSON_REQUIRED_ALT(member, key, ...)                                              \
    ::tanvex::common::json::detail::field<::tanvex::common::json::detail::FieldKind::Required>( \
        &TanvexJsonSelf::member, key, __VA_ARGS__)
// A field that must be present when reading, null allowed for an optional; written always, null
// included.
#define TANVEX_JSON_REQUIRED_NULLABLE(member, key)                                                      \
    ::tanvex::common::json::detail::field<::tanvex::common::json::detail::FieldKind::RequiredNullable>( \
        &TanvexJsonSelf::member, key)
// A field written only when it differs from its value in a default-made record; absent, it keeps
// that value.
#define TANVEX_JSON_DEFAULT(member, key)                                                                               \
    ::tanvex::common::json::detail::field<::tanvex::common::json::detail::FieldKind::Default>(&TanvexJsonSelf::member, \
                                                                                              key)
// A field whose default is derived from the record: `derive` (a callable on the record, for
// example a const member function) gives it. Written only when it differs from the derived value;
// absent, it takes the derived value once every other element was read.
#define TANVEX_JSON_DERIVED(member, key, ...) \
    ::tanvex::common::json::detail::derivedField(&TanvexJsonSelf::member, key, __VA_ARGS__)

// TANVEX_JSON_ENUM(Type, {Value, "id"}, ...): the string id of each value. Values may be named
// without their enumeration.
#define TANVEX_JSON_ENUM(Type, ...)                                                                                    \
    constexpr auto tanvexJsonEnum(::tanvex::common::json::detail::Tag<Type>)                                           \
    {                                                                                                                  \
        using enum Type;                                                                                               \
        return ::tanvex::common::json::detail::enumInfo(#Type,                                                         \
                                                        ::std::to_array<::tanvex::common::json::detail::EnumId<Type>>( \
                                                            {__VA_ARGS__}));                                           \
    }

// TANVEX_JSON_NAMED_ENUM(Type, "serial name", {Value, "id"}, ...): the same, named by its serial name.
#define TANVEX_JSON_NAMED_ENUM(Type, serialName, ...)                                                                  \
    constexpr auto tanvexJsonEnum(::tanvex::common::json::detail::Tag<Type>)                                           \
    {                                                                                                                  \
        constexpr ::std::string_view tanvexJsonName = serialName;                                                      \
        using enum Type;                                                                                               \
        return ::tanvex::common::json::detail::enumInfo(tanvexJsonName,                                                \
                                                        ::std::to_array<::tanvex::common::json::detail::EnumId<Type>>( \
                                                            {__VA_ARGS__}));                                           \
    }

// TANVEX_JSON_FAMILY(Variant, (Member, "serial name"), ...): Variant is a std::variant whose every
// alternative is listed once with its serial name.
#define TANVEX_JSON_FAMILY(Type, ...)                                                               \
    constexpr auto tanvexJsonFamily(::tanvex::common::json::detail::Tag<Type>)                      \
    {                                                                                               \
        return ::tanvex::common::json::detail::family<Type>(#Type, TANVEX_JSON_KINDS(__VA_ARGS__)); \
    }

// TANVEX_JSON_NAMED_FAMILY(Variant, "serial name", (Member, "serial name"), ...): the same, named by
// its serial name in errors.
#define TANVEX_JSON_NAMED_FAMILY(Type, serialName, ...)                                                  \
    constexpr auto tanvexJsonFamily(::tanvex::common::json::detail::Tag<Type>)                           \
    {                                                                                                    \
        return ::tanvex::common::json::detail::family<Type>(serialName, TANVEX_JSON_KINDS(__VA_ARGS__)); \
    }

// TANVEX_JSON_OBJECT(Type, "serial name"): Type has a single instance, Type::instance() (a
// std::shared_ptr<const Type>), and no elements.
#define TANVEX_JSON_OBJECT(Type, serialName)                                                                         \
    constexpr ::tanvex::common::json::detail::ObjectInfo tanvexJsonObject(::tanvex::common::json::detail::Tag<Type>) \
    {                                                                                                                \
        return {serialName};                                                                                         \
    }

// TANVEX_JSON_CLASS_FAMILY(Base, "serial name", Member, ...): values held as
// std::shared_ptr<const Base> whose class is one of the members (serial records or objects; they
// need to be complete only where a value is written or read).
#define TANVEX_JSON_CLASS_FAMILY(Base, serialName, ...)                                                  \
    constexpr auto tanvexJsonClassFamily(::tanvex::common::json::detail::Tag<Base>)                      \
    {                                                                                                    \
        return ::tanvex::common::json::detail::classFamily<Base __VA_OPT__(, ) __VA_ARGS__>(serialName); \
    }

// Turns (A, "a"), (B, "b") into FamilyKind<A>{"a"}, FamilyKind<B>{"b"} (up to 81 members).
#define TANVEX_JSON_KINDS(...) __VA_OPT__(TANVEX_JSON_EXPAND(TANVEX_JSON_KINDS_NEXT(__VA_ARGS__)))
#define TANVEX_JSON_KINDS_NEXT(kind, ...) \
    TANVEX_JSON_KIND kind __VA_OPT__(, TANVEX_JSON_KINDS_AGAIN TANVEX_JSON_PARENS(__VA_ARGS__))
#define TANVEX_JSON_KINDS_AGAIN() TANVEX_JSON_KINDS_NEXT
#define TANVEX_JSON_KIND(Member, serialName)           \
    ::tanvex::common::json::detail::FamilyKind<Member> \
    {                                                  \
        serialName                                     \
    }
#define TANVEX_JSON_PARENS ()
#define TANVEX_JSON_EXPAND(...) TANVEX_JSON_EXPAND_3(TANVEX_JSON_EXPAND_3(TANVEX_JSON_EXPAND_3(__VA_ARGS__)))
#define TANVEX_JSON_EXPAND_3(...) TANVEX_JSON_EXPAND_2(TANVEX_JSON_EXPAND_2(TANVEX_JSON_EXPAND_2(__VA_ARGS__)))
#define TANVEX_JSON_EXPAND_2(...) TANVEX_JSON_EXPAND_1(TANVEX_JSON_EXPAND_1(TANVEX_JSON_EXPAND_1(__VA_ARGS__)))
#define TANVEX_JSON_EXPAND_1(...) TANVEX_JSON_EXPAND_0(TANVEX_JSON_EXPAND_0(TANVEX_JSON_EXPAND_0(__VA_ARGS__)))
#define TANVEX_JSON_EXPAND_0(...) __VA_ARGS__
