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

#include "common/core/utils/json/JsonCodec.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

namespace tanvex::common::json {

namespace detail {

template <class T>
struct Tag {};

// The macros define these next to the declared type, where argument-dependent lookup finds them;
// the deleted declarations only give the names a home here.
void tanvexJsonRecord() = delete;
void tanvexJsonEnum() = delete;
void tanvexJsonFamily() = delete;

template <class T>
concept RecordType = requires { tanvexJsonRecord(Tag<T>{}); };
template <class T>
concept EnumType = std::is_enum_v<T> && requires { tanvexJsonEnum(Tag<T>{}); };
template <class T>
concept FamilyType = requires { tanvexJsonFamily(Tag<T>{}); };

// --- records ---

template <class Owner, class M, std::size_t N>
struct Field {
    M Owner::* member;
    std::string_view key;
    bool required;
    std::array<std::string_view, N> alternatives;
};

template <class... Fields>
struct RecordInfo {
    std::string_view name;
    std::tuple<Fields...> fields;
};

template <class T, class... Fields>
constexpr RecordInfo<Fields...> record(std::string_view name, Fields... fields)
{
    return {name, {fields...}};
}

template <class Owner, class M, class... Alternatives>
constexpr auto field(M Owner::* member, std::string_view key, bool required, Alternatives... alternatives)
{
    return Field<Owner, M, sizeof...(Alternatives)>{member, key, required, {std::string_view(alternatives)...}};
}

template <class T>
inline constexpr auto recordInfo = tanvexJsonRecord(Tag<T>{});

template <class T>
constexpr bool hasKey(std::string_view key)
{
    return std::apply([&](const auto&... f) { return ((f.key == key) || ...); }, recordInfo<T>.fields);
}

// Index of the member `key`, trying the position `hint` first (records usually arrive in
// declaration order); moves `hint` past the member found. -1 when absent.
[[nodiscard]] qsizetype findMember(const JsonObject& object, std::string_view key, qsizetype& hint);
[[noreturn]] void failMissing(std::string_view key, std::string_view typeName);
[[nodiscard]] QString latin1(std::string_view text);

template <class T, class Owner, class M, std::size_t N>
void encodeField(JsonObject& out, const T& value, const Field<Owner, M, N>& f)
{
    const M& member = value.*(f.member);
    if constexpr (isOptional<M>) {
        if (!member) {
            return;
        }
    }
    out.insert(latin1(f.key), JsonCodec<M>::encode(member));
}

template <class T, class Owner, class M, std::size_t N>
void decodeField(const JsonObject& object, qsizetype& hint, T& out, const Field<Owner, M, N>& f)
{
    qsizetype at = findMember(object, f.key, hint);
    for (const std::string_view alternative : f.alternatives) {
        if (at >= 0) {
            break;
        }
        at = findMember(object, alternative, hint);
    }
    if (at < 0) {
        if (f.required) {
            failMissing(f.key, recordInfo<T>.name);
        }
        return;
    }
    const JsonObject::Entry& entry = object.at(at);
    try {
        out.*(f.member) = JsonCodec<M>::decode(entry.value);
    } catch (JsonDecodeError& e) {
        e.prependKey(entry.key);
        throw;
    }
}

template <RecordType T>
void encodeFields(JsonObject& out, const T& value)
{
    std::apply([&](const auto&... f) { (encodeField(out, value, f), ...); }, recordInfo<T>.fields);
}

template <RecordType T>
void decodeFields(const JsonObject& object, T& out)
{
    qsizetype hint = 0;
    std::apply([&](const auto&... f) { (decodeField(object, hint, out, f), ...); }, recordInfo<T>.fields);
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
        T out{};
        detail::decodeFields(object, out);
        return out;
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
        const JsonValue* type = object.find(u"type");
        if (!type) {
            detail::failDecode(
                QStringLiteral("Class discriminator 'type' is missing for family '%1'").arg(detail::latin1(info.name)));
        }
        QString serialName;
        try {
            serialName = detail::primitiveContent(*type);
        } catch (JsonDecodeError& e) {
            e.prependKey(u"type");
            throw;
        }
        std::optional<F> out;
        std::apply([&](const auto&... kind) { (decodeKind(kind, serialName, object, out) || ...); }, info.kinds);
        if (!out) {
            detail::failDecode(
                QStringLiteral("'%1' is not a type of family '%2'").arg(serialName, detail::latin1(info.name)));
        }
        return std::move(*out);
    }

private:
    template <class A>
    static bool decodeKind(detail::FamilyKind<A> kind, const QString& serialName, const JsonObject& object,
                           std::optional<F>& out)
    {
        if (serialName != QLatin1StringView(kind.serialName.data(), qsizetype(kind.serialName.size()))) {
            return false;
        }
        A member{};
        if constexpr (detail::RecordType<A>) {
            detail::decodeFields(object, member);
        }
        out.emplace(std::in_place_type<A>, std::move(member));
        return true;
    }
};

} // namespace tanvex::common::json

// --- the declaration macros ---

// TANVEX_JSON_RECORD(Type, fields...): Type's fields, each one of the three macros below.
#define TANVEX_JSON_RECORD(Type, ...)                                                                    \
    constexpr auto tanvexJsonRecord(::tanvex::common::json::detail::Tag<Type>)                           \
    {                                                                                                    \
        using TanvexJsonSelf = Type;                                                                     \
        return ::tanvex::common::json::detail::record<TanvexJsonSelf>(#Type __VA_OPT__(, ) __VA_ARGS__); \
    }

// A field written always and read when present; absent, it keeps its default.
#define TANVEX_JSON_FIELD(member, key) ::tanvex::common::json::detail::field(&TanvexJsonSelf::member, key, false)
// A field that must be present when reading.
#define TANVEX_JSON_REQUIRED(member, key) ::tanvex::common::json::detail::field(&TanvexJsonSelf::member, key, true)
// TANVEX_JSON_FIELD / TANVEX_JSON_REQUIRED that also read the member under alternative keys.
#define TANVEX_JSON_FIELD_ALT(member, key, ...) \
    ::tanvex::common::json::detail::field(&TanvexJsonSelf::member, key, false, __VA_ARGS__)
#define TANVEX_JSON_REQUIRED_ALT(member, key, ...) \
    ::tanvex::common::json::detail::field(&TanvexJsonSelf::member, key, true, __VA_ARGS__)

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

// TANVEX_JSON_FAMILY(Variant, (Member, "serial name"), ...): Variant is a std::variant whose every
// alternative is listed once with its serial name.
#define TANVEX_JSON_FAMILY(Type, ...)                                                               \
    constexpr auto tanvexJsonFamily(::tanvex::common::json::detail::Tag<Type>)                      \
    {                                                                                               \
        return ::tanvex::common::json::detail::family<Type>(#Type, TANVEX_JSON_KINDS(__VA_ARGS__)); \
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
