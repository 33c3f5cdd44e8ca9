#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/features/account/AccessTier.h"
#include "common/features/account/AccountModel.h"
#include "common/features/servers/model/ServerModel.h"

#include <QList>
#include <QString>

namespace tanvex::common::servers {

// A shuffled, observable copy of the shared servers for the server screens, with cached
// per-country lists.
class ServersListHolder {
public:
    virtual ~ServersListHolder() = default;

    // Every shared server of a known type in a random order, the current one selected; empty
    // until the table has been read.
    [[nodiscard]] virtual coroutines::StateFlow<QList<ServerModel>> models() const = 0;
    // The models of `countryCode` with exactly `tier`, in their order.
    [[nodiscard]] virtual QList<ServerModel> countryModels(const QList<ServerModel>& models, const QString& countryCode,
                                                           AccessTier tier) const = 0;
    // countryModels of `models`, kept up to date; one stream per (code, tier).
    [[nodiscard]] virtual coroutines::StateFlow<QList<ServerModel>> countryModelsFlow(const QString& countryCode,
                                                                                      AccessTier tier) = 0;
    // Re-shuffles `models`; returns at once.
    virtual void refresh() = 0;
};

} // namespace tanvex::common::servers
