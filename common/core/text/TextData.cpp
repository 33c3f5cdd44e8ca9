#include "common/core/text/TextData.h"

namespace tanvex::common::text {

const TextData TextData::Empty = TextString{};

bool TextCompounded::operator==(const TextCompounded& o) const
{
    return fragments == o.fragments;
}

bool TextResourceWithTextDataArgs::operator==(const TextResourceWithTextDataArgs& o) const
{
    return resId == o.resId && resolverId == o.resolverId && args == o.args;
}

namespace {

template <class Range, class F>
QString joined(const Range& items, const QString& separator, F&& form)
{
    QString out;
    bool first = true;
    for (const auto& item : items) {
        if (!first) {
            out += separator;
        }
        first = false;
        out += form(item);
    }
    return out;
}

size_t combine(size_t result, size_t next)
{
    return result * 31 + next;
}

template <class Range>
size_t hashList(const Range& items)
{
    size_t h = 1;
    for (const auto& item : items) {
        h = combine(h, qHash(item));
    }
    return h;
}

} // namespace

QString toString(const TextData& text)
{
    const auto str = [](const QString& s) { return s; };
    const auto form = [](const TextData& t) { return toString(t); };
    return std::visit(
        [&](const auto& k) -> QString {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, TextResource>) {
                return k.resId;
            } else if constexpr (std::is_same_v<K, TextString>) {
                return k.text;
            } else if constexpr (std::is_same_v<K, TextResourceWithStringArgs>) {
                return k.resId + joined(k.args, QStringLiteral(", "), str);
            } else if constexpr (std::is_same_v<K, TextResourceWithTextDataArgs>) {
                return k.resId + joined(k.args, QStringLiteral(", "), form);
            } else {
                return joined(k.fragments, QString(), form);
            }
        },
        text.kind());
}

size_t qHash(const TextData& text, size_t seed)
{
    const size_t h = std::visit(
        [](const auto& k) -> size_t {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, TextResource>) {
                return combine(qHash(k.resId), qHash(k.resolverId));
            } else if constexpr (std::is_same_v<K, TextString>) {
                return qHash(k.text);
            } else if constexpr (std::is_same_v<K, TextResourceWithStringArgs>) {
                return combine(combine(qHash(k.resId), qHash(k.resolverId)), hashList(k.args));
            } else if constexpr (std::is_same_v<K, TextResourceWithTextDataArgs>) {
                return combine(combine(qHash(k.resId), qHash(k.resolverId)), hashList(k.args));
            } else {
                return hashList(k.fragments);
            }
        },
        text.kind());
    return h ^ seed;
}

TextData textString(const QString& text)
{
    return TextString{text};
}

TextData textResource(const QString& key)
{
    return TextResource{key, kCommonResolverId};
}

TextData textResource(const QString& key, const QStringList& args)
{
    if (args.isEmpty()) {
        return textResource(key);
    }
    return TextResourceWithStringArgs{key, kCommonResolverId, args};
}

TextData textResource(const QString& key, const std::vector<TextData>& args)
{
    if (args.empty()) {
        return textResource(key);
    }
    return TextResourceWithTextDataArgs{key, kCommonResolverId, args};
}

TextData orEmpty(const std::optional<TextData>& text)
{
    return text ? *text : TextData(TextResource{QString(), kCommonResolverId});
}

TextData operator+(const TextData& left, const TextData& right)
{
    return TextCompounded{{left, right}};
}

TextData operator+(const TextData& left, const QString& right)
{
    return left + textString(right);
}

} // namespace tanvex::common::text
