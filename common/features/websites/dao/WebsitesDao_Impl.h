#pragma once

#include "common/core/cache/database/MainDatabase.h"
#include "common/features/websites/dao/WebsitesDao.h"

namespace tanvex::common::websites {

// WebsitesDao over the table websites of MainDatabase.
class WebsitesDao_Impl final : public WebsitesDao {
public:
    explicit WebsitesDao_Impl(database::MainDatabase& db) : m_db(db) {}

    coroutines::Task<qint32> count() override;
    coroutines::Task<void> deleteById(QString id) override;
    coroutines::Task<std::optional<WebsiteEntity>> getWebsiteById(QString id) override;
    coroutines::Flow<QList<WebsiteEntity>> getWebsites() override;
    coroutines::Task<void> upsertWebsites(QList<WebsiteEntity> website) override;

private:
    database::MainDatabase& m_db;
};

} // namespace tanvex::common::websites

namespace tanvex::common::database {
// The table-access object of the table websites of `db`, made once per database.
[[nodiscard]] std::shared_ptr<websites::WebsitesDao> websites(MainDatabase& db);
} // namespace tanvex::common::database
