/*
 * Collects the process-wide set-up of the shell: bundle data, private folders, the helper's socket
 * path and the ShellEnvironment that hands out collaborators. The keychain, the TLS handler, the
 * extension activation and the analytics client are made at once; the update manager, update
 * helper and tunnel come from factories that run when called. loadBeforeAttach works on the
 * environment's own TLS handler, so the pass phrase it sets reaches whoever shares that handler.
 */
#include "shell/ProgramEnvironment.h"

#include "shell/SharedTunnelFramework.h"
#include "shell/SparkleUpdateManager.h"

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/network/mtls/MtlsChallengeHandler.h"
#include "common/core/utils/MainBundle.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/di/ExtraTrust.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/keychain/Keychain.h"
#include "platform/tunnel/VPNManager.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace tanvex::shell {

namespace {
Q_LOGGING_CATEGORY(lcProgram, "tanvex.shell")

QString settingText(const QString& key, const QString& fallback)
{
    // A stored but empty value counts as not set, so clearing a setting brings the fallback back.
    const auto value = common::settings::ObservableSettings::standard()->getStringOrNull(key);
    return value && !value->isEmpty() ? *value : fallback;
}

// The identity's pass phrase from the keychain, else the build's, handed to the TLS decisions
// before the core attaches (nothing has asked for the identity yet).
common::coroutines::Task<void> loadClientIdentityPassphrase(std::shared_ptr<platform::Keychain> keychain,
                                                            std::shared_ptr<common::network::MtlsChallengeHandler> mtls)
{
    const auto stored = co_await keychain->read(QString::fromLatin1(kBundleIdentifier),
                                                QString::fromLatin1(kClientIdentityPassphraseAccount));
    // stored tells whether the read worked and *stored whether an entry exists. A failed read and
    // a missing entry both end in the build's value; the failure is not reported here.
    mtls->setIdentityPassphrase(stored && *stored ? QString::fromUtf8(**stored)
                                                  : QStringLiteral(TANVEX_CLIENT_IDENTITY_PASSPHRASE));
}
} // namespace

QString helperSocketPath(const QString& identifier)
{
    // A variable that is set but empty counts as unset.
    const QString chosen = qEnvironmentVariable(kHelperSocketVariable);
    return chosen.isEmpty() ? platform::tunnel::VPNManager::defaultSocketPath(identifier) : chosen;
}

void setUpProgramBundle(const QString& version, const QString& environment)
{
    QHash<QString, QString> entries{{QStringLiteral("CFBundleShortVersionString"), version}};
    // With no environment the key is left out altogether instead of being stored empty.
    if (!environment.isEmpty()) {
        entries.insert(QStringLiteral("AppEnv"), environment);
    }
    common::utils::setMainBundle({QString::fromLatin1(kBundleIdentifier), std::move(entries)});
}

void makeProgramFoldersPrivate()
{
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (folder.isEmpty()) {
            continue;
        }
        // A failure is only logged, so start-up goes on and the other folder is still handled.
        if (auto made = common::utils::makePrivateFolder(folder); !made) {
            qCWarning(lcProgram).noquote() << made.error().message;
        }
    }
}

ShellEnvironment makeProgramEnvironment(const QString& version)
{
    ShellEnvironment env;
    env.keychain = platform::SystemKeychain::createDefault();
    env.mtls = std::make_shared<common::network::MtlsChallengeHandler>(
        common::network::MtlsBundle{settingText(QString::fromLatin1(kBundleResourcesKey),
                                                common::network::defaultBundleResourcesDirectory()),
                                    QString()});
    // The task gets its own shared pointers by value, so both objects outlive a suspended read
    // even if the environment is dropped meanwhile.
    env.loadBeforeAttach = [keychain = env.keychain, mtls = env.mtls]() {
        return loadClientIdentityPassphrase(keychain, mtls);
    };
    // Held weakly so that the update manager doesn't keep the handler alive. Once the handler is
    // gone, lock() gives null and only the extra certificates remain.
    const std::weak_ptr<common::network::MtlsChallengeHandler> mtls = env.mtls;
    env.makeUpdateManager = [version, mtls]() {
        platform::updater::UpdaterOptions options;
        options.runningVersion = version;
        // Read when the factory runs, so a key stored before that call is still used.
        options.publicKeyBase64 =
            settingText(QString::fromLatin1(kAppCastPublicKeyKey), QStringLiteral(TANVEX_APPCAST_PUBLIC_KEY));
        options.downloadDir =
            QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("updates"));
        // The update host is trusted through the bundled authorities only (and a local test
        // service's, TANVEX_EXTRA_CA_FILE, in development).
        options.tlsConfiguration = [mtls](const QString&) -> std::optional<QSslConfiguration> {
            const auto handler = mtls.lock();
            const QList<QSslCertificate> anchors =
                (handler ? handler->pinBundleAnchors() : QList<QSslCertificate>()) + common::di::extraCaCertificates();
            // With no anchors there is no configuration at all, rather than one with an empty
            // trust list.
            if (anchors.isEmpty()) {
                return std::nullopt;
            }
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setCaCertificates(anchors);
            configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
            return configuration;
        };
        // Installs nothing: the path is only logged.
        options.installer = [](const QString& path) {
            qCInfo(lcProgram).noquote() << "The verified update is ready at" << path;
        };
        return std::make_shared<SparkleUpdateManager>(std::move(options), QString::fromLatin1(kAppCastDefaultUrl),
                                                      &SparkleUpdateManager::storedAppCastUrl);
    };
    env.makeUpdateHelper = [](std::shared_ptr<MacSparkleDelegate> delegate) {
        return std::make_shared<MacAppUpdateHelperImpl>(std::move(delegate));
    };
    // The VPN manager and the activation below both take the socket from helperSocketPath(), so an
    // override applies to both. A path worked out elsewhere could leave them on different sockets.
    env.setupVpnManager = [](const QString& extension, const QString& group) {
        platform::tunnel::VPNManager::setup(extension, group, helperSocketPath(extension));
    };
    env.makeTunnel = []() { return std::make_shared<SharedTunnelFramework>(); };
    env.systemExtensions =
        std::make_shared<HelperServiceActivation>([](const QString& id) { return helperSocketPath(id); });
    env.analytics =
        std::make_shared<platform::EventLogAnalyticsClient>(platform::EventLogAnalyticsClient::defaultPath());
    // The core's entry is the program's to give (main.cpp).
    env.entry = std::make_shared<EmptyManagedEntry>();
    return env;
}

} // namespace tanvex::shell
