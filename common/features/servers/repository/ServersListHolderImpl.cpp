#include "common/features/servers/repository/ServersListHolderImpl.h"

#include "common/core/app/App.h"
#include "common/features/servers/model/ServersResponse.h"
#include "common/features/servers/repository/ServersKeys.h"

namespace tanvex::common::servers {

namespace {
QList<ServerEntity> shuffled(QList<ServerEntity> rows, QRandomGenerator& random)
{
    for (qsizetype i = rows.size() - 1; i > 0; --i) {
        const auto j = qsizetype(random.bounded(quint64(i + 1)));
        rows.swapItemsAt(i, j);
    }
    return rows;
}
} // namespace

ServersListHolderImpl::ServersListHolderImpl(std::shared_ptr<ServersDao> dao,
                                             std::shared_ptr<const settings::SettingsStore> settings)
    : ServersListHolderImpl(std::move(dao), std::move(settings), app::applicationScope(), QRandomGenerator::global())
{
}

ServersListHolderImpl::ServersListHolderImpl(std::shared_ptr<ServersDao> dao,
                                             std::shared_ptr<const settings::SettingsStore> settings,
                                             coroutines::CoroutineScope scope, QRandomGenerator* random)
    : m_dao(std::move(dao)),
      m_settings(std::move(settings)),
      m_random(random),
      m_models(coroutines::MutableStateFlow<QList<ServerModel>>({}).asStateFlow()),
      m_scope(scope)
{
    QRandomGenerator* rng = m_random;
    auto rows =
        coroutines::combine(m_dao->sharedServers(), m_refresh.asStateFlow().asFlow(),
                            [rng](QList<ServerEntity> list, quint64) { return shuffled(std::move(list), *rng); });
    auto models = coroutines::combine(std::move(rows), m_settings->flow(CurrentServerId()),
                                      [](QList<ServerEntity> list, std::optional<QString> id) {
                                          QList<ServerModel> out;
                                          out.reserve(list.size());
                                          for (const ServerEntity& row : list) {
                                              if (auto m = asModel(row, id && row.id == *id)) {
                                                  out.append(std::move(*m));
                                              }
                                          }
                                          return out;
                                      });
    m_models = coroutines::stateIn(std::move(models), m_scope, QList<ServerModel>{});
    refresh();
}

QList<ServerModel> ServersListHolderImpl::countryModels(const QList<ServerModel>& models, const QString& countryCode,
                                                        AccessTier tier) const
{
    QList<ServerModel> out;
    for (const ServerModel& m : models) {
        if (m.countryCode == countryCode && m.accessTier == tier) {
            out.append(m);
        }
    }
    return out;
}

coroutines::StateFlow<QList<ServerModel>> ServersListHolderImpl::countryModelsFlow(const QString& countryCode,
                                                                                   AccessTier tier)
{
    const std::pair<QString, qint32> key{countryCode, score(tier)};
    if (auto it = m_countryCache.constFind(key); it != m_countryCache.constEnd()) {
        return *it;
    }
    auto filtered = coroutines::map(m_models.asFlow(), [countryCode, tier](QList<ServerModel> list) {
        QList<ServerModel> out;
        for (const ServerModel& m : list) {
            if (m.countryCode == countryCode && m.accessTier == tier) {
                out.append(m);
            }
        }
        return out;
    });
    auto flow = coroutines::stateIn(std::move(filtered), m_scope, countryModels(m_models.value(), countryCode, tier));
    m_countryCache.insert(key, flow);
    return flow;
}

void ServersListHolderImpl::refresh()
{
    // Each refresh is one new signal; the chain reshuffles when it takes it.
    m_refresh.update([](quint64 n) { return n + 1; });
}

} // namespace tanvex::common::servers
