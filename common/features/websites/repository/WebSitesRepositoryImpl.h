#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/websites/dao/WebsitesDao.h"
#include "common/features/websites/repository/WebsiteParser.h"
#include "common/features/websites/repository/WebsitesRepository.h"

#include <memory>

namespace tanvex::common::websites {

// "websitesSeedVersion": the version of the default list this installation has dealt with.
[[nodiscard]] const settings::SettingsKey<qint32>& WebsitesSeedVersion();
inline constexpr qint32 kCurrentSeedVersion = 3;

// The default shortcuts, made once per process (empty titles and icons, added when made).
[[nodiscard]] const QList<WebsiteEntity>& DefaultEntities();

// The website shortcuts in the table websites; as a start-up task it puts the default list into
// an empty table once per seed version.
class WebSitesRepositoryImpl final : public WebsitesRepository, public utils::StartUpTask {
public:
    WebSitesRepositoryImpl(std::shared_ptr<WebsitesDao> dao, std::shared_ptr<const WebsiteParser> parser,
                           std::shared_ptr<const settings::SettingsStore> settings);

    [[nodiscard]] coroutines::Flow<QList<WebsiteModel>> webSites() const override;
    coroutines::Task<bool> addNewSite(QString url) override;
    coroutines::Task<void> deleteSite(QString id) override;
    coroutines::Task<EditSiteResult> editSite(QString id, QString url, QString title) override;

    coroutines::Task<void> execute() override;

private:
    std::shared_ptr<WebsitesDao> m_dao;
    std::shared_ptr<const WebsiteParser> m_parser;
    std::shared_ptr<const settings::SettingsStore> m_settings;
};

} // namespace tanvex::common::websites
