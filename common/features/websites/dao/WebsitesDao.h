#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/features/websites/dao/WebsiteEntity.h"

#include <QList>

#include <optional>

namespace tanvex::common::websites {

// Access to the table websites: shortcuts are added or edited, listed newest first as a stream,
// counted and deleted. Operations fail with ErrorException (ErrorKind::Database).
class WebsitesDao {
public:
    virtual ~WebsitesDao() = default;

    virtual coroutines::Task<qint32> count() = 0;
    virtual coroutines::Task<void> deleteById(QString id) = 0;
    virtual coroutines::Task<std::optional<WebsiteEntity>> getWebsiteById(QString id) = 0;
    // Observed: every shortcut, newest first, again after every committed write to the table.
    virtual coroutines::Flow<QList<WebsiteEntity>> getWebsites() = 0;
    // In one transaction, inserts each shortcut or updates the row that has its id.
    virtual coroutines::Task<void> upsertWebsites(QList<WebsiteEntity> website) = 0;
};

} // namespace tanvex::common::websites
