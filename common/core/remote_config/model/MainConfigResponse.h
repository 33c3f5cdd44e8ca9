#pragma once

#include "common/core/remote_config/cohorts/Cohorts.h"
#include "common/core/utils/json/Json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tanvex::common::remote_config {

using StringMap = json::OrderedMap<QString>;
using LocalizedMap = json::OrderedMap<StringMap>;

// The main remote configuration, the item of a chosen cohort. Every field is optional.
struct MainConfigResponse {
    struct InAppUpdateResponse {
        QString type;
        QString link;
        std::optional<QString> appCastLink;
        QString version;
        bool operator==(const InAppUpdateResponse&) const = default;
    };

    struct ZendeskResponse {
        std::optional<QString> domain;
        std::optional<QString> appId;
        std::optional<QString> clientId;
        bool operator==(const ZendeskResponse&) const = default;
    };

    struct BannerResponse {
        std::optional<QString> type;
        std::optional<QString> action;
        std::optional<QString> condition;
        std::optional<QString> metric;
        std::optional<QString> actionMetric;
        std::optional<QString> actionGroup;
        std::optional<json::JsonValue> data;
        std::optional<qint32> priority;
        bool operator==(const BannerResponse&) const = default;
    };

    // The payload of an info banner, read from a banner's data.
    struct InfoBannerResponse {
        std::optional<StringMap> text;
        std::optional<StringMap> button;
        QString color = QStringLiteral("#FFFFDD00");
        bool useBorders = true;
        bool operator==(const InfoBannerResponse&) const = default;
    };

    // The style of a menu entry: five named styles, or colours given by hand.
    struct OptionStyleResponse {
        struct Primary {
            bool operator==(const Primary&) const = default;
        };
        struct Primary2 {
            bool operator==(const Primary2&) const = default;
        };
        struct MenuStandard {
            bool operator==(const MenuStandard&) const = default;
        };
        struct OutlinedAccent {
            bool operator==(const OutlinedAccent&) const = default;
        };
        struct Black {
            bool operator==(const Black&) const = default;
        };
        struct Manual {
            std::optional<QString> shadow;
            std::optional<QString> bg;
            std::optional<QString> tint;
            bool operator==(const Manual&) const = default;
        };
        using Value = std::variant<Primary, Primary2, MenuStandard, OutlinedAccent, Black, Manual>;

        static constexpr const char* PRIMARY = "primary";
        static constexpr const char* PRIMARY2 = "primary_2";
        static constexpr const char* MENU_STANDARD = "menu_standard";
        static constexpr const char* OUTLINED_ACCENT = "outlined_accent";
        static constexpr const char* BLACK = "black";

        Value value = Manual{};
        bool operator==(const OptionStyleResponse&) const = default;
    };

    struct MenuExtraOptionResponse {
        std::optional<StringMap> text;
        std::optional<OptionStyleResponse> style;
        std::optional<QString> condition;
        std::optional<QString> action;
        std::optional<QString> metric;
        bool operator==(const MenuExtraOptionResponse&) const = default;
    };

    std::optional<InAppUpdateResponse> inAppUpdate;
    bool isAutoRegLogic = false;
    bool isPromoCodeEnabled = false;
    std::optional<StringMap> links;
    std::optional<ZendeskResponse> zendesk;
    std::optional<QStringList> domains;
    std::optional<QStringList> domainsMtls;
    std::optional<QStringList> trackingDomains;
    std::optional<QList<MenuExtraOptionResponse>> menuExtraOptions;
    std::optional<LocalizedMap> overrideStrings;
    std::optional<LocalizedMap> overrideImages;
    std::optional<StringMap> metricParams;
    std::optional<QList<BannerResponse>> banners;

    bool operator==(const MainConfigResponse&) const = default;

    // The image addresses the configuration names: override images, then image banners' data.
    [[nodiscard]] QStringList remoteImages() const;
};

using MainCohort = ABCohort<MainConfigResponse>;

// A cohort with the same id and weight and the transformed item.
template <class Item, class F>
[[nodiscard]] auto mapCohort(const ABCohort<Item>& cohort, F transform)
    -> ABCohort<std::invoke_result_t<F, const Item&>>
{
    return {cohort.id, cohort.weight, transform(cohort.item)};
}

TANVEX_JSON_RECORD(MainConfigResponse::InAppUpdateResponse, TANVEX_JSON_REQUIRED(type, "type"),
                   TANVEX_JSON_REQUIRED(link, "link"), TANVEX_JSON_FIELD(appCastLink, "app_cast_link"),
                   TANVEX_JSON_REQUIRED(version, "app_version"))
TANVEX_JSON_RECORD(MainConfigResponse::ZendeskResponse, TANVEX_JSON_FIELD(domain, "domain"),
                   TANVEX_JSON_FIELD(appId, "app_id"), TANVEX_JSON_FIELD(clientId, "client_id"))
