#pragma once

#include "app/ui/servers/model/ServerOptionItem.h"
#include "common/core/coroutines/Task.h"
#include "common/core/utils/AppUtils.h"
#include "common/features/account/AccessTier.h"
#include "common/features/servers/model/ServerModel.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace tanvex::app::ui::servers {

// Country rows per access tier, the tiers in the order of their first server.
struct TierRows {
    std::vector<std::pair<common::account::AccessTier, QList<ServerOptionItem>>> tiers;

    // The rows of `tier`; empty when the tier has none.
    [[nodiscard]] QList<ServerOptionItem> rows(common::account::AccessTier tier) const;
    [[nodiscard]] bool empty() const { return tiers.empty(); }
    bool operator==(const TierRows&) const = default;
};

// The country rows of `models`: grouped by access tier, then by country code, both in the order of
// first appearance (nothing is sorted). A row's id and country code are the country code, its
// title the country's name in `locale` (empty when the platform knows none), it is selected when
// one of the country's servers is, and it ends in a forward chevron.
[[nodiscard]] TierRows countryRows(const QList<common::servers::ServerModel>& models, common::utils::AppUtils& appUtils,
                                   const QString& locale);

// countryRows, computed on a background thread.
[[nodiscard]] common::coroutines::Task<TierRows> countries(QList<common::servers::ServerModel> models,
                                                           std::shared_ptr<common::utils::AppUtils> appUtils,
                                                           QString locale);

} // namespace tanvex::app::ui::servers
