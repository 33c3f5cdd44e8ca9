#pragma once

#include "common/core/remote_config/condition/ConditionParser.h"
#include "common/core/remote_config/model/MainConfigResponse.h"
#include "common/core/utils/json/Json.h"

#include <QString>

#include <optional>
#include <variant>

namespace tanvex::common::remote_config {

enum class BannerType { Info, Image };
// "info" gives Info; every other text gives Image.
[[nodiscard]] BannerType parseBannerType(const QString& key);

struct BannerModel {
    BannerType type = BannerType::Image;
    ConditionPredicatePtr condition;
    QString action;
    std::optional<QString> data; // JSON text
    qint32 priority = 0;
    std::optional<QString> metricName;
    std::optional<QString> metricActionGroup;
    std::optional<QString> actionMetric;
    // Conditions compare by identity.
    bool operator==(const BannerModel&) const = default;
};

// The body of the configuration request.
struct ConfigRequest {
    QString bundleId;
    QString deviceLocale;
    QString deviceCountry;
    json::JsonObject ipData;
    bool operator==(const ConfigRequest&) const = default;
};
TANVEX_JSON_RECORD(ConfigRequest, TANVEX_JSON_REQUIRED(bundleId, "bundle_id"),
                   TANVEX_JSON_REQUIRED(deviceLocale, "device_locale"),
                   TANVEX_JSON_REQUIRED(deviceCountry, "device_country"), TANVEX_JSON_REQUIRED(ipData, "ip_data"))

struct InAppUpdateModel {
    enum class InAppUpdateMethod { Regular, Force };
    [[nodiscard]] static QString key(InAppUpdateMethod method);

    InAppUpdateMethod type = InAppUpdateMethod::Regular;
    QString link;
    QString version;
    bool operator==(const InAppUpdateModel&) const = default;
};
TANVEX_JSON_ENUM(InAppUpdateModel::InAppUpdateMethod, {InAppUpdateModel::InAppUpdateMethod::Regular, "Regular"},
                 {InAppUpdateModel::InAppUpdateMethod::Force, "Force"})

// The configurable outside links; `linkTypeId` is the key in the configuration's "links".
enum class LinkType { Email, Telegram, OfficialWebSite, Twitter };
[[nodiscard]] QString linkTypeId(LinkType type);
[[nodiscard]] std::optional<LinkType> linkTypeForId(const QString& id);
inline constexpr LinkType kAllLinkTypes[] = {LinkType::Email, LinkType::Telegram, LinkType::OfficialWebSite,
                                             LinkType::Twitter};

// The configuration's links that have a link type, in configuration order.
struct AppLinks {
    QList<std::pair<LinkType, QString>> entries;
    [[nodiscard]] std::optional<QString> value(LinkType type) const;
    bool operator==(const AppLinks&) const = default;
};

struct OptionStyleModel {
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

    Value value = Manual{};
    // Manual without colours.
    [[nodiscard]] static OptionStyleModel Default() { return {}; }
    bool operator==(const OptionStyleModel&) const = default;
};

struct MenuExtraOptionModel {
    StringMap text;
    OptionStyleModel style;
    ConditionPredicatePtr condition;
    std::optional<QString> metric;
    QString action;
    bool operator==(const MenuExtraOptionModel&) const = default;
};

// The hosted support desk's settings.
struct SupportModel {
    QString appId;
    QString clientId;
    QString domain;
    // The build's desk settings.
    [[nodiscard]] static SupportModel Default();
    bool operator==(const SupportModel&) const = default;
};

[[nodiscard]] InAppUpdateModel asModel(const MainConfigResponse::InAppUpdateResponse& response);
[[nodiscard]] std::optional<SupportModel> asModel(const std::optional<MainConfigResponse::ZendeskResponse>& response);
[[nodiscard]] BannerModel asModel(const MainConfigResponse::BannerResponse& response, const ConditionParser& parser);
[[nodiscard]] MenuExtraOptionModel asModel(const MainConfigResponse::MenuExtraOptionResponse& response,
                                           const ConditionParser& parser);
[[nodiscard]] OptionStyleModel asModel(const MainConfigResponse::OptionStyleResponse& response);

} // namespace tanvex::common::remote_config
