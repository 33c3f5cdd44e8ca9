#pragma once

#include "platform/updater/Appcast.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace tanvex::platform::updater {

// Reports of the updater, on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    // The appcast feed to read (https only).
    [[nodiscard]] virtual QString feedURLString() = 0;
    // A newer update was downloaded to `path` and its signature verified. Answer true to keep
    // `immediateInstallationBlock` for an installation on request.
    virtual bool willInstallUpdateOnQuit(const AppcastItem& item, const QString& path,
                                         std::function<void()> immediateInstallationBlock) = 0;
    // The check found no update above the running version (or could not read the feed).
    virtual void didNotFindUpdate(const common::Error& error) = 0;
    // The update could not be downloaded or stored, or its signature is missing or wrong (the
    // updater has logged why).
    virtual void didAbortWithError(const common::Error& error) = 0;
};

struct UpdaterOptions {
    QString runningVersion;
    // Base64 of the raw Ed25519 public key that signs the downloads (a setting). Without a
    // valid key no update is ever offered.
    QString publicKeyBase64;
    // Where downloads go (the app's cache folder).
    QString downloadDir;
    // The TLS set-up for the feed and the download; none: Qt's default.
    std::function<std::optional<QSslConfiguration>(const QString& host)> tlsConfiguration;
    qint64 checkIntervalMs = 24LL * 60 * 60 * 1000;
    // Runs the installation of a verified download.
    std::function<void(const QString& path)> installer;
};

// The software updater: reads the appcast, downloads the newest update above the running
// version and verifies its Ed25519 signature before anything is reported ready.
class Updater {
public:
    explicit Updater(UpdaterOptions options);
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Not owned; must outlive the updater or be replaced first.
    void setDelegate(UpdaterDelegate* delegate) { m_delegate = delegate; }
    // With automatic checks: one check now, then one every interval (on the kit's clock).
    void start();
    void setAutomaticallyChecksForUpdates(bool on);
    void setAutomaticallyDownloadsUpdates(bool on) { m_automaticDownloads = on; }
    [[nodiscard]] bool automaticallyChecksForUpdates() const { return m_automaticChecks; }
    // Starts one check on the next turn unless one is running or due.
    void checkForUpdatesInBackground();
    // One check to its end, with its report to the delegate.
    common::coroutines::Task<void> checkForUpdates();
    [[nodiscard]] bool isChecking() const { return m_checking; }

private:
    common::coroutines::Task<common::Result<QByteArray>> fetch(QUrl url);
    common::coroutines::Task<void> runCheck();
    // Logs why `item` is not taken and tells the delegate.
    void reportAbort(const AppcastItem& item, const common::Error& error);
    void scheduleNext();

    UpdaterOptions m_options;
    UpdaterDelegate* m_delegate = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_automaticChecks = false;
    bool m_automaticDownloads = false;
    bool m_started = false;
    bool m_checking = false;
    quint64 m_timer = 0;
    quint64 m_pendingCheck = 0;
    common::coroutines::OwnedScope m_scope; // last: its work uses the members above
};

// The feed address of the "AppCastUrl" value: surrounding double quotes removed, or
// `defaultUrl` when nothing is stored.
[[nodiscard]] QString feedUrlFromSetting(const std::optional<QString>& stored, const QString& defaultUrl);

} // namespace tanvex::platform::updater
