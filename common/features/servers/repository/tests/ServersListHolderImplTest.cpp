/*
 * Checks the holder of the screens' server list against a temporary database and a settings file:
 * the order and selection it publishes, its country streams, the text buffers it keeps and the
 * handing back of memory after a table change. A test writes through the DAO or the settings and
 * then turns the event loop until the holder's value shows the change, since the holder learns of
 * it through streams. The fixture's rows are saved before the test body starts, but the holder may
 * still be empty then, so tests that need its list call settle() first. The memory tests also move
 * the fixture's clock by hand.
 */
#include "common/features/servers/repository/ServersListHolderImpl.h"
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/model/ServersResponse.h"
#include "common/features/servers/repository/ServersKeys.h"
#include "common/core/utils/FreedMemory.h"

#include <QThreadPool>

#include <gmock/gmock.h>

namespace tanvex::common::servers {
namespace {

// Keeps the order of the models, because the tests compare whole orders and not just which servers
// are there.
QStringList ids(const QList<ServerModel>& models)
{
    QStringList out;
    for (const ServerModel& m : models) {
        out.append(m.id);
    }
    return out;
}

// Members are built in the order they are declared and destroyed in reverse, so the holder goes
// first, while the DAO, the settings and the generator it points to still exist.
class ServersListHolderTest : public database::testing::TempDatabase {
protected:
    void SetUp() override
    {
        QList<ServerEntity> rows;
        for (int i = 0; i < 30; ++i) {
            // The number is padded to two digits so that sorting ids as text gives the order of
            // creation (s02 before s10). Odd rows are in DE, and multiples of 3 get tier 2, so the
            // Vip servers of DE are s03, s09, s15, s21 and s27. Row s29 alone has a type that maps
            // to no model.
            rows.append(ServerEntity{QStringLiteral("s%1").arg(i, 2, 10, QChar(u'0')), "ip", "", i % 2 ? "DE" : "AT",
                                     "", "", "", "", i == 29 ? "unknown" : "ikev2", i % 3 ? 1 : 2, "", false, false,
                                     true, false});
        }
        await(dao->saveServers(rows));
    }

    // Lets the holder's streams take in what changed.
    void settle()
    {
        // The wait below ends at once if the list already holds something, so these turns give
        // changes still queued a chance to arrive first.
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
        }
        processUntil([this] { return !holder->models().value().isEmpty(); });
    }

    // Both generators have fixed seeds, so the DAO's picks and the holder's shuffles repeat from
    // run to run and a test on order does not fail by chance.
    QRandomGenerator random{11};
    std::shared_ptr<ServersDao> dao = std::make_shared<ServersDao_Impl>(*db, &random);
    std::shared_ptr<settings::SettingsStore> settings = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(m_dir.filePath(QStringLiteral("settings.ini"))));
    QRandomGenerator shuffle{3};
    std::unique_ptr<ServersListHolderImpl> holder =
        std::make_unique<ServersListHolderImpl>(dao, settings, *scope, &shuffle);
};

TEST_F(ServersListHolderTest, ModelsHoldKnownTypesInARandomOrder)
{
    settle();
    const QStringList first = ids(holder->models().value());
    // Thirty rows less s29, which has no known type.
    ASSERT_EQ(first.size(), 29);
    QStringList sorted = first;
    sorted.sort();
    EXPECT_NE(first, sorted);
    EXPECT_FALSE(first.contains(QStringLiteral("s29")));
}

