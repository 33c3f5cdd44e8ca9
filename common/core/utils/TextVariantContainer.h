#pragma once

#include "common/core/utils/json/Json.h"

#include <QString>

#include <optional>

namespace tanvex::common::utils {

// A text per locale code, as the remote configuration carries it ({"en": ..., "cn": ...}).
class TextVariantContainer : public json::OrderedMap<QString> {
public:
    using json::OrderedMap<QString>::OrderedMap;
    TextVariantContainer() = default;
    explicit TextVariantContainer(json::OrderedMap<QString> map) : json::OrderedMap<QString>(std::move(map)) {}

    // A container with `text` as its single entry under "en".
    [[nodiscard]] static TextVariantContainer singleValueStringContainer(const QString& text);

    // The entry under `locale`, else the one under "en"; none when it has neither.
    [[nodiscard]] std::optional<QString> text(const QString& locale) const;
    [[nodiscard]] std::optional<QString> cn() const { return entry(u"cn"); }
    [[nodiscard]] std::optional<QString> en() const { return entry(u"en"); }

private:
    [[nodiscard]] std::optional<QString> entry(QStringView key) const;
};

} // namespace tanvex::common::utils

template <>
struct tanvex::common::json::JsonCodec<tanvex::common::utils::TextVariantContainer> {
    static JsonValue encode(const tanvex::common::utils::TextVariantContainer& v)
    {
        return JsonCodec<OrderedMap<QString>>::encode(v);
    }
    static tanvex::common::utils::TextVariantContainer decode(const JsonValue& v)
    {
        return tanvex::common::utils::TextVariantContainer(JsonCodec<OrderedMap<QString>>::decode(v));
    }
};
