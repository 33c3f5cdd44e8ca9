/*
 * Joins the shortcut table, the address parser and the settings store into the operations the
 * screens use. Typed addresses pass through the parser before they are written, and rows read from
 * the table become models on their way out. The start-up task compares a stored seed version with
 * the current one to decide whether an empty table gets the default list.
 */
#include "common/features/websites/repository/WebSitesRepositoryImpl.h"

#include "common/core/utils/TimeUtils.h"

namespace tanvex::common::websites {

const settings::SettingsKey<qint32>& WebsitesSeedVersion()
{
    // The default 0 is below the current seed version, so an installation without the setting
    // takes part in seeding.
    static const auto key = settings::settingsKey<qint32>(QStringLiteral("websitesSeedVersion"), 0);
    return key;
}

const QList<WebsiteEntity>& DefaultEntities()
{
    // Built on the first call and then kept, so the added times are those of that call. The ids
    // are the fixed presets, not generated ones.
    static const QList<WebsiteEntity> entities = [] {
        const std::pair<const char*, const char*> rows[] = {
            {WebsiteModel::FACEBOOK, "https://www.facebook.com"},   {WebsiteModel::TWITTER, "https://twitter.com"},
            {WebsiteModel::YOUTUBE, "https://www.youtube.com"},     {WebsiteModel::GOOGLE, "https://www.google.com"},
            {WebsiteModel::INSTAGRAM, "https://www.instagram.com"}, {WebsiteModel::PORNHUB, "https://www.pornhub.com"},
        };
        QList<WebsiteEntity> list;
        for (const auto& [id, url] : rows) {
            list.append(WebsiteEntity{QString::fromLatin1(id), QString::fromLatin1(url), {}, {}, utils::now()});
        }
        return list;
    }();
    return entities;
}

WebSitesRepositoryImpl::WebSitesRepositoryImpl(std::shared_ptr<WebsitesDao> dao,
                                               std::shared_ptr<const WebsiteParser> parser,
                                               std::shared_ptr<const settings::SettingsStore> settings)
    : m_dao(std::move(dao)), m_parser(std::move(parser)), m_settings(std::move(settings))
{
}

coroutines::Flow<QList<WebsiteModel>> WebSitesRepositoryImpl::webSites() const
{
    return coroutines::map(m_dao->getWebsites(), [](QList<WebsiteEntity> rows) {
        QList<WebsiteModel> models;
        models.reserve(rows.size());
        for (const WebsiteEntity& row : rows) {
            models.append(asModel(row));
        }
        return models;
    });
}

coroutines::Task<bool> WebSitesRepositoryImpl::addNewSite(QString url)
{
    // The parser gives each result a new id, so adding the same address twice stores two
    // shortcuts.
    const std::optional<WebsiteModel> model = m_parser->parseInput(url);
    if (!model) {
        co_return false;
    }
    co_await m_dao->upsertWebsites({asEntity(*model)});
    co_return true;
}

coroutines::Task<void> WebSitesRepositoryImpl::deleteSite(QString id)
{
    co_await m_dao->deleteById(std::move(id));
}

coroutines::Task<EditSiteResult> WebSitesRepositoryImpl::editSite(QString id, QString url, QString title)
{
    // Starting from the stored row keeps the fields that an edit does not touch, including the
    // added time that decides its place.
    std::optional<WebsiteEntity> row = co_await m_dao->getWebsiteById(std::move(id));
    if (!row) {
        co_return EditSiteResult::NoSuchSite;
    }
    // The same check as for a new shortcut: only http(s) addresses are ever stored.
    const std::optional<WebsiteModel> parsed = m_parser->parseInput(url);
    if (!parsed) {
        co_return EditSiteResult::InvalidAddress;
    }
    // Only the address is taken from the parsed model. Its id is a new one, and storing that would
    // add a second shortcut instead of changing this one.
    row->url = parsed->url;
    row->title = std::move(title);
    co_await m_dao->upsertWebsites({*row});
    co_return EditSiteResult::Saved;
}

coroutines::Task<void> WebSitesRepositoryImpl::execute()
{
    const qint32 version = co_await m_settings->get(WebsitesSeedVersion());
    if (version >= kCurrentSeedVersion) {
        co_return;
    }
    // A table that already has rows gets no defaults, but the version below is still recorded, so
    // a user who later deletes everything keeps an empty list.
    if (co_await m_dao->count() == 0) {
        co_await m_dao->upsertWebsites(DefaultEntities());
    }
    // Written last: if the count or the upsert throws, the old version stays and the next run
    // tries again.
    co_await m_settings->set(WebsitesSeedVersion(), kCurrentSeedVersion);
}

} // namespace tanvex::common::websites