TEST_F(ServersListHolderTest, RefreshReshufflesAndSelectionKeepsTheOrder)
{
    settle();
    const QStringList before = ids(holder->models().value());
    await(settings->set(CurrentServerId(), QStringLiteral("s03")));
    // The setting being written does not mean that the holder has published it, so wait for the
    // mark itself.
    processUntil([this] {
        const auto& list = holder->models().value();
        return std::any_of(list.begin(), list.end(), [](const ServerModel& m) { return m.selected; });
    });
    // A new selection changes a flag and must not move servers about under the user.
    EXPECT_EQ(ids(holder->models().value()), before);

    holder->refresh();
    // Waits for a different order, so a refresh that left the list as it was would fail here by
    // running out of time.
    processUntil([&] { return ids(holder->models().value()) != before; });
    const auto& list = holder->models().value();
    const auto selected = std::find_if(list.begin(), list.end(), [](const ServerModel& m) { return m.selected; });
    ASSERT_NE(selected, list.end());
    EXPECT_EQ(selected->id, QStringLiteral("s03"));
}

// The screens' list carries everything of a server but its configuration text, which only a
// connection reads (from the server's row, by id).
TEST_F(ServersListHolderTest, ModelsCarryEverythingButTheConfigurationText)
{
    settle();
    const ServerEntity row{QStringLiteral("cfg"),
                           QStringLiteral("10.1.2.3"),
                           QStringLiteral("Berlin"),
                           QStringLiteral("DE"),
                           QStringLiteral("Germany"),
                           QStringLiteral("Hoster"),
                           QStringLiteral("obs"),
                           QStringLiteral("client\nremote 10.1.2.3 1194\n"),
                           QStringLiteral("ovpnxortcp"),
                           2,
                           QStringLiteral("streaming"),
                           false,
                           true,
                           true,
                           true};
    // Saving replaces the shared servers, which is why the wait below can expect one model where
    // there were 29.
    await(dao->saveServers({row}));
    await(settings->set(CurrentServerId(), QStringLiteral("cfg")));
    processUntil([this] {
        const auto& list = holder->models().value();
        return list.size() == 1 && list.front().selected;
    });
    // The expected model is made from the full row and loses just its configuration, so the
    // comparison also catches another field left out of the read without configurations.
    ServerModel expected = *asModel(row, true);
    expected.config.clear();
    EXPECT_EQ(holder->models().value(), QList<ServerModel>{expected});
    // The text is missing from the screens' list alone: the row read by id still has it.
    EXPECT_EQ(await(dao->getServerById(QStringLiteral("cfg"))), row);
}

TEST_F(ServersListHolderTest, CountryStreamsAreCachedAndFilteredAtOnce)
{
    settle();
    const auto flow = holder->countryModelsFlow(QStringLiteral("DE"), AccessTier::Vip);
    // Read with no turn of the event loop in between: a new stream must start out with the
    // filtered list and not with an empty one.
    const QList<ServerModel> value = flow.value();
    EXPECT_EQ(value, holder->countryModels(holder->models().value(), QStringLiteral("DE"), AccessTier::Vip));
    // With an empty list the loop below would pass without checking a single server.
    ASSERT_FALSE(value.isEmpty());
    for (const ServerModel& m : value) {
        EXPECT_EQ(m.countryCode, QStringLiteral("DE"));
        EXPECT_EQ(m.accessTier, AccessTier::Vip);
    }
    const auto again = holder->countryModelsFlow(QStringLiteral("DE"), AccessTier::Vip);
    // Compares addresses, not contents: two streams built separately would hold equal lists in
    // different places, so equal addresses show that the second call got the cached one.
    EXPECT_EQ(&again.value(), &flow.value());
}

