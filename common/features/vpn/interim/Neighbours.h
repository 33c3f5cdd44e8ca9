#pragma once

// Interim interfaces of the neighbours the connection control calls (server catalogue, account,
// app settings, remote configuration), reduced to the members it uses. They give way
// to the neighbours' own interfaces when those land.

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/features/vpn/interim/ServerModel.h"

#include <QList>
#include <QString>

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

} // namespace tanvex::common::vpn
