#pragma once

// Interim interfaces of the neighbours the connection control calls (server catalogue, account,
// app settings, analytics, remote configuration), reduced to the members it uses. They give way
// to the neighbours' own interfaces when those land.

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/features/vpn/interim/ServerModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tanvex::common::vpn {

class ServersRepository {
public:
    virtual ~ServersRepository() = default;
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<std::optional<ServerModel>> currentServer() const = 0;
    virtual coroutines::Task<void> fetchServersIfEmpty() = 0;
    virtual coroutines::Task<void> selectServer(std::optional<QString> id) = 0;
    virtual coroutines::Task<QList<ServerModel>> sharedRandomServers(AccessTier tier, qint32 size, QStringList exclIds) = 0;
    virtual coroutines::Task<QList<ServerModel>> sharedServersByCountry(QString country, AccessTier tier,
                                                                        QStringList exclIds, qint32 size) = 0;
    virtual coroutines::Task<QList<ServerModel>> sharedServersExclCountry(QString country, QStringList exclIds,
                                                                          AccessTier tier, qint32 size) = 0;
    virtual coroutines::Task<QString> openVPNConfig() = 0;
};

class AccountRepository {
public:
    virtual ~AccountRepository() = default;
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const = 0;
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<std::optional<AccountModel>> account() const = 0;
};

class AppSettings {
public:
    virtual ~AppSettings() = default;
    virtual coroutines::Task<bool> switchCountriesAllowed() = 0;
};

// Held by the protocol handlers for the wiring; they call nothing on it.
class ConfigStore {
public:
    virtual ~ConfigStore() = default;
};

struct TrackingEvent {
    QString table;
    QVariantMap trackingValues;
    qint32 app = 0;
};

// A copy whose values gain "platform" = the app identity's platform metric key.
[[nodiscard]] TrackingEvent withPlatform(TrackingEvent event);

class AnalyticsManager {
public:
    virtual ~AnalyticsManager() = default;
    // Fire and forget: hands the event over and returns at once.
    virtual void track(TrackingEvent event, bool sendCommonParams) = 0;
    virtual void allowBackgroundDrain(qint64 ms) = 0;
};

class UserActionAnalytics {
public:
    enum class Group { Logs };
    virtual ~UserActionAnalytics() = default;
    virtual coroutines::Task<Result<void>> invokeAndWait(QString action, Group group, QVariantMap params,
                                                         bool retryFailure) = 0;
};

} // namespace tanvex::common::vpn
