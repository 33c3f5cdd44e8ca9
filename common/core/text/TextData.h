#pragma once

// A text carried through the system without resolving it: a key of a resolver's text bundle, a
// literal, a key with arguments, or a concatenation. Texts are resolved only where they are
// shown (the strings manager of the presentation layer).

#include "common/core/utils/json/Json.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

namespace tanvex::common::text {

class TextData;

// The resolver id of the shared library's own texts.
inline const QString kCommonResolverId = QStringLiteral("common");

// Kinds, in the order of the family's kind table.
struct TextCompounded {
    std::vector<TextData> fragments;
    bool operator==(const TextCompounded&) const;
};
struct TextResource {
    QString resId;
    QString resolverId;
    bool operator==(const TextResource&) const = default;
};
struct TextResourceWithStringArgs {
    QString resId;
    QString resolverId;
    QStringList args;
    bool operator==(const TextResourceWithStringArgs&) const = default;
};
struct TextResourceWithTextDataArgs {
    QString resId;
    QString resolverId;
    std::vector<TextData> args;
    bool operator==(const TextResourceWithTextDataArgs&) const;
};
struct TextString {
    QString text;
    bool operator==(const TextString&) const = default;
};

class TextData {
public:
    using Kind = std::variant<TextCompounded, TextResource, TextResourceWithStringArgs, TextResourceWithTextDataArgs,
                              TextString>;

    TextData() : m_kind(TextString{}) {}
    TextData(TextCompounded v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)
    TextData(TextResource v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)
    TextData(TextResourceWithStringArgs v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)
    TextData(TextResourceWithTextDataArgs v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)
    TextData(TextString v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)

    // TextString with the empty text.
    static const TextData Empty;

    [[nodiscard]] const Kind& kind() const { return m_kind; }
    template <class K>
    [[nodiscard]] const K* as() const
    {
        return std::get_if<K>(&m_kind);
    }

    bool operator==(const TextData& o) const { return m_kind == o.m_kind; }

private:
    Kind m_kind;
};

// Debug text forms: a resource's key; a literal's text; a key immediately followed by its
// arguments joined with ", "; fragments joined with nothing.
[[nodiscard]] QString toString(const TextData& text);

// Field-by-field hash with the multiplier 31.
[[nodiscard]] size_t qHash(const TextData& text, size_t seed = 0);

// Builders; all use the resolver id "common".
[[nodiscard]] TextData textString(const QString& text);
[[nodiscard]] TextData textResource(const QString& key);
// No arguments: a plain TextResource.
[[nodiscard]] TextData textResource(const QString& key, const QStringList& args);
[[nodiscard]] TextData textResource(const QString& key, const std::vector<TextData>& args);
// The value itself, or a resource with the empty key.
[[nodiscard]] TextData orEmpty(const std::optional<TextData>& text);
// A TextCompounded of the two operands (a compounded operand stays one nested fragment).
[[nodiscard]] TextData operator+(const TextData& left, const TextData& right);
[[nodiscard]] TextData operator+(const TextData& left, const QString& right);

// Serial form: a closed family whose members carry their serial name under "type"; every key is
// required when reading.
inline constexpr const char* kTextDataSerialName =
    "com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData";

TANVEX_JSON_RECORD(TextCompounded, TANVEX_JSON_REQUIRED(fragments, "fragments"))
TANVEX_JSON_RECORD(TextResource, TANVEX_JSON_REQUIRED(resId, "resId"), TANVEX_JSON_REQUIRED(resolverId, "resolverId"))
TANVEX_JSON_RECORD(TextResourceWithStringArgs, TANVEX_JSON_REQUIRED(resId, "resId"),
                   TANVEX_JSON_REQUIRED(resolverId, "resolverId"), TANVEX_JSON_REQUIRED(args, "args"))
TANVEX_JSON_RECORD(TextResourceWithTextDataArgs, TANVEX_JSON_REQUIRED(resId, "resId"),
                   TANVEX_JSON_REQUIRED(resolverId, "resolverId"), TANVEX_JSON_REQUIRED(args, "args"))
TANVEX_JSON_RECORD(TextString, TANVEX_JSON_REQUIRED(text, "text"))
TANVEX_JSON_FAMILY(
    TextData::Kind,
    (TextCompounded, "com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextCompounded"),
    (TextResource, "com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextResource"),
    (TextResourceWithStringArgs,
     "com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextResourceWithStringArgs"),
    (TextResourceWithTextDataArgs,
     "com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextResourceWithTextDataArgs"),
    (TextString, "com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString"))

} // namespace tanvex::common::text

template <>
struct tanvex::common::json::JsonCodec<tanvex::common::text::TextData> {
    static JsonValue encode(const tanvex::common::text::TextData& value)
    {
        return JsonCodec<tanvex::common::text::TextData::Kind>::encode(value.kind());
    }
    static tanvex::common::text::TextData decode(const JsonValue& value)
    {
        return std::visit(
            [](auto&& kind) { return tanvex::common::text::TextData(std::forward<decltype(kind)>(kind)); },
            JsonCodec<tanvex::common::text::TextData::Kind>::decode(value));
    }
};

template <>
struct std::hash<tanvex::common::text::TextData> {
    size_t operator()(const tanvex::common::text::TextData& t) const noexcept { return tanvex::common::text::qHash(t); }
};
