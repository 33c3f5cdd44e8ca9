/*
 * Runs the platform updater and acts as its delegate. The shared state is the install block:
 * willInstallUpdateOnQuit stores it, didNotFindUpdate and didAbortWithError clear it, and the
 * ready callback, if set, hears true or false. installUpdate runs the stored block.
 */
#include "shell/SparkleUpdateManager.h"

#include "common/core/cache/settings/ObservableSettings.h"

namespace tanvex::shell {

SparkleUpdateManager::SparkleUpdateManager(platform::updater::UpdaterOptions options, QString appCastDefaultUrl,
                                           std::function<std::optional<QString>()> readAppCastUrl)
    : m_updater(std::make_unique<platform::updater::Updater>(std::move(options))),
      m_appCastDefaultUrl(std::move(appCastDefaultUrl)),
      m_readAppCastUrl(std::move(readAppCastUrl))
{
    // Set before start, so a callback made while the updater starts already reaches this object.
    m_updater->setDelegate(this);
    m_updater->start();
    m_updater->setAutomaticallyChecksForUpdates(true);
    m_updater->setAutomaticallyDownloadsUpdates(true);
}

SparkleUpdateManager::~SparkleUpdateManager()
{
    // m_updater is declared first and so destroyed last; without this it could call into members
    // that are already gone.
    m_updater->setDelegate(nullptr);
}

std::optional<QString> SparkleUpdateManager::storedAppCastUrl()
{
    return common::settings::ObservableSettings::standard()->getStringOrNull(QString::fromLatin1(kAppCastUrlKey));
}

void SparkleUpdateManager::installUpdate()
{
    if (m_installBlock) {
        m_installBlock();
    }
}

void SparkleUpdateManager::startDownloading()
{
    m_updater->checkForUpdatesInBackground();
}

QString SparkleUpdateManager::feedURLString()
{
    // The setting is read at every call; a missing reader counts as no stored address.
    return platform::updater::feedUrlFromSetting(m_readAppCastUrl ? m_readAppCastUrl() : std::nullopt,
                                                 m_appCastDefaultUrl);
}

bool SparkleUpdateManager::willInstallUpdateOnQuit(const platform::updater::AppcastItem&, const QString& path,
                                                   std::function<void()> immediateInstallationBlock)
{
    // Stored before the callback runs, so a listener that calls installUpdate at once gets this
    // update.
    m_installBlock = std::move(immediateInstallationBlock);
    m_readyPath = path;
    if (m_onUpdateReady) {
        m_onUpdateReady(true);
    }
    return true;
}

void SparkleUpdateManager::didNotFindUpdate(const common::Error&)
{
    m_installBlock = nullptr;
    m_readyPath.reset();
    if (m_onUpdateReady) {
        m_onUpdateReady(false);
    }
}

void SparkleUpdateManager::didAbortWithError(const common::Error& error)
{
    // An abort also drops an update that was ready before.
    didNotFindUpdate(error);
}

} // namespace tanvex::shell