// A list of servers in three cities of two countries, with their hosters and subtypes.
QList<ServerEntity> citiesRows()
{
    const char* const cities[][3] = {{"Berlin", "DE", "Germany"},
                                     {"Munich", "DE", "Germany"},
                                     {"Vienna", "AT", "Austria"}};
    QList<ServerEntity> rows;
    // Each city gets four rows, each hoster six, and the subtypes split into three gaming (0, 4,
    // 8) and nine streaming, so each of these values repeats.
    for (int i = 0; i < 12; ++i) {
        const auto& [city, country, name] = cities[i % 3];
        rows.append(ServerEntity{QStringLiteral("c%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("10.0.0.%1").arg(i),
                                 QLatin1String(city), QLatin1String(country), QLatin1String(name),
                                 i % 2 ? QStringLiteral("Hoster One") : QStringLiteral("Hoster Two"), "", "", "ikev2",
                                 i % 3 ? 1 : 2, i % 4 ? QStringLiteral("streaming") : QStringLiteral("gaming"), false,
                                 false, true, false});
    }
    return rows;
}

// The real DAO, keeping the rows its last read of the screens' list handed out.
class ReadKeepingDao final : public ServersDao {
public:
    explicit ReadKeepingDao(std::shared_ptr<ServersDao> inner) : m_inner(std::move(inner)) {}
    // Holding on to the rows also keeps their buffers allocated. Were they freed, the holder's own
    // copies could land at the same addresses and look like the read's.
    QList<ServerEntity> lastRead;
    coroutines::Task<void> deleteServers() override { return m_inner->deleteServers(); }
    coroutines::Flow<QList<ServerEntity>> getPersonalServers() override { return m_inner->getPersonalServers(); }
    coroutines::Task<std::optional<ServerEntity>> getServerById(QString id) override
    {
        return m_inner->getServerById(std::move(id));
    }
    coroutines::Task<bool> hasSharedServers() override { return m_inner->hasSharedServers(); }
    coroutines::Task<void> insertServers(QList<ServerEntity> s) override
    {
        return m_inner->insertServers(std::move(s));
    }
    coroutines::Task<QList<ServerPick>> randomServerPicks(qint32 t, QStringList e) override
    {
        return m_inner->randomServerPicks(t, std::move(e));
    }
    coroutines::Task<QList<ServerPick>> serverPicksByCountryAndTier(qint32 t, QString c, QStringList e) override
    {
        return m_inner->serverPicksByCountryAndTier(t, std::move(c), std::move(e));
    }
    coroutines::Task<QList<ServerPick>> serverPicksExclCountry(qint32 t, QString c, QStringList e) override
    {
        return m_inner->serverPicksExclCountry(t, std::move(c), std::move(e));
    }
    coroutines::Task<QList<ServerEntity>> serversByIds(QStringList ids) override
    {
        return m_inner->serversByIds(std::move(ids));
    }
    coroutines::Flow<QList<ServerEntity>> sharedServers() override { return m_inner->sharedServers(); }
    coroutines::Flow<QList<ServerEntity>> sharedServersWithoutConfig() override
    {
        // Assigning a QList shares its data, so lastRead has the very text buffers that are passed
        // on to the holder. The lambda captures this, so the DAO must outlive the flow.
        return coroutines::map(m_inner->sharedServersWithoutConfig(), [this](QList<ServerEntity> rows) {
            lastRead = rows;
            return rows;
        });
    }

private:
    std::shared_ptr<ServersDao> m_inner;
};

// The screens' list keeps texts of its own rather than the read's (whose memory it would keep
// pinned), and holds each value that repeats from server to server (city, country, its name,
// hoster, subtype) once, however many servers have it.
TEST_F(ServersListHolderTest, ModelsKeepTextsOfTheirOwnAndEachRepeatedOneOnce)
{
    auto keeping = std::make_shared<ReadKeepingDao>(dao);
    QRandomGenerator order{5};
    // A second holder beside the fixture's, reading through the wrapper. It keeps a pointer to the
    // generator, which is therefore declared before it.
    ServersListHolderImpl own(keeping, settings, *scope, &order);
    await(dao->saveServers(citiesRows()));
    // Waits for both sides, as the wrapper sees the rows before the holder has published models
    // made from them.
    processUntil([&] { return own.models().value().size() == 12 && keeping->lastRead.size() == 12; });
    const QList<ServerModel> models = own.models().value();
    QSet<const QChar*> read;
    // Gathers the buffer addresses of the read. The fields compared have text in all of
    // citiesRows; empty strings in Qt can share one static buffer, which would look like a text
    // taken over from the read.
    for (const ServerEntity& row : keeping->lastRead) {
        for (const QString* text :
             {&row.id, &row.ip, &row.city, &row.country, &row.countryName, &row.host, &row.subtype}) {
            read.insert(text->constData());
        }
    }
    for (const auto& [field, text] :
         std::vector<std::pair<const char*, QString ServerModel::*>>{{"id", &ServerModel::id},
                                                                     {"ip", &ServerModel::ip},
                                                                     {"city", &ServerModel::city},
                                                                     {"countryCode", &ServerModel::countryCode},
                                                                     {"countryName", &ServerModel::countryName},
                                                                     {"hoster", &ServerModel::hoster},
                                                                     {"subtype", &ServerModel::subtype}}) {
        // Maps each value to the addresses it is held at. "Berlin" occurs in four models, and must
        // still have one address here.
        QHash<QString, QSet<const QChar*>> copies;
        for (const ServerModel& m : models) {
            EXPECT_FALSE(read.contains((m.*text).constData()))
                << field << " is the read's: " << (m.*text).toStdString();
            copies[m.*text].insert((m.*text).constData());
        }
        for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
            EXPECT_EQ(it.value().size(), 1) << field << " " << it.key().toStdString() << " is held more than once";
        }
    }
}

