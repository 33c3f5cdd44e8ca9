/*
 * Exercises the servers table access object against a temporary SQLite database, then the free
 * function pickServers against a mocked one. Most tests save a small list through the object under
 * test and read it back through its tasks, while the streams are watched by collectors running on
 * the fixture's scope. Where a test needs something the object does not offer, such as a trigger,
 * a damaged table or a lowered SQLite limit, it goes to a raw connection or to the database's own
 * reader or writer connection. Each parameterised pick case names a query and the ids it must
 * return.
 */
#include "common/core/cache/database/MainDatabaseSchema.h"
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/features/servers/dao/ServersDao_Impl.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace tanvex::common::servers {
namespace {

using coroutines::Flow;
using coroutines::Task;
using ::testing::_;
using ::testing::UnorderedElementsAreArray;

// Rows built here differ only in what the arguments set, so two rows with one country share every
// other text by value. Tests that need a row's own address, configuration or flags change the
// returned entity afterwards.
ServerEntity server(QString id, QString country, qint32 tier, bool personal = false, bool optimal = false)
{
    return ServerEntity{id,
                        QStringLiteral("10.0.0.1"),
                        QStringLiteral("City"),
                        country,
                        country + QStringLiteral(" name"),
                        QStringLiteral("hoster"),
                        QStringLiteral("obs"),
                        QStringLiteral("config"),
                        QStringLiteral("openvpn_xor"),
                        tier,
                        QStringLiteral("sub"),
                        personal,
                        optimal,
                        true,
                        false};
}

// Keeps the order and any repeated ids, so one helper serves both the tests that compare exact
// order and those that compare as a set.
QStringList idsOf(const QList<ServerEntity>& list)
{
    QStringList ids;
    for (const ServerEntity& s : list) {
        ids.append(s.id);
    }
    return ids;
}

QStringList idsOf(const QList<ServerPick>& list)
{
    QStringList ids;
    for (const ServerPick& p : list) {
        ids.append(p.id);
    }
    return ids;
}

// a..e shared, f and g personal.
QList<ServerEntity> catalogue()
{
    // The rows are chosen so that each filter has something to leave out. The personal g has the
    // same country and tier as the shared b, so a pick that ignored the personal flag would return
    // both. The tier of e is -1, which lets a limit below zero still match one row, and a is the
    // sole optimal row.
    return {server(QStringLiteral("a"), QStringLiteral("DE"), 0, false, true),
            server(QStringLiteral("b"), QStringLiteral("DE"), 1),
            server(QStringLiteral("c"), QStringLiteral("DE"), 2),
            server(QStringLiteral("d"), QStringLiteral("AT"), 0),
            server(QStringLiteral("e"), QStringLiteral("AT"), -1),
            server(QStringLiteral("f"), QStringLiteral("FR"), 1, true),
            server(QStringLiteral("g"), QStringLiteral("DE"), 1, true)};
}

// GoogleTest makes a new fixture object for each test, so the kept scan, the random state and the
// dao start afresh each time.
class ServersDaoTest : public database::testing::TempDatabase {
protected:
    // Collects every list a stream emits.
    std::shared_ptr<std::vector<QStringList>> observe(Flow<QList<ServerEntity>> flow)
    {
        // The collector goes on running after this function returns, so the list is held jointly
        // by the coroutine and the test, which polls its size to learn how many emissions have
        // arrived.
        auto seen = std::make_shared<std::vector<QStringList>>();
        scope->launch([flow, seen]() -> Task<void> {
            co_await flow.collect([seen](QList<ServerEntity> list) { seen->push_back(idsOf(list)); });
        });
        return seen;
    }

    // The fixed seed makes the draws repeat from run to run. It is declared before dao, which
    // receives its address, so it is constructed first and destroyed after the fixture's own hold
    // on dao is gone.
    QRandomGenerator random{42};
    std::shared_ptr<ServersDao_Impl> dao = std::make_shared<ServersDao_Impl>(*db, &random);
};

TEST_F(ServersDaoTest, SaveServersReplacesEveryRowAndStreamsSeeOnlyTheEndState)
{
    auto shared = observe(dao->sharedServers());
    auto personal = observe(dao->getPersonalServers());
    // Both streams must have delivered their first list before the save. Otherwise the first
    // emission could already hold the new rows, and the counts awaited below would not be reached.
    processUntil([&] { return shared->size() == 1 && personal->size() == 1; });
    EXPECT_TRUE(shared->front().isEmpty()); // before the first download

    await(dao->saveServers(catalogue()));
    processUntil([&] { return shared->size() == 2 && personal->size() == 2; });
    // Only the two AT rows are checked by position; the DE rows that follow are compared as part
    // of a set.
    EXPECT_EQ(shared->back().mid(0, 2), (QStringList{QStringLiteral("d"), QStringLiteral("e")})); // AT before DE
    EXPECT_THAT(shared->back(), UnorderedElementsAreArray(QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_THAT(personal->back(), UnorderedElementsAreArray(QStringList{"f", "g"}));

    await(dao->saveServers({server(QStringLiteral("x"), QStringLiteral("US"), 0)}));
    processUntil([&] { return shared->size() == 3; });
    EXPECT_EQ(shared->back(), QStringList{QStringLiteral("x")});
    // The new list has no personal row, so the personal stream must report that f and g are gone
    // by emitting an empty list.
    processUntil([&] { return personal->size() == 3; });
    EXPECT_TRUE(personal->back().isEmpty());
    // Never the empty table between the delete and the insert.
    EXPECT_FALSE(std::any_of(shared->begin() + 1, shared->end(), [](const QStringList& l) { return l.isEmpty(); }));

    // Saving an empty list comes after the check for empty emissions, because here an empty table
    // is the true end state and the stream has to emit it.
    EXPECT_TRUE(await(dao->hasSharedServers()));
    await(dao->saveServers({}));
    EXPECT_FALSE(await(dao->hasSharedServers()));
    processUntil([&] { return shared->size() == 4; });
    EXPECT_TRUE(shared->back().isEmpty());
}

// The list the screens keep: the shared rows without their configuration texts, read again after
// every committed write; the texts that repeat from row to row are held once.
TEST_F(ServersDaoTest, SharedServersWithoutConfigAreTheSharedRowsLessTheirConfigurationTexts)
{
    auto seen = std::make_shared<std::vector<QList<ServerEntity>>>();
    scope->launch([flow = dao->sharedServersWithoutConfig(), seen]() -> Task<void> {
        co_await flow.collect([seen](QList<ServerEntity> list) { seen->push_back(std::move(list)); });
    });
    processUntil([&] { return seen->size() == 1; });
    EXPECT_TRUE(seen->front().isEmpty());

    // One row gets a configuration text of its own and another a null subtype, so the comparison
    // covers rows that are not all alike in their texts.
    QList<ServerEntity> rows = catalogue();
    rows[1].config = QStringLiteral("client\nremote 10.0.0.2 1194\n");
    rows[2].subtype = QString();
    await(dao->saveServers(rows));
    processUntil([&] { return seen->size() == 2; });
    QList<ServerEntity> expected;
    // Each row is copied, because the expected form also lacks obsKey, not just config, while rows
    // keeps what was saved.
    for (ServerEntity row : rows) {
        if (!row.isPersonal) {
            row.config.clear();
            row.obsKey.clear();
            expected.append(row);
        }
    }
    // This reference points into the vector, which may move its elements when another list is
    // added, so it is used only until the next save.
    const QList<ServerEntity>& read = seen->back();
    EXPECT_THAT(read, UnorderedElementsAreArray(expected));
    for (const ServerEntity& row : read) {
        // Comparing the data pointers shows that the strings share one buffer; comparing the texts
        // would pass for separate copies as well.
        EXPECT_EQ(row.city.constData(), read.front().city.constData());
        EXPECT_EQ(row.host.constData(), read.front().host.constData());
        EXPECT_EQ(row.type.constData(), read.front().type.constData());
    }

    await(dao->saveServers({server(QStringLiteral("x"), QStringLiteral("US"), 0)}));
    processUntil([&] { return seen->size() == 3; });
    EXPECT_EQ(idsOf(seen->back()), QStringList{QStringLiteral("x")});
}

// A read of many rows makes one text of each value that repeats (a city, a country, a hoster, a
// type) and keeps what is the row's own (its id, address and configuration).
TEST_F(ServersDaoTest, RowsOfOneReadShareTheTextsThatRepeat)
{
    QList<ServerEntity> rows;
    // Even rows are AT and odd rows DE, which gives three rows to each country. Every
    // configuration text is different, so none of them has a twin to share with.
    for (int i = 0; i < 6; ++i) {
        ServerEntity row = server(QStringLiteral("s%1").arg(i), i % 2 ? QStringLiteral("DE") : QStringLiteral("AT"), 1);
        row.config = QStringLiteral("remote 10.0.0.%1").arg(i);
        rows.append(row);
    }
    await(dao->saveServers(rows));
    auto seen = std::make_shared<std::vector<QList<ServerEntity>>>();
    scope->launch([flow = dao->sharedServers(), seen]() -> Task<void> {
        co_await flow.collect([seen](QList<ServerEntity> list) { seen->push_back(std::move(list)); });
    });
    processUntil([&] { return seen->size() == 1; });
    const QList<ServerEntity>& read = seen->front();
    EXPECT_THAT(read, UnorderedElementsAreArray(rows));
    ASSERT_EQ(read.size(), 6);
    for (const ServerEntity& row : read) {
        // The search skips the row itself by address. With three rows per country another one
        // exists, so the result can be dereferenced without comparing it to end().
        const ServerEntity& same = *std::find_if(read.begin(), read.end(), [&](const ServerEntity& other) {
            return &other != &row && other.country == row.country;
        });
        EXPECT_EQ(row.country.constData(), same.country.constData());
        EXPECT_EQ(row.countryName.constData(), same.countryName.constData());
        EXPECT_EQ(row.subtype.constData(), read.front().subtype.constData());
        EXPECT_NE(row.config.constData(), same.config.constData());
    }
}

TEST_F(ServersDaoTest, RowsRoundTripAndTheLaterOfTwoRowsWithOneIdWins)
{
    // Both rows carry the same id within one call. The second differs in its city, written in
    // non-Latin letters to take the text encoding through storage as well, and in two flags.
    ServerEntity first = server(QStringLiteral("a"), QStringLiteral("DE"), 3, true, true);
    ServerEntity second = first;
    second.city = QStringLiteral("Другой город");
    second.isRunning = false;
    second.radius = true;
    await(dao->saveServers({first, second}));

    EXPECT_EQ(await(dao->getServerById(QStringLiteral("a"))), second);
    EXPECT_EQ(await(dao->getServerById(QStringLiteral("nope"))), std::nullopt);
    EXPECT_EQ(await(dao->serversByIds({QStringLiteral("a")})), QList<ServerEntity>{second}); // personal too
    EXPECT_TRUE(await(dao->serversByIds({})).isEmpty());
}

// Rows go in many a statement: across statements, with fewer parameters allowed than a statement
// of the most rows takes, the rows keep their order and the later of two with one id wins.
TEST_F(ServersDaoTest, ALongListKeepsItsOrderAcrossStatements)
{
    // With one parameter for each of the entity's fifteen fields, these limits leave room for at
    // most 66, 6 and 1 rows in a statement. The 123 rows therefore need several statements at
    // every limit, and rows 10 and 70 fall into different ones.
    for (const int limit : {999, 100, 15}) {
        SCOPED_TRACE(limit);
        // The writer connection runs the inserts: a write sets its limit.
        await(db->write([limit](database::SqliteConnection& c) {
            sqlite3_limit(c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, limit);
        }));
        QList<ServerEntity> list;
        QStringList ids;
        for (int i = 0; i < 123; ++i) {
            list.append(server(QStringLiteral("r%1").arg(i), QStringLiteral("DE"), 0));
            ids.append(list.back().id);
        }
        // Row 70 takes the id of row 10, so 122 rows remain and r10 must stand at the later place.
        // The expected ids drop index 70 first, so that index 10 is not shifted, and then index
        // 10. After that r69 is at 68 and r71 at 69, so inserting at 69 puts r10 between them.
        list[70].id = QStringLiteral("r10");
        list[70].city = QStringLiteral("Later");
        ids.removeAt(70);
        ids.removeAt(10);
        ids.insert(69, QStringLiteral("r10"));
        await(dao->saveServers(list));
        QStringList stored;
        {
            // Reading by rowid shows the stored order itself, without the sorting a query of the
            // dao might add. The block ends the statement, then this hold on the connection,
            // before the next round writes.
            auto c = raw();
            database::SqliteStatement stmt = c->prepare(u"SELECT id FROM servers ORDER BY rowid");
            while (stmt.step()) {
                stored.append(stmt.getText(0));
            }
        }
        EXPECT_EQ(stored, ids);
        EXPECT_EQ(await(dao->getServerById(QStringLiteral("r10")))->city, QStringLiteral("Later"));
    }
}

// Replacing a list deletes and inserts in one transaction with no savepoint inside it: a
// savepoint keeps, in memory, a copy of every page that each statement inside it changes until it
// ends, which for a long list is several times the table.
TEST_F(ServersDaoTest, ReplacingAListTakesNoSavepoint)
{
    // The first save happens before tracing starts, so the traced replacement has rows to delete.
    await(dao->saveServers(catalogue()));
    struct Trace {
        std::mutex mutex;
        QStringList statements;
        static int record(unsigned, void* self, void*, void* sql)
        {
            // For a statement event SQLite passes the context pointer given at registration and,
            // as the last argument, the statement's SQL text. The text is copied under the lock,
            // since the callback runs on whichever thread executes the statement.
            auto* trace = static_cast<Trace*>(self);
            std::lock_guard lock(trace->mutex);
            trace->statements.append(QString::fromUtf8(static_cast<const char*>(sql)));
            return 0;
        }
    } trace;
    // The trace is set from inside a write, so it lands on the connection that saveServers uses. A
    // null target clears the mask and the callback.
    const auto traceWriter = [this](Trace* to) {
        await(db->write([to](database::SqliteConnection& c) {
            sqlite3_trace_v2(c.handle(), to ? SQLITE_TRACE_STMT : 0, to ? &Trace::record : nullptr, to);
        }));
    };
    traceWriter(&trace);
    await(dao->saveServers({server(QStringLiteral("x"), QStringLiteral("US"), 0)}));
    // Tracing has to end before trace goes out of scope, as the connection would otherwise keep a
    // pointer to a destroyed local.
    traceWriter(nullptr);
    std::lock_guard lock(trace.mutex);
    EXPECT_TRUE(std::any_of(trace.statements.begin(), trace.statements.end(), [](const QString& sql) {
        return sql.startsWith(u"DELETE FROM servers");
    })) << trace.statements.join(u'\n').toStdString();
    for (const QString& sql : trace.statements) {
        EXPECT_FALSE(sql.contains(u"SAVEPOINT", Qt::CaseInsensitive)) << sql.toStdString();
    }
    EXPECT_EQ(idsOf(await(dao->serversByIds({QStringLiteral("a"), QStringLiteral("x")}))),
              QStringList{QStringLiteral("x")});
}

TEST_F(ServersDaoTest, FailedInsertKeepsTheFormerRows)
{
    await(dao->saveServers(catalogue()));
    // The trigger is stored in the database file, so it also acts on inserts made through the
    // dao's connection. It aborts just for the id bad and lets other rows in.
    raw()->execSQL(u"CREATE TRIGGER refuse BEFORE INSERT ON servers WHEN NEW.id = 'bad' "
                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // By the time bad is refused, the old rows have been deleted in the same transaction, so
    // keeping them depends on the delete being rolled back together with the insert.
    const Error error = failureOf(dao->saveServers({server(QStringLiteral("new"), QStringLiteral("DE"), 0),
                                                    server(QStringLiteral("bad"), QStringLiteral("DE"), 0)}));
    EXPECT_EQ(error.kind, ErrorKind::Database);
    EXPECT_THAT(error.message.toStdString(), ::testing::HasSubstr("refused"));
    // All seven former ids must still be found, the personal ones included, because serversByIds
    // does not filter on that flag.
    EXPECT_EQ(idsOf(await(dao->serversByIds(idsOf(catalogue())))).size(), catalogue().size());
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. The expected ids are compared without regard to order.
struct PickCase {
    const char* name;
    std::function<Task<QList<ServerPick>>(ServersDao&)> query;
    QStringList expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickStatementTest : public ServersDaoTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickStatementTest, SelectsSharedServersByCountryTierAndExclusions)
{
    await(dao->saveServers(catalogue()));
    const QList<ServerPick> picks = await(GetParam().query(*dao));
    EXPECT_THAT(idsOf(picks), UnorderedElementsAreArray(GetParam().expected));
}

const QString DE = QStringLiteral("DE");
const QString AT = QStringLiteral("AT");

// The country query matches the tier exactly: DE at 1 gives b but not a, whose tier is 0. The
// other two take every tier up to the limit, so all countries but DE at 1 give d and e, and at -1
// just e. Excluding AT at tier 1 leaves a and b, and b is then excluded by id, while the unknown x
// changes nothing. The id that looks like SQL must be compared as plain text: it matches no row,
// so a stays and only c is left out.
INSTANTIATE_TEST_SUITE_P(
    Picks, PickStatementTest,
    ::testing::Values(
        PickCase{"CountryExactTier", [](ServersDao& d) { return d.serverPicksByCountryAndTier(1, DE, {}); }, {"b"}},
        PickCase{"CountryTierZero", [](ServersDao& d) { return d.serverPicksByCountryAndTier(0, DE, {}); }, {"a"}},
        PickCase{"CountryExcluded", [](ServersDao& d) { return d.serverPicksByCountryAndTier(0, DE, {"a"}); }, {}},
        PickCase{"OtherCountriesUpToTier",
                 [](ServersDao& d) { return d.serverPicksExclCountry(1, DE, {}); },
                 {"d", "e"}},
        PickCase{"OtherCountriesBelowZero", [](ServersDao& d) { return d.serverPicksExclCountry(-1, DE, {}); }, {"e"}},
        PickCase{"OtherCountriesExcluded",
                 [](ServersDao& d) { return d.serverPicksExclCountry(1, AT, {"b", "x"}); },
                 {"a"}},
        PickCase{"RandomUpToTier", [](ServersDao& d) { return d.randomServerPicks(1, {}); }, {"a", "b", "d", "e"}},
        PickCase{"RandomExcluded", [](ServersDao& d) { return d.randomServerPicks(2, {"a", "c"}); }, {"b", "d", "e"}},
        PickCase{"IdsThatLookLikeSql",
                 [](ServersDao& d) { return d.randomServerPicks(2, {"a') OR 1=1 --", "c"}); },
                 {"a", "b", "d", "e"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServersDaoTest, PicksCarryTierAndOptimalFlag)
{
    await(dao->saveServers(catalogue()));
    EXPECT_EQ(await(dao->serverPicksByCountryAndTier(0, DE, {})),
              (QList<ServerPick>{ServerPick{QStringLiteral("a"), 0, true}}));
}

// The picks are drawn from a scan kept while the table is unchanged: each committed change shows
// in the next pick, a pick made before a write and run after it sees the write, and inside a
// write transaction the picks see the rows it has not committed yet.
TEST_F(ServersDaoTest, PicksSeeEveryCommittedChangeAndTheirOwnTransaction)
{
    await(dao->saveServers(catalogue()));
    EXPECT_THAT(idsOf(await(dao->randomServerPicks(2, {}))),
                UnorderedElementsAreArray(QStringList{"a", "b", "c", "d", "e"}));
    // insertServers adds to the table, unlike saveServers, so h joins the five shared rows. The
    // pick before it has already used a scan, which this write must make stale.
    await(dao->insertServers({server(QStringLiteral("h"), AT, 0)}));
    EXPECT_THAT(idsOf(await(dao->randomServerPicks(2, {}))),
                UnorderedElementsAreArray(QStringList{"a", "b", "c", "d", "e", "h"}));
    EXPECT_THAT(idsOf(await(dao->serverPicksExclCountry(0, DE, {}))),
                UnorderedElementsAreArray(QStringList{"d", "e", "h"}));
    await(dao->deleteServers());
    EXPECT_TRUE(await(dao->randomServerPicks(2, {})).isEmpty());

    // Calling the method only creates the task; its read takes place when it is awaited after the
    // insert, so j must be in the result.
    Task<QList<ServerPick>> early = dao->randomServerPicks(2, {});
    await(dao->insertServers({server(QStringLiteral("j"), AT, 0)}));
    EXPECT_EQ(idsOf(await(std::move(early))), QStringList{QStringLiteral("j")});

    std::vector<QStringList> inside;
    run([&]() -> Task<void> {
        co_await db->withTransaction([&]() -> Task<void> {
            // The table already holds j, but that row is AT with tier 0, so a DE pick at tier 1
            // can return nothing but the uncommitted i.
            co_await dao->insertServers({server(QStringLiteral("i"), DE, 1)});
            inside.push_back(idsOf(co_await dao->serverPicksByCountryAndTier(1, DE, {})));
        });
    });
    EXPECT_EQ(inside, std::vector<QStringList>{QStringList{QStringLiteral("i")}});
    EXPECT_EQ(idsOf(await(dao->serverPicksByCountryAndTier(1, DE, {}))), QStringList{QStringLiteral("i")});

    // A transaction that fails leaves the picks as they were.
    (void)failureOf(db->withTransaction([&]() -> Task<void> {
        // The pick inside this transaction sees an emptied table. If its result were kept as the
        // scan for later picks, the check after the rollback would find no rows in place of i and
        // j.
        co_await dao->deleteServers();
        (void)co_await dao->randomServerPicks(2, {});
        throw ErrorException(Error(ErrorKind::Database, QStringLiteral("undone")));
    }));
    EXPECT_THAT(idsOf(await(dao->randomServerPicks(2, {}))), UnorderedElementsAreArray(QStringList{"i", "j"}));
}

// After a save the picks' scan is made in the background: the first pick finds it ready. (A row
// written behind the database's back, which no change count sees, shows that the pick did not
// read the table itself.)
TEST_F(ServersDaoTest, TheScanOfANewListIsMadeBeforeTheFirstPick)
{
    await(dao->saveServers(catalogue()));
    // Waiting for the pool lets the background scan finish, and processing events runs whatever it
    // posted back to this thread. Without this the raw delete could come before the scan, which
    // would then miss a.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    raw()->execSQL(u"DELETE FROM servers WHERE id = 'a'");
    EXPECT_THAT(idsOf(await(dao->randomServerPicks(2, {}))),
                UnorderedElementsAreArray(QStringList{"a", "b", "c", "d", "e"}));
}

// The picks keep the table's order, as the statements return the rows of a scan.
TEST_F(ServersDaoTest, PicksComeInTheOrderOfTheTable)
{
    QList<ServerEntity> list;
    QStringList ids;
    for (int i = 0; i < 40; ++i) {
        // As 17 and 40 have no common factor, i * 17 % 40 gives forty different numbers. The ids
        // start s0, s17, s34, s11, which is neither numeric nor text order, so a result sorted by
        // id would fail.
        ids.append(QStringLiteral("s%1").arg((i * 17) % 40));
        list.append(server(ids.back(), i % 2 ? DE : AT, i % 3));
    }
    await(dao->saveServers(list));
    EXPECT_EQ(idsOf(await(dao->randomServerPicks(2, {}))), ids);
    QStringList germanTier1;
    for (int i = 0; i < 40; ++i) {
        // Odd positions are DE and the tier is i % 3, so the matching positions are 1, 7, 13, 19,
        // 25, 31 and 37, beginning with s17 and s39.
        if (i % 2 && i % 3 == 1) {
            germanTier1.append(ids.at(i));
        }
    }
    EXPECT_EQ(idsOf(await(dao->serverPicksByCountryAndTier(1, DE, {}))), germanTier1);
}

TEST_F(ServersDaoTest, ListsBeyondTheParameterLimitStillWork)
{
    await(dao->saveServers(catalogue()));
    // Sequential reads run on the same reader connection: lower its limit far below the lists.
    const int limit = await(db->read([](database::SqliteConnection& c) {
        sqlite3_limit(c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 50);
        return c.variableLimit();
    }));
    // If the lowered limit had not taken effect, the long lists might fit in one statement and the
    // checks below would prove nothing, so the test stops here.
    ASSERT_EQ(limit, 50);
    QStringList many;
    for (int i = 0; i < 400; ++i) {
        many.append(QStringLiteral("missing-%1").arg(i));
    }
    // The two real ids come last, at positions 401 and 402, far beyond the limit of 50. A list cut
    // short there would let a and b through the exclusions and lose them in serversByIds.
    many.append({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_THAT(idsOf(await(dao->randomServerPicks(5, many))), UnorderedElementsAreArray(QStringList{"c", "d", "e"}));
    EXPECT_THAT(idsOf(await(dao->serverPicksByCountryAndTier(1, DE, many))), ::testing::IsEmpty());
    EXPECT_THAT(idsOf(await(dao->serversByIds(many))), UnorderedElementsAreArray(QStringList{"a", "b"}));
}

TEST_F(ServersDaoTest, DrawsAtMostLimitServersBestTierFirst)
{
    QList<ServerEntity> list;
    for (int i = 0; i < 6; ++i) {
        list.append(server(QStringLiteral("t0-%1").arg(i), DE, 0, false, i == 5));
        list.append(server(QStringLiteral("t1-%1").arg(i), AT, 1, false, i == 5));
    }
    await(dao->saveServers(list));

    // Leaving out t1-0 leaves five servers of tier 1 and six of tier 0. A limit of 7 takes all
    // five of tier 1, then t0-5 as the optimal one of tier 0, then one more of tier 0 that depends
    // on the draw.
    const QList<ServerEntity> random = await(dao->sharedRandomServers(1, {QStringLiteral("t1-0")}, 7));
    ASSERT_EQ(random.size(), 7);
    EXPECT_EQ(random.front().id, QStringLiteral("t1-5")); // tier 1, optimal
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(random.at(i).accessTier, 1);
    }
    EXPECT_EQ(random.at(5).id, QStringLiteral("t0-5")); // tier 0, optimal first among tier 0
    EXPECT_FALSE(idsOf(random).contains(QStringLiteral("t1-0")));

    const QList<ServerEntity> country = await(dao->sharedServersByCountryAndTier(0, DE, {}, 2));
    EXPECT_EQ(country.size(), 2);
    EXPECT_TRUE(std::all_of(country.begin(), country.end(), [](const ServerEntity& s) { return s.country == u"DE"; }));
    // Here the limit exceeds the six AT servers that match, so all of them come back; a limit of
    // zero returns an empty list.
    EXPECT_THAT(await(dao->sharedServersExclCountry(1, DE, {}, 10)).size(), 6);
    EXPECT_TRUE(await(dao->sharedServersExclCountry(1, DE, {}, 0)).isEmpty());
}

TEST_F(ServersDaoTest, MissingColumnFailsTheRead)
{
    {
        // The table is rebuilt with just id and country, before the dao's first read in this test.
        // The lookup by id can still be expressed, so the failure reported is about a column the
        // entity needs.
        auto c = raw();
        database::MainDatabaseSchema::createAllTables(*c);
        c->execSQL(u"DROP TABLE servers");
        c->execSQL(u"CREATE TABLE servers (id TEXT NOT NULL, country TEXT NOT NULL, PRIMARY KEY(id))");
        c->execSQL(u"PRAGMA user_version = 3");
    }
    const Error error = failureOf(dao->serversByIds({QStringLiteral("a")}));
    EXPECT_THAT(error.message.toStdString(), ::testing::StartsWith("Column 'ip' does not exist"));
}

// Methods of the interface that are not mocked here, such as sharedServersWithoutConfig, keep the
// body of the base class; without one this class would be abstract and could not be created.
class MockServersDao : public ServersDao {
public:
    using ServersDao::ServersDao;
    MOCK_METHOD(Task<void>, deleteServers, (), (override));
    MOCK_METHOD(Flow<QList<ServerEntity>>, getPersonalServers, (), (override));
    MOCK_METHOD(Task<std::optional<ServerEntity>>, getServerById, (QString), (override));
    MOCK_METHOD(Task<bool>, hasSharedServers, (), (override));
    MOCK_METHOD(Task<void>, insertServers, (QList<ServerEntity>), (override));
    MOCK_METHOD(Task<QList<ServerPick>>, randomServerPicks, (qint32, QStringList), (override));
    MOCK_METHOD(Task<QList<ServerPick>>, serverPicksByCountryAndTier, (qint32, QString, QStringList), (override));
    MOCK_METHOD(Task<QList<ServerPick>>, serverPicksExclCountry, (qint32, QString, QStringList), (override));
    MOCK_METHOD(Task<QList<ServerEntity>>, serversByIds, (QStringList), (override));
    MOCK_METHOD(Flow<QList<ServerEntity>>, sharedServers, (), (override));
};

TEST_F(ServersDaoTest, PickServersKeepsThePickOrderLeavesOutMissingRowsAndSkipsTheQueryWhenNothingIsKept)
{
    MockServersDao mock;
    const QList<ServerPick> picks{{QStringLiteral("low"), 0, true},
                                  {QStringLiteral("gone"), 2, false},
                                  {QStringLiteral("high"), 3, false}};
    // byTier puts the higher tier first, so a limit of 2 keeps high (3) and gone (2) and drops low
    // (0) although it is optimal. The row missing for gone is not replaced by low, so one server
    // is returned.
    EXPECT_CALL(mock, serversByIds(QStringList{QStringLiteral("high"), QStringLiteral("gone")}))
        .WillOnce([](QStringList) -> Task<QList<ServerEntity>> {
            // Rows in another order than asked, one of them missing.
            co_return QList<ServerEntity>{server(QStringLiteral("high"), DE, 3)};
        });
    const QList<ServerEntity> kept = await(pickServers(mock, picks, byTier, 2, random));
    EXPECT_EQ(idsOf(kept), QStringList{QStringLiteral("high")});

    // The expectation above allows a single call. A query made for a limit of zero or for an empty
    // pick list would be a second one and fail the test.
    EXPECT_TRUE(await(pickServers(mock, picks, byTier, 0, random)).isEmpty());
    EXPECT_TRUE(await(pickServers(mock, {}, byTier, 5, random)).isEmpty());
}

TEST_F(ServersDaoTest, PickServersShufflesEqualPicksWithTheGivenRandomSource)
{
    ::testing::NiceMock<MockServersDao> mock;
    // All twenty picks have the same tier and flag, so byTier cannot tell them apart and their
    // order comes from the shuffle alone.
    QList<ServerPick> picks;
    for (int i = 0; i < 20; ++i) {
        picks.append({QString::number(i), 1, false});
    }
    ON_CALL(mock, serversByIds(_)).WillByDefault([](QStringList ids) -> Task<QList<ServerEntity>> {
        QList<ServerEntity> rows;
        for (const QString& id : ids) {
            rows.append(server(id, DE, 1));
        }
        co_return rows;
    });
    // Each call starts a new generator from the seed, since a shared one would have moved on
    // between calls. The limit of 20 keeps every pick, so the whole order is compared, and fixed
    // seeds make the inequalities below give the same outcome on each run.
    auto orderWithSeed = [&](quint32 seed) {
        QRandomGenerator r(seed);
        return idsOf(await(pickServers(mock, picks, byTier, 20, r)));
    };
    EXPECT_EQ(orderWithSeed(1), orderWithSeed(1));
    EXPECT_NE(orderWithSeed(1), orderWithSeed(2));
    EXPECT_NE(orderWithSeed(1), idsOf(picks));
}

} // namespace
} // namespace tanvex::common::servers
