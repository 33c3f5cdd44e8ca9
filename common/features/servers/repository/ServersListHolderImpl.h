#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/features/servers/dao/ServersDao.h"
#include "common/features/servers/repository/ServersListHolder.h"

#include <QHash>
#include <QRandomGenerator>

#include <memory>

namespace tanvex::common::servers {

// The shared servers of the table in a random order, reshuffled at every change of the table
// and at every refresh; a change of the current id only moves the selected flag.
//
// The screens show a server by its place, name and tier, and a connection reads its server's
// row in full (by id, or through the catalogue's picks), so the models here carry no
// configuration text (`config` is empty): a long list is held once, as one list of models
// whose repeated texts (cities, countries, hosters, types) are shared between the servers.
class ServersListHolderImpl final : public ServersListHolder {
public:
    // The streams run in a scope of the holder's own inside `scope` (the application scope in the
    // program) and end with the holder; `random` shuffles and must outlive the holder.
    ServersListHolderImpl(std::shared_ptr<ServersDao> dao, std::shared_ptr<const settings::SettingsStore> settings);
    ServersListHolderImpl(std::shared_ptr<ServersDao> dao, std::shared_ptr<const settings::SettingsStore> settings,
                          coroutines::CoroutineScope scope, QRandomGenerator* random);

    [[nodiscard]] coroutines::StateFlow<QList<ServerModel>> models() const override { return m_models; }
    [[nodiscard]] QList<ServerModel> countryModels(const QList<ServerModel>& models, const QString& countryCode,
                                                   AccessTier tier) const override;
    [[nodiscard]] coroutines::StateFlow<QList<ServerModel>> countryModelsFlow(const QString& countryCode,
                                                                              AccessTier tier) override;
    void refresh() override;

private:
    // The three sources of the list: the table's rows, the refresh signals and the current id.
    void takeRows(QList<ServerEntity> rows);
    void takeRefresh();
    void takeCurrentId(std::optional<QString> id);
    // Shows the list once the rows, a refresh signal and the current id have all come.
    void publish();

    std::shared_ptr<ServersDao> m_dao;
    std::shared_ptr<const settings::SettingsStore> m_settings;
    QRandomGenerator* m_random;
    coroutines::MutableStateFlow<quint64> m_refresh{0};
    // The list as last built; it is the value of m_models once published (the two share it).
    QList<ServerModel> m_list;
    std::optional<QString> m_currentId;
    bool m_hasRows = false;
    bool m_hasRefresh = false;
    bool m_hasCurrentId = false;
    coroutines::MutableStateFlow<QList<ServerModel>> m_state;
    coroutines::StateFlow<QList<ServerModel>> m_models;
    QHash<std::pair<QString, qint32>, coroutines::StateFlow<QList<ServerModel>>> m_countryCache;
    coroutines::Job m_release; // the hand-back of freed memory once the newest table settled
    coroutines::OwnedScope m_scope; // the streams' work, inside the given scope; ends with the holder
};

} // namespace tanvex::common::servers
