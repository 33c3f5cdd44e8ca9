#include "common/core/remote_config/model/MainConfigResponse.h"

namespace tanvex::common::remote_config {

QStringList MainConfigResponse::remoteImages() const
{
    QStringList out;
    if (overrideImages) {
        for (const auto& image : *overrideImages) {
            for (const auto& locale : image.value) {
                out.append(locale.value);
            }
        }
    }
    if (!banners) {
        return out;
    }
    for (const BannerResponse& banner : *banners) {
        if (banner.type && *banner.type == u"info") {
            continue;
        }
        if (!banner.data) {
            continue;
        }
        if (banner.data->isObject()) {
            for (const auto& entry : banner.data->object()) {
                if (entry.value.isPrimitive() || entry.value.isNull()) {
                    out.append(entry.value.content());
                }
            }
        } else if (banner.data->isPrimitive() || banner.data->isNull()) {
            out.append(banner.data->content());
        }
    }
    return out;
}

} // namespace tanvex::common::remote_config

namespace tanvex::common::json {

using Style = remote_config::MainConfigResponse::OptionStyleResponse;

JsonValue JsonCodec<Style>::encode(const Style& style)
{
    return std::visit(
        [](const auto& member) -> JsonValue {
            using M = std::decay_t<decltype(member)>;
            if constexpr (std::is_same_v<M, Style::Primary>) {
                return JsonValue::string(QString::fromLatin1(Style::PRIMARY));
            } else if constexpr (std::is_same_v<M, Style::Primary2>) {
                return JsonValue::string(QString::fromLatin1(Style::PRIMARY2));
            } else if constexpr (std::is_same_v<M, Style::MenuStandard>) {
                return JsonValue::string(QString::fromLatin1(Style::MENU_STANDARD));
            } else if constexpr (std::is_same_v<M, Style::OutlinedAccent>) {
                return JsonValue::string(QString::fromLatin1(Style::OUTLINED_ACCENT));
            } else if constexpr (std::is_same_v<M, Style::Black>) {
                return JsonValue::string(QString::fromLatin1(Style::BLACK));
            } else {
                return JsonCodec<Style::Manual>::encode(member);
            }
        },
        style.value);
}

Style JsonCodec<Style>::decode(const JsonValue& value)
{
    if (value.isObject()) {
        return {JsonCodec<Style::Manual>::decode(value)};
    }
    if (value.isPrimitive()) {
        const QString& text = value.content();
        if (text == QLatin1StringView(Style::PRIMARY)) {
            return {Style::Primary{}};
        }
        if (text == QLatin1StringView(Style::PRIMARY2)) {
            return {Style::Primary2{}};
        }
        if (text == QLatin1StringView(Style::MENU_STANDARD)) {
            return {Style::MenuStandard{}};
        }
        if (text == QLatin1StringView(Style::OUTLINED_ACCENT)) {
            return {Style::OutlinedAccent{}};
        }
        if (text == QLatin1StringView(Style::BLACK)) {
            return {Style::Black{}};
        }
    }
    return {Style::Manual{}};
}

} // namespace tanvex::common::json
