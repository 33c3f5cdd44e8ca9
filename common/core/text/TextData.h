#pragma once

// A text carried through the system without resolving it: a key of a resolver's text bundle, a
// literal, a key with arguments, or a concatenation. Texts are resolved only where they are
// shown (the strings manager of the presentation layer).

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
    using Kind = std::variant<TextCompounded, TextResource, TextResourceWithStringArgs, TextResourceWithTextDataArgs, TextString>;

    TextData() : m_kind(TextString{}) {}
    TextData(TextCompounded v) : m_kind(std::move(v)) {}              // NOLINT(google-explicit-constructor)
    TextData(TextResource v) : m_kind(std::move(v)) {}                // NOLINT(google-explicit-constructor)
    TextData(TextResourceWithStringArgs v) : m_kind(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    TextData(TextResourceWithTextDataArgs v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)
    TextData(TextString v) : m_kind(std::move(v)) {}                  // NOLINT(google-explicit-constructor)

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

} // namespace tanvex::common::text

template <>
struct std::hash<tanvex::common::text::TextData> {
    size_t operator()(const tanvex::common::text::TextData& t) const noexcept { return tanvex::common::text::qHash(t); }
};
