#include "common/core/remote_config/model/DomainModels.h"

#ifndef TANVEX_SUPPORT_APP_ID
#define TANVEX_SUPPORT_APP_ID "7d3e90a1c56f28b4e0d7a93c15f6b28e4a0c7d91e53f6a2b"
#endif
#ifndef TANVEX_SUPPORT_CLIENT_ID
#define TANVEX_SUPPORT_CLIENT_ID "mobile_sdk_client_4c2e7f10b86d93a5e0f1"
#endif
#ifndef TANVEX_SUPPORT_DOMAIN
#define TANVEX_SUPPORT_DOMAIN "https://tanvex.zendesk.example"
#endif

namespace tanvex::common::remote_config {

BannerType parseBannerType(const QString& key)
{
    return key == u"info" ? BannerType::Info : BannerType::Image;
}

QString InAppUpdateModel::key(InAppUpdateMethod method)
{
    return method == InAppUpdateMethod::Force ? QStringLiteral("force") : QStringLiteral("regular");
}

QString linkTypeId(LinkType type)
{
    switch (type) {
    case LinkType::Email: return QStringLiteral("email_support");
    case LinkType::Telegram: return QStringLiteral("telegram");
    case LinkType::OfficialWebSite: return QStringLiteral("web_login");
    case LinkType::Twitter: return QStringLiteral("twitter");
    }
    return {};
}

std::optional<LinkType> linkTypeForId(const QString& id)
{
    for (const LinkType type : kAllLinkTypes) {
        if (linkTypeId(type) == id) {
            return type;
        }
    }
    return std::nullopt;
}

std::optional<QString> AppLinks::value(LinkType type) const
{
    for (const auto& [key, link] : entries) {
        if (key == type) {
            return link;
        }
    }
    return std::nullopt;
}

SupportModel SupportModel::Default()
{
    return {QStringLiteral(TANVEX_SUPPORT_APP_ID), QStringLiteral(TANVEX_SUPPORT_CLIENT_ID),
            QStringLiteral(TANVEX_SUPPORT_DOMAIN)};
}

InAppUpdateModel asModel(const MainConfigResponse::InAppUpdateResponse& response)
{
    using Method = InAppUpdateModel::InAppUpdateMethod;
    const Method type = response.type == InAppUpdateModel::key(Method::Force) ? Method::Force : Method::Regular;
    return {type, response.link, response.version};
}

std::optional<SupportModel> asModel(const std::optional<MainConfigResponse::ZendeskResponse>& response)
{
    if (!response) {
        return std::nullopt;
    }
    return SupportModel{response->appId.value_or(QString()), response->clientId.value_or(QString()),
                        response->domain.value_or(QString())};
}

BannerModel asModel(const MainConfigResponse::BannerResponse& response, const ConditionParser& parser)
{
    BannerModel model;
    model.type = parseBannerType(response.type.value_or(QString()));
    model.condition = parser.parseCondition(response.condition.value_or(QString()));
    model.action = response.action.value_or(QString());
    if (response.data) {
        model.data = json::writeString(*response.data);
    }
    model.priority = response.priority.value_or(0);
    model.metricName = response.metric;
    model.metricActionGroup = response.actionGroup;
    model.actionMetric = response.actionMetric;
    return model;
}

MenuExtraOptionModel asModel(const MainConfigResponse::MenuExtraOptionResponse& response, const ConditionParser& parser)
{
    MenuExtraOptionModel model;
    model.text = response.text.value_or(StringMap());
    model.style = response.style ? asModel(*response.style) : OptionStyleModel::Default();
    model.condition = parser.parseCondition(response.condition.value_or(QString()));
    model.metric = response.metric;
    model.action = response.action.value_or(QString());
    return model;
}

OptionStyleModel asModel(const MainConfigResponse::OptionStyleResponse& response)
{
    using R = MainConfigResponse::OptionStyleResponse;
    using M = OptionStyleModel;
    return std::visit(
        [](const auto& member) -> OptionStyleModel {
            using T = std::decay_t<decltype(member)>;
            if constexpr (std::is_same_v<T, R::Primary>) {
                return {M::Primary{}};
            } else if constexpr (std::is_same_v<T, R::Primary2>) {
                return {M::Primary2{}};
            } else if constexpr (std::is_same_v<T, R::MenuStandard>) {
                return {M::MenuStandard{}};
            } else if constexpr (std::is_same_v<T, R::OutlinedAccent>) {
                return {M::OutlinedAccent{}};
            } else if constexpr (std::is_same_v<T, R::Black>) {
                return {M::Black{}};
            } else {
                return {M::Manual{member.shadow, member.bg, member.tint}};
            }
        },
        response.value);
}

} // namespace tanvex::common::remote_config
