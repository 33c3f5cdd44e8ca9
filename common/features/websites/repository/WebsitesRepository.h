#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/features/websites/repository/WebsiteModel.h"

#include <QList>
#include <QString>

namespace tanvex::common::websites {

// The user's website shortcuts.
class WebsitesRepository {
public:
    virtual ~WebsitesRepository() = default;

    // Every shortcut, newest first; again after every change.
    [[nodiscard]] virtual coroutines::Flow<QList<WebsiteModel>> webSites() const = 0;
    // Parses and stores a new shortcut; false when the input is not an http(s) address.
    virtual coroutines::Task<bool> addNewSite(QString url) = 0;
    virtual coroutines::Task<void> deleteSite(QString id) = 0;
    // Changes a shortcut's address and title, keeping its icon and place; false (nothing
    // stored) when no shortcut has the id or the address is not an http(s) address.
    virtual coroutines::Task<bool> editSite(QString id, QString url, QString title) = 0;
};

} // namespace tanvex::common::websites
