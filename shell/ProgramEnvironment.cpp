#include "shell/ProgramEnvironment.h"

#include "shell/MissingTunnelFramework.h"
#include "shell/MtlsClientIdentity.h"
#include "shell/SparkleUpdateManager.h"
#include "shell/UpdateReadiness.h"

#include "common/core/utils/MainBundle.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/keychain/Keychain.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

namespace tanvex::shell {

namespace {
Q_LOGGING_CATEGORY(lcProgram, "tanvex.shell")

QString settingText(const char* key, const QString& fallback)
{
    const QVariant value = QSettings().value(QString::fromLatin1(key));
    return value.isValid() && !value.toString().isEmpty() ? value.toString() : fallback;
}

QString bundleResourcesDir()
{
    const QString fallback =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("bundle"));
    return settingText(kBundleResourcesKey, fallback);
}
} // namespace

void setUpProgramBundle(const QString& version)
{
    common::utils::setMainBundle({QString::fromLatin1(kBundleIdentifier),
                                  {{QStringLiteral("CFBundleShortVersionString"), version}}});
}

ShellEnvironment makeProgramEnvironment(const QString& version)
{
    ShellEnvironment env;
    env.mtls = std::make_shared<MtlsClientIdentity>(
        bundleResourcesDir(), settingText(kClientIdentityPassphraseKey, QString::fromLatin1(kClientIdentityPassphraseDefault)));
    const std::weak_ptr<MtlsClientIdentity> mtls = env.mtls;
    env.makeUpdateManager = [version, mtls]() {
        platform::updater::UpdaterOptions options;
        options.runningVersion = version;
        options.publicKeyBase64 = settingText(kAppCastPublicKeyKey, QString());
        options.downloadDir =
            QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("updates"));
        options.tlsConfiguration = [mtls](const QString& host) -> std::optional<QSslConfiguration> {
            const auto identity = mtls.lock();
            if (!identity) {
                return std::nullopt;
            }
            auto configuration = identity->sslConfiguration(host, false);
            return configuration ? std::optional(*configuration) : std::nullopt;
        };
        options.installer = [](const QString& path) {
            qCInfo(lcProgram).noquote() << "The verified update is ready at" << path;
        };
        return std::make_shared<SparkleUpdateManager>(std::move(options), QString::fromLatin1(kAppCastDefaultUrl),
                                                      &SparkleUpdateManager::storedAppCastUrl);
    };
    env.makeUpdateHelper = [](std::shared_ptr<MacSparkleDelegate> delegate) {
        return std::make_shared<UpdateReadiness>(std::move(delegate));
    };
    env.tunnel = std::make_shared<MissingTunnelFramework>();
    env.systemExtensions = std::make_shared<HelperServiceActivation>(
        [](const QString& id) { return QStringLiteral("/run/%1/tunnel.sock").arg(id); });
    env.keychain = platform::SystemKeychain::createDefault();
    env.analytics = std::make_shared<platform::EventLogAnalyticsClient>(platform::EventLogAnalyticsClient::defaultPath());
    env.entry = std::make_shared<EmptyManagedEntry>();
    return env;
}

} // namespace tanvex::shell
