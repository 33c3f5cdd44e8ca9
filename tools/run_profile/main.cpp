// Writes the client's settings for a local fake service into the current profile (the one
// XDG_CONFIG_HOME / XDG_DATA_HOME select), through the program's own settings store and keys.
//   tanvex_run_profile SERVICE_JSON
#include "app/entry/TanvexMacOSIdentity.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/remote_config/store/ConfigKeys.h"
#include "common/core/remote_config/store/Links.h"
#include "common/core/tracking/analytics/AnalyticsManagerImpl.h"
#include "common/di/keys/IpLookupKeys.h"
#include "common/features/servers/repository/ServersKeys.h"
#include "common/features/support/desk/SupportDeskKeys.h"
#include "platform/keychain/Keychain.h"
#include "shell/ProgramEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

using tanvex::common::coroutines::Task;

QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& s : v.toArray()) {
        out.append(s.toString());
    }
    return out;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "run_profile: %s\n", qPrintable(message));
    return 1;
}

Task<QString> write(QJsonObject service)
{
    using namespace tanvex::common;
    auto layer = settings::ObservableSettings::standard();
    auto store = std::make_shared<settings::SettingsStoreImpl>(layer);
    // Each start of the fake service takes new ports: a main configuration cached from an earlier
    // run names the old ones (its domains and links win over the ones written below), and so does
    // the tracking host that last took an event. Both are dropped; the program fetches the
    // configuration again from this run's domains.
    co_await store->set(remote_config::ConfigKeys::MainConfig(), std::nullopt);
    co_await store->set(tracking::AnalyticsManagerImpl::PreferredMetricHost(), std::nullopt);
    co_await store->set(settings::WWKeys::ApiDomains(), strings(service.value(QStringLiteral("api_domains"))));
    co_await store->set(settings::WWKeys::ApiDomainsMtls(), strings(service.value(QStringLiteral("mtls_domains"))));
    co_await store->set(settings::WWKeys::TrackingDomains(),
                        strings(service.value(QStringLiteral("tracking_domains"))));
    co_await store->set(servers::ServerListKey(), service.value(QStringLiteral("server_list_key")).toString());
    co_await store->set(remote_config::ConfigKeys::AppCastUrl(),
                        service.value(QStringLiteral("appcast_url")).toString());
    // The Authorization value the service's configuration endpoint expects.
    co_await store->set(tanvex::app::entry::TanvexMacOSIdentity::ConfigAuthorizationKey(),
                        service.value(QStringLiteral("config_authorization_key")).toString());
    // The IP lookup of the service (plain HTTP).
    co_await store->set(di::IpLookupKeys::Scheme(), QStringLiteral("http"));
    co_await store->set(di::IpLookupKeys::Host(), service.value(QStringLiteral("ip_lookup_host")).toString());
    // The help centre's articles come from the fake's help host.
    if (const QString help = service.value(QStringLiteral("help_url")).toString(); !help.isEmpty()) {
        co_await store->set(support::SupportDeskKeys::HelpCenterRoot(), help + QStringLiteral("/hc/"));
    }
    // The fake's web pages (the account page among them) are the service's own web site.
    if (const QString web = service.value(QStringLiteral("web_url")).toString(); !web.isEmpty()) {
        co_await store->set(remote_config::LinkKeys::ServiceWebSite(), web + QStringLiteral("/"));
    }
    layer->putString(QString::fromLatin1(tanvex::shell::kAppCastPublicKeyKey),
                     service.value(QStringLiteral("appcast_public_key")).toString());
    // The folder of client-app.pfx, root_ca.crt and ca_bundle.crt.
    layer->putString(QString::fromLatin1(tanvex::shell::kBundleResourcesKey),
                     QFileInfo(service.value(QStringLiteral("client_identity")).toString()).absolutePath());

    // The pass phrase goes where the program reads it: the same system keychain (the Secret
    // Service, else the file under the data folder).
    auto keychain = tanvex::platform::SystemKeychain::createDefault();
    const Result<void> written =
        co_await keychain->write(QString::fromLatin1(tanvex::shell::kBundleIdentifier),
                                 QString::fromLatin1(tanvex::shell::kClientIdentityPassphraseAccount),
                                 service.value(QStringLiteral("client_identity_passphrase")).toString().toUtf8());
    co_return written ? QString() : written.error().message;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's names: they choose the settings file and the data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Tanvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tanvex"));
    if (argc != 2) {
        return fail(QStringLiteral("usage: tanvex_run_profile SERVICE_JSON"));
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("cannot read %1").arg(file.fileName()));
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject() || doc.object().value(QStringLiteral("api_domains")).toArray().isEmpty()) {
        return fail(QStringLiteral("%1 is not a service description").arg(file.fileName()));
    }

    // The program's own way of running work: launched in a scope, on the event loop.
    tanvex::common::coroutines::OwnedScope scope;
    std::optional<QString> error;
    bool timedOut = false;
    bool done = false;
    scope.launch([&]() -> Task<void> {
        struct Quit {
            bool& done;
            ~Quit()
            {
                done = true;
                QCoreApplication::quit();
            }
        } quit{done};
        error = co_await tanvex::common::coroutines::withTimeout(30000, write(doc.object()));
        timedOut = !error.has_value();
    });
    if (!done) {
        QCoreApplication::exec();
    }
    if (timedOut) {
        return fail(QStringLiteral("the settings were not written in time"));
    }
    if (!error) {
        return fail(QStringLiteral("the settings could not be written"));
    }
    if (!error->isEmpty()) {
        return fail(QStringLiteral("the keychain refused the pass phrase: %1").arg(*error));
    }
    std::printf("run_profile: settings written for %s\n", qPrintable(file.fileName()));
    return 0;
}
