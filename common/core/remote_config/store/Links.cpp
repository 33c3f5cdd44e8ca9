#include "common/core/remote_config/store/Links.h"

#ifndef TANVEX_WEB_SIGN_IN_LINK
#define TANVEX_WEB_SIGN_IN_LINK "https://tanvex.example/login"
#endif
#ifndef TANVEX_WEB_SUPPORT_LINK
#define TANVEX_WEB_SUPPORT_LINK "https://tanvex.example/support"
#endif
#ifndef TANVEX_SUPPORT_EMAIL
#define TANVEX_SUPPORT_EMAIL "support@tanvex.example"
#endif

namespace tanvex::common::remote_config {

namespace {

coroutines::Task<QString> linkOr(std::shared_ptr<const ConfigStore> store, QString key, QString fallback)
{
    const std::optional<QString> link = co_await store->appLink(std::move(key));
    co_return link.value_or(std::move(fallback));
}

} // namespace

coroutines::Task<QString> webSignInLink(std::shared_ptr<const ConfigStore> store)
{
    return linkOr(std::move(store), linkTypeId(LinkType::OfficialWebSite), QStringLiteral(TANVEX_WEB_SIGN_IN_LINK));
}

coroutines::Task<QString> webSupportLink(std::shared_ptr<const ConfigStore> store)
{
    return linkOr(std::move(store), QStringLiteral("web_support"), QStringLiteral(TANVEX_WEB_SUPPORT_LINK));
}

coroutines::Task<QString> emailSupportLink(std::shared_ptr<const ConfigStore> store)
{
    return linkOr(std::move(store), linkTypeId(LinkType::Email), QStringLiteral(TANVEX_SUPPORT_EMAIL));
}

const settings::SettingsKey<QString>& LinkKeys::ServiceWebSite()
{
    static const auto key =
        settings::settingsKey<QString>(QStringLiteral("service_web_site"), QStringLiteral(TANVEX_WEB_SIGN_IN_LINK));
    return key;
}

QString serviceWebSite(const settings::ObservableSettings& settings)
{
    const auto& key = LinkKeys::ServiceWebSite();
    const QString stored = settings.getStringOrNull(key.key()).value_or(QString()).trimmed();
    return stored.isEmpty() ? *key.defaultValue() : stored;
}

} // namespace tanvex::common::remote_config
