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
    std::shared_ptr<ServersDao> m_dao;
    std::shared_ptr<const settings::SettingsStore> m_settings;
    QRandomGenerator* m_random;
    coroutines::MutableStateFlow<quint64> m_refresh{0};
    coroutines::StateFlow<QList<ServerModel>> m_models;
    QHash<std::pair<QString, qint32>, coroutines::StateFlow<QList<ServerModel>>> m_countryCache;
    coroutines::OwnedScope m_scope; // the streams' work, inside the given scope; ends with the holder
};

} // namespace tanvex::common::servers
