#include "common/features/servers/repository/ServersListHolderImpl.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/FreedMemory.h"
#include "common/features/servers/model/ServersResponse.h"
#include "common/features/servers/repository/ServersKeys.h"

namespace tanvex::common::servers {

namespace {

// How long after a new table the memory its readers freed is handed back.
constexpr qint64 kSettleMs = 1000;

void shuffle(QList<ServerModel>& list, QRandomGenerator& random)
{
    for (qsizetype i = list.size() - 1; i > 0; --i) {
        const auto j = qsizetype(random.bounded(quint64(i + 1)));
        list.swapItemsAt(i, j);
    }
}

// Sets `selected` on the model of `id` and clears it on the others; a list whose flags are all
// right already is left as it is (not copied).
void markSelected(QList<ServerModel>& list, const std::optional<QString>& id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const bool selected = id && list.at(i).id == *id;
        if (list.at(i).selected != selected) {
            list[i].selected = selected;
        }
    }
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
      m_models(m_state.asStateFlow()),
      m_scope(scope)
{
    m_scope->launch(
        m_dao->sharedServersWithoutConfig().collect([this](QList<ServerEntity> rows) { takeRows(std::move(rows)); }));
    m_scope->launch(m_refresh.asStateFlow().collect([this](quint64) { takeRefresh(); }));
    m_scope->launch(m_settings->flow(CurrentServerId()).collect([this](std::optional<QString> id) {
        takeCurrentId(std::move(id));
    }));
    refresh();
}

void ServersListHolderImpl::takeRows(QList<ServerEntity> rows)
{
    // The list keeps texts of its own, made here one after the other, rather than the read's: the
    // read made its texts among its own short-lived blocks (the rows, the database's pages) in its
    // thread's heap, which would stay pinned by them after the read's memory is freed.
    QHash<QString, QString> repeated;
    const auto own = [](const QString& text) { return QString(text.constData(), text.size()); };
    const auto shared = [&](const QString& text) {
        auto known = repeated.constFind(text);
        if (known == repeated.cend()) {
            known = repeated.insert(text, own(text));
        }
        return *known;
    };
    QList<ServerModel> list;
    list.reserve(rows.size());
    for (const ServerEntity& row : rows) {
        if (auto m = asModel(row, m_currentId && row.id == *m_currentId)) {
            m->id = own(m->id);
            m->ip = own(m->ip);
            m->city = shared(m->city);
            m->countryCode = shared(m->countryCode);
            m->countryName = shared(m->countryName);
            m->hoster = shared(m->hoster);
            m->subtype = shared(m->subtype);
            list.append(std::move(*m));
        }
    }
    rows = {};
    repeated.clear();
    shuffle(list, *m_random);
    m_list = std::move(list);
    m_hasRows = true;
    publish();
    // A new table: once the rest of what it set off has run (the observers taking the new list and
    // letting go of the old one, the other reads of the table), what they freed goes back to the
    // system, once: a table that comes before that time starts it again.
    m_release.cancel();
    m_release = m_scope->launch([]() -> coroutines::Task<void> {
        co_await coroutines::delay(kSettleMs);
        co_await coroutines::onBackground([] { utils::releaseFreedMemory(); });
    });
}

void ServersListHolderImpl::takeRefresh()
{
    m_hasRefresh = true;
    if (m_hasRows) {
        shuffle(m_list, *m_random);
    }
    publish();
}

void ServersListHolderImpl::takeCurrentId(std::optional<QString> id)
{
    m_currentId = std::move(id);
    m_hasCurrentId = true;
    markSelected(m_list, m_currentId);
    publish();
}

void ServersListHolderImpl::publish()
{
    if (m_hasRows && m_hasRefresh && m_hasCurrentId) {
        m_state.setValue(m_list);
    }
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
    // Each refresh is one new signal; the list reshuffles when it takes it.
    m_refresh.update([](quint64 n) { return n + 1; });
}

} // namespace tanvex::common::servers