// Once a new table has settled (its observers took the new list and let go of the old one), the
// memory they freed is handed back, once, and not before.
TEST_F(ServersListHolderTest, ANewTableHandsBackTheMemoryFreedOnceItSettled)
{
    settle();
    // What the first tables set off is over.
    m_clock->advanceBy(60'000);
    // Lets releases already under way finish, so that they are counted in the starting value and
    // not taken for the new table's.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    const unsigned long long before = utils::freedMemoryReleases();

    coroutines::drive(dao->saveServers(citiesRows()));
    processUntil([this] { return holder->models().value().size() == 12; });
    // The wait is 1000 on this clock: at 999 nothing may have been handed back, and the single
    // step further down completes it.
    m_clock->advanceBy(999);
    coroutines::settle(*m_clock);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(utils::freedMemoryReleases(), before) << "handed back before the table settled";
    m_clock->advanceBy(1);
    processUntil([&] { return utils::freedMemoryReleases() > before; });
    // Runs whatever is still due before the final count, so that a second release would show up as
    // before + 2.
    coroutines::settle(*m_clock);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(utils::freedMemoryReleases(), before + 1);
}

// A newer table before the last one settled (two saves of a refresh a moment apart): what they
// freed is handed back once, when the newer one has settled, not when the first one would have.
TEST_F(ServersListHolderTest, ATableBeforeTheLastSettledHandsTheMemoryBackOnceWhenTheNewerSettled)
{
    settle();
    m_clock->advanceBy(60'000);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    const unsigned long long before = utils::freedMemoryReleases();

    coroutines::drive(dao->saveServers(citiesRows()));
    processUntil([this] { return holder->models().value().size() == 12; });
    m_clock->advanceBy(500);
    // One row fewer, so that the wait below can tell the newer table (11) from the first (12).
    QList<ServerEntity> newer = citiesRows();
    newer.removeLast();
    coroutines::drive(dao->saveServers(newer));
    processUntil([this] { return holder->models().value().size() == 11; });
    // The first table would have settled at 1000. The newer one came at 500 and settles at 1500,
    // and this step leads to 1499, so a release by now could come only from a timer that the newer
    // table failed to restart.
    m_clock->advanceBy(999); // the first table's settle is long over
    coroutines::settle(*m_clock);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(utils::freedMemoryReleases(), before) << "handed back before the newer table settled";
    m_clock->advanceBy(1);
    processUntil([&] { return utils::freedMemoryReleases() > before; });
    coroutines::settle(*m_clock);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(utils::freedMemoryReleases(), before + 1);
}

} // namespace
} // namespace tanvex::common::servers