TANVEX_JSON_RECORD(MainConfigResponse::BannerResponse, TANVEX_JSON_FIELD(type, "type"),
                   TANVEX_JSON_FIELD(action, "action"), TANVEX_JSON_FIELD(condition, "condition"),
                   TANVEX_JSON_FIELD(metric, "metric"), TANVEX_JSON_FIELD(actionMetric, "action_metric"),
                   TANVEX_JSON_FIELD(actionGroup, "action_group"), TANVEX_JSON_FIELD(data, "data"),
                   TANVEX_JSON_FIELD(priority, "priority"))
TANVEX_JSON_RECORD(MainConfigResponse::InfoBannerResponse, TANVEX_JSON_FIELD(text, "text"),
                   TANVEX_JSON_FIELD(button, "button"), TANVEX_JSON_FIELD(color, "accent"),
                   TANVEX_JSON_FIELD(useBorders, "user_borders"))
TANVEX_JSON_RECORD(MainConfigResponse::OptionStyleResponse::Manual, TANVEX_JSON_FIELD(shadow, "shadow"),
                   TANVEX_JSON_FIELD(bg, "bg"), TANVEX_JSON_FIELD(tint, "tint"))
TANVEX_JSON_RECORD(MainConfigResponse::MenuExtraOptionResponse, TANVEX_JSON_FIELD(text, "text"),
                   TANVEX_JSON_FIELD(style, "style"), TANVEX_JSON_FIELD(condition, "condition"),
                   TANVEX_JSON_FIELD(action, "action"), TANVEX_JSON_FIELD(metric, "metric"))
TANVEX_JSON_RECORD(MainConfigResponse, TANVEX_JSON_FIELD(inAppUpdate, "in_app_update"),
                   TANVEX_JSON_FIELD(isAutoRegLogic, "is_auto_registration"),
                   TANVEX_JSON_FIELD(isPromoCodeEnabled, "is_promo_code_enabled"), TANVEX_JSON_FIELD(links, "links"),
                   TANVEX_JSON_FIELD(zendesk, "zendesk"), TANVEX_JSON_FIELD(domains, "api_domains"),
                   TANVEX_JSON_FIELD(domainsMtls, "api_domains_mtls"),
                   TANVEX_JSON_FIELD(trackingDomains, "tracking_domains"),
                   TANVEX_JSON_FIELD(menuExtraOptions, "menu_extra_options"),
                   TANVEX_JSON_FIELD(overrideStrings, "override_strings"),
                   TANVEX_JSON_FIELD(overrideImages, "override_images"),
                   TANVEX_JSON_FIELD(metricParams, "metric_params"), TANVEX_JSON_FIELD(banners, "banners"))

} // namespace tanvex::common::remote_config

namespace tanvex::common::json {

// The option style: a named style is a JSON string, a manual one an object; anything else reads
// as a manual style without colours.
template <>
struct JsonCodec<remote_config::MainConfigResponse::OptionStyleResponse> {
    static JsonValue encode(const remote_config::MainConfigResponse::OptionStyleResponse& value);
    static remote_config::MainConfigResponse::OptionStyleResponse decode(const JsonValue& value);
};

// A cohort as {"id","weight","item"}, every member required.
template <class Item>
struct JsonCodec<remote_config::ABCohort<Item>> {
    static JsonValue encode(const remote_config::ABCohort<Item>& cohort)
    {
        JsonObject out;
        out.insert(QStringLiteral("id"), JsonCodec<QString>::encode(cohort.id));
        out.insert(QStringLiteral("weight"), JsonCodec<float>::encode(cohort.weight));
        out.insert(QStringLiteral("item"), JsonCodec<Item>::encode(cohort.item));
        return JsonValue::fromObject(std::move(out));
    }
    static remote_config::ABCohort<Item> decode(const JsonValue& value)
    {
        if (!value.isObject()) {
            throw JsonDecodeError(QStringLiteral("Expected an object for type 'ABCohort'"));
        }
        remote_config::ABCohort<Item> cohort;
        cohort.id = member<QString>(value, "id");
        cohort.weight = member<float>(value, "weight");
        cohort.item = member<Item>(value, "item");
        return cohort;
    }

private:
    template <class T>
    static T member(const JsonValue& object, const char* key)
    {
        const QString name = QString::fromLatin1(key);
        const JsonValue* found = object.find(name);
        if (found == nullptr) {
            detail::failMissing(key, "ABCohort");
        }
        try {
            return JsonCodec<T>::decode(*found);
        } catch (JsonDecodeError& e) {
            e.prependKey(name);
            throw;
        }
    }
};

} // namespace tanvex::common::json
