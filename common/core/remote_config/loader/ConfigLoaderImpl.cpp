#include "common/core/remote_config/loader/ConfigLoaderImpl.h"

#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/remote_config/store/ConfigKeys.h"
#include "common/core/utils/UrlUtils.h"

#include <QDateTime>
#include <QUrl>

namespace tanvex::common::remote_config {

using coroutines::Task;

namespace {

} // namespace

CohortKeys cohortKeysFor(const utils::AppIdentity& identity)
{
    return {identity.apiKey(), overrideKeysFor(identity.platformMetricKey().toLower(), identity.deviceConfigKeys(),
                                               identity.applicationVersion(), identity.versionSuffix())};
}

Result<MainCohort> pickCohort(const JsonObject& document, const CohortKeys& keys,
                              const std::optional<QString>& currentId, const RandomBelow& random)
{
    const Result<QList<ABCohort<JsonObject>>> cohorts = buildCohorts(document, keys);
    if (!cohorts) {
        return std::unexpected(cohorts.error());
    }
    const Result<ABCohort<JsonObject>> chosen = chooseCohort(*cohorts, currentId, random);
    if (!chosen) {
        return std::unexpected(chosen.error());
    }
    Result<MainConfigResponse> item = json::fromJsonValue<MainConfigResponse>(JsonValue::fromObject(chosen->item));
    if (!item) {
        return std::unexpected(item.error());
    }
    return MainCohort{chosen->id, chosen->weight, std::move(*item)};
}

Task<JsonObject> loadConfig(network::HttpClient& client, QString baseUrl, std::optional<ConfigRequest> body,
                            utils::ConfigCoordinates coordinates, QString authorizationKey)
{
    const QString path = QString::fromLatin1(body ? kConfigDataPath : kConfigPath);
    const QUrl url(common::valueOrThrow(utils::appendToUrl(baseUrl, {path})));
    network::HttpRequest request = body ? network::HttpRequest::post(url, network::HttpBody::json(json::toJson(*body)))
                                        : network::HttpRequest::get(url);
    request.setHeader("Content-Type", "application/json");
    if (!coordinates.appName.isEmpty()) {
        request.addQueryParameter(QStringLiteral("appName"), coordinates.appName);
    }
    if (!coordinates.appVersion.isEmpty()) {
        request.addQueryParameter(QStringLiteral("appVersion"), coordinates.appVersion);
    }
    request.addQueryParameter(QStringLiteral("countryCode"), QStringLiteral("CN"));
    request.addQueryParameter(QStringLiteral("timestamp"), QString::number(QDateTime::currentMSecsSinceEpoch()));
    request.setHeader("Authorization", authorizationKey.toUtf8());

    const network::HttpResponse response = co_await client.send(std::move(request));
    if (!response.isSuccess()) {
        throw ErrorException(
            Error(ErrorKind::InvalidArgument, QStringLiteral("Http: %1").arg(response.status), response.status));
    }
    const QByteArray bytes = response.body;
    const JsonValue parsed =
        common::valueOrThrow(co_await coroutines::onBackground([bytes] { return json::parse(bytes); }));
    if (!parsed.isObject()) {
        throw ErrorException(Error(ErrorKind::Json, QStringLiteral("The configuration is not a JSON object")));
    }
    co_return parsed.object();
}

ConfigLoaderImpl::ConfigLoaderImpl(std::shared_ptr<ConfigStore> configStore,
                                   std::shared_ptr<const settings::SettingsStore> settingsStore,
                                   std::shared_ptr<network::IpDataLoader> ipDataLoader,
                                   std::shared_ptr<const utils::AppInfoProvider> appInfo,
                                   std::shared_ptr<network::DomainsManager> domains,
                                   std::shared_ptr<const tracking::UserActionAnalytics> analytics,
                                   std::shared_ptr<const utils::AppIdentity> identity, Options options)
    : m_configStore(std::move(configStore)),
      m_settingsStore(std::move(settingsStore)),
      m_ipDataLoader(std::move(ipDataLoader)),
      m_appInfo(std::move(appInfo)),
      m_domains(std::move(domains)),
      m_identity(std::move(identity)),
      m_options(std::move(options)),
      m_configAnalytics(analytics, tracking::UserActionAnalytics::Group::Config),
      m_passedCNCheckProperty(m_settingsStore->property(ConfigKeys::PassedCNCheck()))
{
}

Task<void> ConfigLoaderImpl::awaitInitialSetup()
{
    const coroutines::StateFlow<bool> gate = m_initialSetupDone;
    co_await gate.waitUntil([](bool done) { return done; });
}

Task<void> ConfigLoaderImpl::execute()
{
    const std::optional<MainCohort> stored = co_await m_settingsStore->get(ConfigKeys::MainConfig());
    m_initialSetupDone.setValue(stored.has_value());
    (void)co_await static_cast<ConfigLoader*>(this)->updateConfigData(std::nullopt);
    m_initialSetupDone.setValue(true);
}

Task<Result<void>> ConfigLoaderImpl::updateConfigData(std::optional<ConfigRequest> request)
{
    return coroutines::runCatchingCancellable(updateConfigDataImpl(std::move(request)));
}

Task<void> ConfigLoaderImpl::updateConfigDataImpl(std::optional<ConfigRequest> request)
{
    co_await fetchDefaultConfigs();
    if (co_await m_configStore->mainCohort()->get()) {
        m_initialSetupDone.setValue(true);
    }
    Result<void> main = co_await updateMainConfigData(std::move(request));
    if (!main) {
        throw ErrorException(std::move(main.error()));
    }
    m_initialSetupDone.setValue(true);
}

Task<Result<void>> ConfigLoaderImpl::updateMainConfigData(std::optional<ConfigRequest> request)
{
    return coroutines::runCatchingCancellable(updateMainConfigDataImpl(std::move(request)));
}

Task<void> ConfigLoaderImpl::updateMainConfigDataImpl(std::optional<ConfigRequest> request)
{
    JsonObject document = co_await loadRemoteMainConfig(std::move(request));
    co_await handleMainConfigJson(std::move(document));
}

Task<void> ConfigLoaderImpl::fetchDefaultConfigs()
{
    auto apply = [this]() -> Task<void> {
        if (co_await m_configStore->mainCohort()->get()) {
            co_return;
        }
        const std::optional<QString> text = co_await m_identity->defaultMainConfig();
        if (!text) {
            co_return;
        }
        const QString copy = *text;
        const JsonValue parsed =
            common::valueOrThrow(co_await coroutines::onBackground([copy] { return json::parse(copy); }));
        if (!parsed.isObject()) {
            co_return;
        }
        co_await handleMainConfigJson(parsed.object());
    };
    // A built-in default that cannot be used is ignored; the download still runs.
    (void)co_await coroutines::runCatchingCancellable(apply());
}

Task<JsonObject> ConfigLoaderImpl::loadRemoteMainConfig(std::optional<ConfigRequest> request)
{
    const utils::ConfigCoordinates coordinates = utils::configCoordinates(*m_identity, utils::ConfigType::Main);
    std::optional<ConfigRequest> body;
    if (m_identity->hasWhiteLogic() && !(co_await m_passedCNCheckProperty->get())) {
        body = request ? std::move(request) : std::optional<ConfigRequest>(co_await prepareConfigRequest());
    }
    const QString key = m_identity->configAuthorizationKey();
    co_return co_await m_domains->executeOnDomains(std::nullopt, true,
                                                   [body, coordinates, key](network::HttpClient& client, QString url) {
                                                       return loadConfig(client, std::move(url), body, coordinates,
                                                                         key);
                                                   });
}

Task<void> ConfigLoaderImpl::handleMainConfigJson(JsonObject document)
{
    const auto cohortProperty = m_configStore->mainCohort();
    const std::optional<MainCohort> current = co_await cohortProperty->get();
    const std::optional<QString> currentId = current ? std::optional<QString>(current->id) : std::nullopt;
    const CohortKeys keys = cohortKeysFor(*m_identity);
    const RandomBelow random = m_options.random;
    MainCohort chosen = common::valueOrThrow(
        co_await coroutines::onBackground([document = std::move(document), keys, currentId, random] {
            return pickCohort(document, keys, currentId, random);
        }));

    if (!(co_await cohortProperty->get())) {
        co_await m_passedCNCheckProperty->set(true);
        m_configAnalytics.action(QString::fromLatin1(kPassedCheckAction), tracking::UserActionAnalytics::Params{});
    }
    const std::optional<QString> appCast =
        chosen.item.inAppUpdate ? chosen.item.inAppUpdate->appCastLink : std::nullopt;
    co_await cohortProperty->set(std::move(chosen));
    if (appCast) {
        co_await m_configStore->appCastUrl()->set(appCast);
    }
}

Task<ConfigRequest> ConfigLoaderImpl::prepareConfigRequest()
{
    const std::optional<JsonValue> info = co_await m_ipDataLoader->ipInfo();
    JsonObject ipData;
    if (info && info->isObject()) {
        for (const auto& entry : info->object()) {
            ipData.insert(entry.key, entry.value);
        }
    }
    const utils::SystemLocaleInfo locale = m_options.locale();
    co_return ConfigRequest{m_appInfo->applicationBundleId(), locale.lang.toUpper(), locale.cc.toUpper(),
                            std::move(ipData)};
}

} // namespace tanvex::common::remote_config
