#pragma once

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/result/Error.h"
#include "common/features/account/AccessTier.h"
#include "common/features/account/AccountModel.h"
#include "common/features/servers/model/PersonalServerBundleModel.h"
#include "common/features/servers/model/ServerModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tanvex::common::servers {

// The server catalogue on the device: downloads and stores the service's list, keeps the
// current server and the shared OpenVPN material, and answers lookups and ranked picks.
class ServersRepository {
public:
    virtual ~ServersRepository() = default;

    // The server stored as current ("sid"), selected; none when no id is stored, no row has it
    // or its type is unknown. Its stream follows changes of the stored id only.
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<std::optional<ServerModel>> currentServer() const = 0;
    // Every shared server of a known type, the current one selected, ordered by id.
    [[nodiscard]] virtual coroutines::Flow<QList<ServerModel>> sharedServers() const = 0;
    // The signed-in account's personal servers, each with its purchase record.
    [[nodiscard]] virtual coroutines::Flow<QList<PersonalServerBundleModel>> userPersonalServers() const = 0;
    // Downloads and stores the list (one download at a time).
    virtual coroutines::Task<Result<void>> fetchServers() = 0;
    // Downloads only when no shared server is stored.
    virtual coroutines::Task<void> fetchServersIfEmpty() = 0;
    virtual coroutines::Task<std::optional<ServerModel>> getServerById(QString id) = 0;
    // The stored OpenVPN material, "" when none is stored.
    virtual coroutines::Task<QString> openVPNConfig() = 0;
    // Stores `id` as current; none removes it (the optimal choice).
    virtual coroutines::Task<void> selectServer(std::optional<QString> id) = 0;
    // Up to `size` ranked shared servers of any country with a tier up to `tier`.
    virtual coroutines::Task<QList<ServerModel>> sharedRandomServers(AccessTier tier, qint32 size,
                                                                     QStringList exclIds) = 0;
    // Up to `size` ranked shared servers of `country` of exactly `tier`.
    virtual coroutines::Task<QList<ServerModel>> sharedServersByCountry(QString country, AccessTier tier,
                                                                        QStringList exclIds, qint32 size) = 0;
    // Up to `size` ranked shared servers of other countries with a tier up to `tier`.
    virtual coroutines::Task<QList<ServerModel>> sharedServersExclCountry(QString country, QStringList exclIds,
                                                                          AccessTier tier, qint32 size) = 0;
};

} // namespace tanvex::common::servers
