#pragma once

#include "shell/MacSparkleDelegate.h"

#include "platform/updater/Updater.h"

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::shell {

// Owner of the software updater: tells the update helper whether a verified update is ready
// and installs it when asked.
class SparkleUpdateManager final : public MacSparkleDelegate, public platform::updater::UpdaterDelegate {
public:
    // The settings key of the feed address, written by the remote configuration.
    static constexpr const char* kAppCastUrlKey = "AppCastUrl";

    // Reads the feed address from `readAppCastUrl` (the stored "AppCastUrl" text, if any).
    // Creating the manager starts the updater with automatic checks and downloads.
    SparkleUpdateManager(platform::updater::UpdaterOptions options, QString appCastDefaultUrl,
                         std::function<std::optional<QString>()> readAppCastUrl);
    ~SparkleUpdateManager() override;

    void setOnUpdateReady(std::function<void(bool)> callback) { m_onUpdateReady = std::move(callback); }

    void installUpdate() override;
    void startDownloading() override;

    QString feedURLString() override;
    bool willInstallUpdateOnQuit(const platform::updater::AppcastItem& item, const QString& path,
                                 std::function<void()> immediateInstallationBlock) override;
    void didNotFindUpdate(const common::Error& error) override;
    void didAbortWithError(const common::Error& error) override;

    [[nodiscard]] platform::updater::Updater& updater() { return *m_updater; }
    [[nodiscard]] bool hasReadyUpdate() const { return static_cast<bool>(m_installBlock); }
    // Where the verified download of the ready update is kept; none without a ready update.
    [[nodiscard]] const std::optional<QString>& readyUpdatePath() const { return m_readyPath; }

    // The stored "AppCastUrl" of the app's settings.
    [[nodiscard]] static std::optional<QString> storedAppCastUrl();

private:
    std::unique_ptr<platform::updater::Updater> m_updater;
    QString m_appCastDefaultUrl;
    std::function<std::optional<QString>()> m_readAppCastUrl;
    std::function<void()> m_installBlock;
    std::optional<QString> m_readyPath;
    std::function<void(bool)> m_onUpdateReady;
};

} // namespace tanvex::shell
