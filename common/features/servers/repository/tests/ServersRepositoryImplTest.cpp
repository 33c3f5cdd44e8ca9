// NetworkTestSupport.h defines the QString printer; TempDatabase.h then leaves it out.
#include "common/core/network/http/tests/NetworkTestSupport.h"
#define TANVEX_TEST_QSTRING_PRINTTO
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/network/domains/tests/FakeApiDomainsSource.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/repository/ServersKeys.h"
#include "common/features/servers/repository/ServersRepositoryImpl.h"
#include "common/features/servers/repository/tests/Fakes.h"
#include "common/features/servers/repository/tests/ServerListFixture.h"
#include "common/core/utils/FreedMemory.h"
#include "common/core/utils/files/tests/FileSizeLimit.h"
#include "common/core/utils/tests/GzipBomb.h"
#include "tests/support/https_test_server/HttpsTestServer.h"
#include "tests/support/CaseText.h"
#include "tests/support/LoggedMessages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <functional>

#include <gmock/gmock.h>

namespace tanvex::common::servers {
namespace {

using coroutines::Task;
using tests::HttpsTestServer;
using Reply = HttpsTestServer::Reply;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

Reply ok(const QByteArray& body)
{
    return Reply{.status = 200, .contentType = QStringLiteral("text/plain"), .body = body};
}

// Builds the plain JSON, before it is compressed and enciphered. A null `list` leaves the field
// out, while the text "null" writes a JSON null; the bad bodies need the two apart.
QByteArray document(const QByteArray& list, bool withOvpn = true)
{
    QByteArray doc = "{\"ok\":true";
    if (withOvpn) {
        doc += ",\"ovpn\":{\"key\":\"key\",\"cert\":\"cert\",\"ca\":\"ca\",\"tls-crypt\":\"tls-crypt\"}";
    }
    if (!list.isNull()) {
        doc += ",\"list\":" + list;
    }
    return doc + "}";
}

// All three entries get stored, but just two have a type that maps to a model. The number 123 as a
// guid becomes the id "123", and the missing city of the second entry is accepted.
const QByteArray kTwoServers =
    R"([{"guid":"s1","city":"Berlin","country":"DE","server_type":"openvpn_xor","is_vip":"true"},
        {"guid":123,"country":"AT","server_type":"ikev2"},
        {"guid":"s3","country":"FR","server_type":"wireguard"}])";

// Runs the repository with a database, a settings file and HTTP requests to a local server with
// two domains; the account is a fake. The members build on one another in the order they are
// declared, the repository last.
class ServersRepositoryTest : public database::testing::TempDatabase {
protected:
    // GoogleTest runs this once for each suite, including the suites derived from this one, so
    // every suite starts a server of its own and the one before it must have been deleted.
    static void SetUpTestSuite()
    {
        server = new HttpsTestServer({{.name = QStringLiteral("a"), .tls = false},
                                      {.name = QStringLiteral("b"), .tls = false}},
                                     tests::pkiDirectory());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        // The server outlives a single test, so replies and recorded requests of the previous test
        // are dropped here; the request counts below rely on that.
        server->clear();
        // Domain a fails, so a list can come only from domain b.
        server->setDefault(QStringLiteral("a"), Reply{.status = 500});
        // Without this key the body cannot be deciphered, as MissingKeyFailsAndStoresNothing
        // shows.
        drive(settings->set(ServerListKey(), testing::testKeySetting()));
    }

    // The qualified call is needed: inside the fixture a plain `drive` would find this member
    // again and recurse without end.
    template <class T>
    T drive(Task<T> task)
    {
        return tests::drive(std::move(task));
    }

    // The table's ids and the stored OpenVPN material.
    std::pair<QStringList, std::optional<QString>> stored()
    {
        // Looks just for the ids in allIds, so a server with another id goes unnoticed; tests with
        // other lists query the table themselves. Sorting makes the result independent of the
        // order the rows come back in.
        QStringList ids;
        for (const ServerEntity& e : drive(dao->serversByIds(allIds))) {
            ids.append(e.id);
        }
        ids.sort();
        return {ids, drive(settings->get(OpenVPNConfig()))};
    }

    // Serves `body` from domain b and fetches.
    Result<void> fetchWith(const QByteArray& body)
    {
        // The reply stays b's default, so later fetches in the same test get this body too until
        // it is replaced.
        server->setDefault(QStringLiteral("b"), ok(body));
        return drive(repository->fetchServers());
    }

    // The members below ask the server for its addresses while the fixture is being constructed,
    // which works because SetUpTestSuite has run by then.
    static inline HttpsTestServer* server = nullptr;
    // Needs the id of every server whose presence a test checks through stored(); "old" is the one
    // saved ahead of the bad bodies.
    const QStringList allIds{"s1", "123", "s3", "old"};
    // A fixed seed, so the random picks of the ranking tests repeat from run to run.
    QRandomGenerator random{7};
    std::shared_ptr<ServersDao> dao = std::make_shared<ServersDao_Impl>(*db, &random);
    std::shared_ptr<settings::SettingsStore> settings = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(m_dir.filePath(QStringLiteral("settings.ini"))));
    std::shared_ptr<network::HttpClient> client = std::make_shared<network::HttpClient>(network::HttpClientConfig{});
    // The order of the two addresses matters: a comes before b, so a fetch meets the failing
    // domain first.
    std::shared_ptr<network::DomainsManager> domains = std::make_shared<network::DomainsManagerImpl>(
        std::make_shared<network::testing::FakeApiDomainsSource>(QStringList{},
                                                                 QStringList{server->baseUrl(QStringLiteral("a")),
                                                                             server->baseUrl(QStringLiteral("b"))}),
        utils::AppIdentityPreview::instance(), client, client, client, client);
    std::shared_ptr<account::testing::FakeAccountRepository> account =
        std::make_shared<account::testing::FakeAccountRepository>();
    std::shared_ptr<ServersRepositoryImpl> repository =
        std::make_shared<ServersRepositoryImpl>(dao, domains, settings, std::make_shared<testing::GunzipAppUtils>(),
                                                account, std::make_shared<OpenSslCryptoProvider>());
};

TEST_F(ServersRepositoryTest, SecondDomainServesTheListAfterTheFirstFails)
{
    ASSERT_TRUE(fetchWith(testing::body(document(kTwoServers))).has_value());

    const auto [ids, config] = stored();
    EXPECT_THAT(ids, ElementsAre("123", "s1", "s3"));
    // The parts are joined by line breaks as ca, cert, key, tls-crypt, which is not the order they
    // have in the JSON.
    EXPECT_EQ(config, QStringLiteral("ca\ncert\nkey\ntls-crypt"));

    const QJsonArray requests = server->requests(QStringLiteral("b"));
    ASSERT_EQ(requests.size(), 1);
    const QString path = requests[0].toObject()[QStringLiteral("path")].toString();
    EXPECT_TRUE(path.startsWith(QStringLiteral("/rest/vpn/serverListZip?"))) << path.toStdString();
    QStringList keys;
    for (const auto& [k, v] : QUrlQuery(QUrl(path).query()).queryItems()) {
        keys.append(k + u'=' + v);
    }
    ASSERT_FALSE(keys.isEmpty());
    // The value of appTitle comes from the app's identity, so just its name is checked. It is
    // taken off the list, and the rest must match in order.
    EXPECT_TRUE(keys.takeFirst().startsWith(QStringLiteral("appTitle=")));
    EXPECT_THAT(keys, ElementsAre("platform=Android", "isTest=false", "version=1", "isVip=true", "personal=true"));
    // The failing domain was asked once, with no second try before b got its turn.
    EXPECT_EQ(server->requests(QStringLiteral("a")).size(), 1);
}

// A body that inflates to one byte more than the pipeline accepts.
QByteArray gzipBombBody()
{
    return testing::encipher(utils::testing::gzipOfZeros(utils::kMaxUnzippedBytes + 1)).toBase64();
}

// The body is a function, so it is built when its own test runs. The large one is thus not made
// while the tests are being registered.
struct BadBody {
    const char* name;
    std::function<QByteArray()> body;
};

// GoogleTest finds this by argument-dependent lookup and uses it for the parameter in failure
// messages, in place of a dump of the struct's bytes.
void PrintTo(const BadBody& c, std::ostream* os)
{
    *os << c.name << " body";
}

class ServersRepositoryBadBody : public ServersRepositoryTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(ServersRepositoryBadBody, FailsAndKeepsWhatWasStored)
{
    // A good list goes in first, so that a bad body which emptied the table or replaced the
    // OpenVPN material would be noticed.
    ASSERT_TRUE(fetchWith(testing::body(document(R"([{"guid":"old","server_type":"ikev2"}])"))).has_value());
    const auto before = stored();

    const Result<void> result = fetchWith(GetParam().body());

    EXPECT_FALSE(result.has_value());
    // Compares the ids and the OpenVPN material together: a failed fetch must leave both alone.
    EXPECT_EQ(stored(), before);
}

// The cases fail at different steps: Base64, deciphering, unzipping, parsing and the check of the
// fields. One line break after the Base64 text is enough to refuse a body. "AAAA" is valid Base64
// but decodes to 3 bytes, too few for an IV. A city that is null fails the whole document,
// although a city that is absent does not, and a list must be there and not be null, although it
// may be empty.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ServersRepositoryBadBody,
    ::testing::Values(BadBody{"trailing_line_break", [] { return testing::body(document(kTwoServers)) + "\n"; }},
                      BadBody{"wrong_key",
                              [] {
                                  // Sound in itself, but enciphered with a key other than the one
                                  // in the settings.
                                  return testing::body(document(kTwoServers),
                                                       QByteArray::fromHex("ffeeddccbbaa99887766554433221100"));
                              }},
                      BadBody{"truncated",
                              [] {
                                  // Cuts the enciphered bytes before they are encoded, so the
                                  // Base64 text is still valid and the fault shows up in a later
                                  // step.
                                  return testing::encipher(testing::gzip(document(kTwoServers))).chopped(16).toBase64();
                              }},
                      BadBody{"shorter_than_iv", [] { return QByteArray("AAAA"); }},
                      BadBody{"bad_gzip", [] { return testing::encipher("not gzip at all").toBase64(); }},
                      BadBody{"gzip_bomb", [] { return gzipBombBody(); }},
                      BadBody{"bad_json", [] { return testing::body("{\"list\":[{\"guid\":"); }},
                      BadBody{"null_city", [] { return testing::body(document(R"([{"guid":"x","city":null}])")); }},
                      BadBody{"no_list", [] { return testing::body(document(QByteArray())); }},
                      BadBody{"null_list", [] { return testing::body(document("null")); }}),
    [](const ::testing::TestParamInfo<BadBody>& info) { return std::string(info.param.name); });

TEST_F(ServersRepositoryTest, AListThatInflatesPastTheLimitFailsWithAClearMessage)
{
    const Result<void> result = fetchWith(gzipBombBody());
    ASSERT_FALSE(result.has_value());
    // The message states the limit as a number, so a change of kMaxUnzippedBytes has to be carried
    // over to the text.
    EXPECT_EQ(result.error().message,
              QStringLiteral("The server list is not valid gzip data or inflates to more than 64 MiB"));
}

TEST_F(ServersRepositoryTest, EmptyListEmptiesTheTableAndMissingOvpnKeepsTheMaterial)
{
    ASSERT_TRUE(fetchWith(testing::body(document(kTwoServers))).has_value());
    // An empty list is a valid answer and clears the table, even with "ok" false. The missing
    // "ovpn" means no news about the material, not that it should be removed.
    ASSERT_TRUE(fetchWith(testing::body("{\"ok\":false,\"list\":[]}")).has_value());

    const auto [ids, config] = stored();
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(config, QStringLiteral("ca\ncert\nkey\ntls-crypt"));
}

// The settings file is rewritten only when the material changes.
TEST_F(ServersRepositoryTest, TheSameOpenVpnMaterialIsNotWrittenAgain)
{
    const QString file = m_dir.filePath(QStringLiteral("settings.ini"));
    // Serves as a mark: a write to the file would move its time to the present.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1'000'000'000, Qt::UTC);
    // ReadWrite opens the file without truncating it, so the settings stay as they are and just
    // the time changes. The ASSERTs leave the lambda, not the test.
    const auto markFile = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    };
    ASSERT_TRUE(fetchWith(testing::body(document(kTwoServers))).has_value());
    markFile();
    ASSERT_TRUE(fetchWith(testing::body(document(kTwoServers))).has_value());
    // The second fetch brought the same material, so the mark is still there.
    EXPECT_EQ(QFileInfo(file).lastModified().toUTC(), past);

    // All four parts differ now, so the file has to be written and the mark disappears.
    ASSERT_TRUE(fetchWith(testing::body("{\"ok\":true,\"ovpn\":{\"key\":\"k2\",\"cert\":\"c2\",\"ca\":\"a2\","
                                        "\"tls-crypt\":\"t2\"},\"list\":[]}"))
                    .has_value());
    EXPECT_NE(QFileInfo(file).lastModified().toUTC(), past);
    EXPECT_EQ(stored().second, QStringLiteral("a2\nc2\nk2\nt2"));
}

// A long list is read in parts on several threads: the rows in their order, and a fault anywhere
// in it reported as reading the whole document reports it, with nothing stored.
TEST_F(ServersRepositoryTest, ALongListIsStoredInItsOrderAndItsFaultsAreReportedAsAWhole)
{
    const QByteArray json = testing::serverListJson(3'000);
    // Hands over the body directly, without a request, and takes the same path of deciphering,
    // unzipping and storing.
    ASSERT_TRUE(drive(repository->importServerList(testing::body(json))).has_value());
    QStringList expected;
    for (int i = 0; i < 3'000; ++i) {
        expected.append(QStringLiteral("srv-%1").arg(i));
    }
    QStringList ids;
    {
        // The block ends the statement and its connection before the imports further down write to
        // the table.
        auto c = raw();
        // The row ids grow with each insert, so this order is the one the rows were inserted in,
        // and parts put together in the wrong order would show.
        database::SqliteStatement stmt = c->prepare(u"SELECT id FROM servers ORDER BY rowid");
        while (stmt.step()) {
            ids.append(stmt.getText(0));
        }
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(stored().second, QStringLiteral("ca\ncert\nkey\ntls"));

    // Three kinds of fault: a stray character after a value, brackets that do not match and an
    // object where the id should be. They sit at servers 1000, 2000 and 2900 of 3000, so different
    // stretches of the list are hit.
    for (const auto& [from, to] :
         {std::pair<QByteArray, QByteArray>{"\"guid\":\"srv-1000\"", "\"guid\":\"srv-1000\" x"},
          {"{\"guid\":\"srv-2000\"", "[{\"guid\":\"srv-2000\"]"},
          {"\"guid\":\"srv-2900\"", "\"guid\":{}"}}) {
        QByteArray broken = json;
        // Guards the test itself: if the fixture's text changed, replace() would do nothing and
        // the list would stay valid.
        ASSERT_TRUE(broken.contains(from));
        broken.replace(from, to);
        // Reading the whole document at once gives the message to expect. Although a local
        // variable is called json too, the name before `::` is looked up among namespaces and
        // types, so this is the namespace.
        const Result<ServersResponse> whole = json::fromJson<ServersResponse>(QByteArrayView(broken));
        ASSERT_FALSE(whole.has_value()) << to.toStdString();
        const Result<void> imported = drive(repository->importServerList(testing::body(broken)));
        ASSERT_FALSE(imported.has_value()) << to.toStdString();
        EXPECT_EQ(imported.error().message, whole.error().message);
        // The 3000 rows of the good import are still there, so the fault was found before the
        // table was touched.
        EXPECT_EQ(raw()->queryLong(u"SELECT count(*) FROM servers"), 3'000);
    }
}

TEST_F(ServersRepositoryTest, MissingKeyFailsAndStoresNothing)
{
    // Setting nullopt removes the value. The body served next is the one that succeeds in other
    // tests, so the missing key is what makes the fetch fail.
    drive(settings->set(ServerListKey(), std::nullopt));
    server->setDefault(QStringLiteral("b"), ok(testing::body(document(kTwoServers))));
    EXPECT_FALSE(drive(repository->fetchServers()).has_value());
    EXPECT_TRUE(stored().first.isEmpty());
}

TEST_F(ServersRepositoryTest, LookupsMapKnownTypesAndTheSelection)
{
    ASSERT_TRUE(fetchWith(testing::body(document(kTwoServers))).has_value());
    EXPECT_EQ(drive(repository->openVPNConfig()), QStringLiteral("ca\ncert\nkey\ntls-crypt"));

    // Selects the server whose id was a number in the JSON; from here on it is looked up as text.
    drive(repository->selectServer(QStringLiteral("123")));
    const auto byNumber = drive(repository->getServerById(QStringLiteral("123")));
    ASSERT_TRUE(byNumber.has_value());
    EXPECT_TRUE(byNumber->selected);
    EXPECT_EQ(byNumber->type, ServerType::IKEV2);
    const auto vip = drive(repository->getServerById(QStringLiteral("s1")));
    ASSERT_TRUE(vip.has_value());
    EXPECT_EQ(vip->accessTier, AccessTier::Vip);
    EXPECT_FALSE(vip->selected);
    // Stored, but of no known type.
    EXPECT_FALSE(drive(repository->getServerById(QStringLiteral("s3"))).has_value());

    EXPECT_EQ(drive(repository->currentServer()->get())->id, QStringLiteral("123"));
    // Selecting nothing must also remove the stored id, not just make the current server empty.
    drive(repository->selectServer(std::nullopt));
    EXPECT_FALSE(drive(repository->currentServer()->get()).has_value());
    EXPECT_FALSE(drive(settings->get(CurrentServerId())).has_value());
}

TEST_F(ServersRepositoryTest, FreshInstallHasNoOpenVpnMaterial)
{
    // Nothing stored gives an empty text and no error. Qt treats a null and an empty QString as
    // equal, so the check accepts either.
    EXPECT_EQ(drive(repository->openVPNConfig()), QString());
}

TEST_F(ServersRepositoryTest, FetchIfEmptyDownloadsOnlyWithoutSharedServers)
{
    server->setDefault(QStringLiteral("b"), ok(testing::body(document(kTwoServers))));
    // The first call finds no shared servers and downloads them. The second finds those and sends
    // nothing, hence one request in total.
    drive(repository->fetchServersIfEmpty());
    drive(repository->fetchServersIfEmpty());
    EXPECT_EQ(server->requests(QStringLiteral("b")).size(), 1);
}

TEST_F(ServersRepositoryTest, FetchIfEmptyWaitsForARunningDownload)
{
    server->setDefault(QStringLiteral("b"), ok(testing::body(document(kTwoServers))));
    coroutines::OwnedScope own;
    // Both tasks are started before the event loop turns again. If the second did not wait for the
    // first, it would find the table still empty and send a request of its own.
    auto first = own->async(repository->fetchServers());
    auto second = own->async(repository->fetchServersIfEmpty());
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return first.isCompleted() && second.isCompleted(); }, 20000));
    EXPECT_EQ(server->requests(QStringLiteral("b")).size(), 1);
}

// The start-up fetch and the fetch when empty drop their result: a list that could not be saved
// (the settings file past the size limit here) said nothing at all.
TEST_F(ServersRepositoryTest, AFailedSaveOfTheListIsLoggedWithItsCauseAndTheOldListStays)
{
    // The list has to be empty, or fetchServersIfEmpty below would have no reason to download. The
    // fetch also stores material, so the settings file exists and has a size to measure.
    ASSERT_TRUE(fetchWith(testing::body(document("[]"))).has_value());
    const auto before = stored();
    // Longer material: the settings file has to grow past the limit (its lock still fits).
    const QByteArray key(2000, 'k');
    server->setDefault(QStringLiteral("b"), ok(testing::body("{\"ok\":true,\"ovpn\":{\"key\":\"" + key +
                                                             "\",\"cert\":\"c2\",\"ca\":\"a2\",\"tls-crypt\":\"t2\"},"
                                                             "\"list\":" +
                                                             kTwoServers + "}")));
    // Both return Task<void>, so the caller gets no error and the log is the one place where the
    // failure can be seen.
    const std::pair<const char*, std::function<Task<void>()>> fetches[] = {
        {"execute", [&] { return repository->execute(); }},
        {"fetchServersIfEmpty", [&] { return repository->fetchServersIfEmpty(); }},
    };
    for (const auto& [name, fetch] : fetches) {
        SCOPED_TRACE(name);
        // Created anew in each round, so the counts of one message below concern this fetch alone.
        const tests::LoggedMessages logged;
        {
            // Leaves 512 bytes of room for growth, while the new key alone has 2000 characters.
            // The inner block ends the limit before the checks run.
            const utils::testing::FileSizeLimit full(
                rlim_t(QFileInfo(m_dir.filePath(QStringLiteral("settings.ini"))).size() + 512));
            drive(fetch());
        }
        EXPECT_EQ(logged.containing(QStringLiteral("The server list was not updated")).size(), 1)
            << logged.all().join(u'\n').toStdString();
        EXPECT_EQ(logged.containing(QStringLiteral("Cannot write the settings file")).size(), 1);
        EXPECT_EQ(logged.containing(QString::fromLatin1(key)).size(), 0) << "no material in the log";
        EXPECT_EQ(stored(), before) << "the old list stays";
    }
}

TEST_F(ServersRepositoryTest, SharedServersAreSortedByIdAndMarkTheSelection)
{
    // Server m is personal and must stay out of the shared list. The other two arrive as z, a, so
    // the order a, z has to come from sorting.
    ASSERT_TRUE(fetchWith(testing::body(document(
                              R"([{"guid":"z","server_type":"ikev2"},{"guid":"a","server_type":"ikev2"},
                                  {"guid":"m","server_type":"ovpnxortcp","personal":true}])")))
                    .has_value());
    drive(repository->selectServer(QStringLiteral("z")));
    const QList<ServerModel> list = drive(coroutines::first(repository->sharedServers()));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, QStringLiteral("a"));
    EXPECT_FALSE(list[0].selected);
    EXPECT_EQ(list[1].id, QStringLiteral("z"));
    EXPECT_TRUE(list[1].selected);
    // Without an account there are no personal servers.
    EXPECT_TRUE(drive(coroutines::first(repository->userPersonalServers())).isEmpty());
}

// Ranking: 4 Vip (2 optimal) and 4 General (2 optimal) in DE, 3 of each tier elsewhere.
class ServersRankingTest : public ServersRepositoryTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it is called by hand; it resets the
        // server and stores the key.
        ServersRepositoryTest::SetUp();
        QList<ServerEntity> rows;
        // Fills in the same text for everything that ranking does not look at. Tier 2 is read back
        // as Vip and tier 1 as General.
        auto add = [&rows](QString id, QString country, qint32 tier, bool optimal, bool personal = false) {
            rows.append(ServerEntity{id, "ip", "city", country, "name", "host", "", "cfg", "openvpn_xor", tier, "",
                                     personal, optimal, true, false});
        };
        for (int i = 0; i < 4; ++i) {
            add(QStringLiteral("de-v%1").arg(i), "DE", 2, i < 2);
            add(QStringLiteral("de-g%1").arg(i), "DE", 1, i < 2);
        }
        for (int i = 0; i < 3; ++i) {
            add(QStringLiteral("at-v%1").arg(i), "AT", 2, false);
            add(QStringLiteral("at-g%1").arg(i), "AT", 1, i == 0);
        }
        // Both Vip and optimal, so it would rank among the first if personal servers were not kept
        // out.
        add("de-personal", "DE", 2, true, true);
        drive(dao->saveServers(rows));
    }

    static QStringList ids(const QList<ServerModel>& models)
    {
        QStringList out;
        for (const ServerModel& m : models) {
            out.append(m.id);
        }
        return out;
    }
    // "v" or "g" followed by "o" for optimal.
    static QString rank(const ServerModel& m)
    {
        // Gives "vo", "v", "go" or "g", so a whole ranking can be compared without naming servers
        // that are picked at random.
        return (m.accessTier == AccessTier::Vip ? QStringLiteral("v") : QStringLiteral("g")) +
               (m.optimal ? QStringLiteral("o") : QString());
    }
};

TEST_F(ServersRankingTest, RandomListOrdersVipOptimalFirst)
{
    // There are 7 shared Vip servers (2 optimal) and 7 General ones (3 optimal: de-g0, de-g1,
    // at-g0). A limit of 10 takes the 7 Vip and leaves room for 3 General, which go to the optimal
    // ones.
    const QList<ServerModel> list = drive(repository->sharedRandomServers(AccessTier::Vip, 10, {}));
    QStringList ranks;
    for (const ServerModel& m : list) {
        ranks.append(rank(m));
    }
    EXPECT_THAT(ranks, ElementsAre("vo", "vo", "v", "v", "v", "v", "v", "go", "go", "go"));
    EXPECT_FALSE(ids(list).contains(QStringLiteral("de-personal")));
}

TEST_F(ServersRankingTest, SameCountryTakesExactlyTheTier)
{
    // The limit of 9 is above what DE has, so everything that matches comes back: the four Vip
    // less the excluded de-v0. General servers do not fill the remaining places.
    const QStringList vip = ids(drive(repository->sharedServersByCountry("DE", AccessTier::Vip, {"de-v0"}, 9)));
    EXPECT_THAT(vip, UnorderedElementsAreArray(QStringList{"de-v1", "de-v2", "de-v3"}));
    const QStringList general = ids(drive(repository->sharedServersByCountry("DE", AccessTier::General, {}, 9)));
    EXPECT_THAT(general, UnorderedElementsAreArray(QStringList{"de-g0", "de-g1", "de-g2", "de-g3"}));
    // No server has either of these tiers, and the lookup matches the tier exactly, so it does not
    // fall back to a lower one.
    EXPECT_TRUE(drive(repository->sharedServersByCountry("DE", AccessTier::HasAccount, {}, 9)).isEmpty());
    EXPECT_TRUE(drive(repository->sharedServersByCountry("DE", AccessTier::None, {}, 9)).isEmpty());
}

TEST_F(ServersRankingTest, OtherCountriesPutVipBeforeGeneral)
{
    // Here the tier is an upper bound: Vip gives AT's three Vip servers and then its General ones,
    // less at-g2. With General, further down, the Vip servers are left out.
    const QList<ServerModel> list = drive(repository->sharedServersExclCountry("DE", {"at-g2"}, AccessTier::Vip, 9));
    QStringList ranks;
    for (const ServerModel& m : list) {
        // Drops the mark for optimal: at-g0 has it and at-g1 does not, and this test is about the
        // tiers.
        ranks.append(rank(m).left(1));
        EXPECT_EQ(m.countryCode, QStringLiteral("AT"));
    }
    EXPECT_THAT(ranks, ElementsAre("v", "v", "v", "g", "g"));
    EXPECT_THAT(ids(drive(repository->sharedServersExclCountry("DE", {}, AccessTier::General, 9))),
                UnorderedElementsAreArray(QStringList{"at-g0", "at-g1", "at-g2"}));
}

TEST_F(ServersRankingTest, SmallerLimitGivesRandomSubsets)
{
    QSet<QString> seen;
    // A server is missing from one draw of 2 out of 4 with a chance of one half, and from twenty
    // draws with about one in a million. With the fixed seed the outcome does not change between
    // runs.
    for (int i = 0; i < 20; ++i) {
        const QStringList picked = ids(drive(repository->sharedServersByCountry("DE", AccessTier::Vip, {}, 2)));
        ASSERT_EQ(picked.size(), 2);
        seen.unite(QSet<QString>(picked.begin(), picked.end()));
    }
    EXPECT_EQ(seen.size(), 4);
}

// A DAO that counts row loads and keeps the rows it was given to insert, over the real one.
class CountingDao final : public ServersDao {
public:
    explicit CountingDao(std::shared_ptr<ServersDao> inner) : m_inner(std::move(inner)) {}
    // Counts just the reads of full rows by id, not the queries that pick which ids to read.
    int loads = 0;
    QList<ServerEntity> inserted;
    Task<void> deleteServers() override { return m_inner->deleteServers(); }
    coroutines::Flow<QList<ServerEntity>> getPersonalServers() override { return m_inner->getPersonalServers(); }
    Task<std::optional<ServerEntity>> getServerById(QString id) override { return m_inner->getServerById(id); }
    Task<bool> hasSharedServers() override { return m_inner->hasSharedServers(); }
    Task<void> insertServers(QList<ServerEntity> s) override
    {
        // Shares the data of the list it is given, so the text buffers seen through it are the
        // ones the repository made. Another insert would replace what is kept here.
        inserted = s;
        return m_inner->insertServers(s);
    }
    Task<QList<ServerPick>> randomServerPicks(qint32 t, QStringList e) override
    {
        return m_inner->randomServerPicks(t, e);
    }
    Task<QList<ServerPick>> serverPicksByCountryAndTier(qint32 t, QString c, QStringList e) override
    {
        return m_inner->serverPicksByCountryAndTier(t, c, e);
    }
    Task<QList<ServerPick>> serverPicksExclCountry(qint32 t, QString c, QStringList e) override
    {
        return m_inner->serverPicksExclCountry(t, c, e);
    }
    Task<QList<ServerEntity>> serversByIds(QStringList ids) override
    {
        ++loads;
        return m_inner->serversByIds(ids);
    }
    coroutines::Flow<QList<ServerEntity>> sharedServers() override { return m_inner->sharedServers(); }

private:
    std::shared_ptr<ServersDao> m_inner;
};

TEST_F(ServersRankingTest, EmptyRankingMakesNoSecondQuery)
{
    auto counting = std::make_shared<CountingDao>(dao);
    ServersRepositoryImpl repo(counting, domains, settings, std::make_shared<testing::GunzipAppUtils>(), account,
                               std::make_shared<OpenSslCryptoProvider>());
    // Picking happens first and gives ids; the rows are then loaded by those ids. No server in PL,
    // or a limit of 0, leaves no ids, and the load must then be skipped.
    EXPECT_TRUE(drive(repo.sharedServersByCountry("PL", AccessTier::Vip, {}, 9)).isEmpty());
    EXPECT_TRUE(drive(repo.sharedServersByCountry("DE", AccessTier::Vip, {}, 0)).isEmpty());
    EXPECT_EQ(counting->loads, 0);
    EXPECT_EQ(drive(repo.sharedServersByCountry("DE", AccessTier::Vip, {}, 9)).size(), 4);
    // The four servers come from a single load, not from one for each id.
    EXPECT_EQ(counting->loads, 1);
}

// A long list holds each of the values that repeat from server to server (city, country, its
// name, hoster, type, subtype) a few times at most, once for each part read on its own, rather
// than once a row.
TEST_F(ServersRepositoryTest, ALongListHoldsEachRepeatedValueOnceForEachPartItWasReadIn)
{
    constexpr int kServers = 3'000;
    // The most separate copies of one value that are accepted, and so the most parts the list may
    // be split into.
    constexpr qsizetype kMostParts = 8;
    auto counting = std::make_shared<CountingDao>(dao);
    ServersRepositoryImpl repo(counting, domains, settings, std::make_shared<testing::GunzipAppUtils>(), account,
                               std::make_shared<OpenSslCryptoProvider>());
    ASSERT_TRUE(drive(repo.importServerList(testing::body(testing::serverListJson(kServers)))).has_value());
    // The wrapper keeps just the last insert, so this also requires the whole list to arrive in
    // one call.
    ASSERT_EQ(counting->inserted.size(), kServers);
    for (const auto& [field, text] :
         std::vector<std::pair<const char*, QString ServerEntity::*>>{{"city", &ServerEntity::city},
                                                                      {"country", &ServerEntity::country},
                                                                      {"countryName", &ServerEntity::countryName},
                                                                      {"host", &ServerEntity::host},
                                                                      {"type", &ServerEntity::type}}) {
        // Maps each value to the set of addresses it is stored at; the size of a set is the number
        // of copies in memory.
        QHash<QString, QSet<const QChar*>> copies;
        for (const ServerEntity& row : counting->inserted) {
            copies[row.*text].insert((row.*text).constData());
        }
        // The field must really repeat, with fewer than 300 different values among 3000 rows. If
        // nearly each row had its own value, the check below would pass without proving anything.
        ASSERT_LT(copies.size(), kServers / 10) << field << " repeats";
        for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
            EXPECT_LE(it.value().size(), kMostParts) << field << " " << it.key().toStdString();
        }
    }
}

// What an import read and decoded is handed back to the system once it is over, whether the list
// was stored or not.
TEST_F(ServersRepositoryTest, AnImportHandsBackTheMemoryItUsedOnceOver)
{
    // One body for each way out: stored, refused for having no list, and refused before there is
    // any JSON to read.
    for (const auto& [name, body] :
         std::vector<std::pair<const char*, QByteArray>>{{"stored", testing::body(testing::serverListJson(3'000))},
                                                         {"not a list", testing::body(document(QByteArray()))},
                                                         {"no gzip", testing::encipher("plain text").toBase64()}}) {
        const unsigned long long before = utils::freedMemoryReleases();
        (void)drive(repository->importServerList(body));
        // Read straight after the import with no waiting, so the release has to have been made by
        // the time the task completes, and exactly once.
        EXPECT_EQ(utils::freedMemoryReleases(), before + 1) << name;
    }
}

TEST(PairPersonalServers, FirstPurchaseOfTheCountryAndKnownTypesOnly)
{
    // The rows differ in id, country and type, the values that decide the pairing and the
    // selection.
    auto row = [](QString id, QString country, QString type) {
        return ServerEntity{id, "ip", "", country, "", "", "", "", type, 2, "", true, false, true, false};
    };
    // DE has two purchases, with "first" and "second" as their end times, so the result tells
    // which one was paired.
    const QList<AccountModel::ServerPurchaseModel> purchases{{"DE", 2, 1, "first"},
                                                             {"DE", 3, 2, "second"},
                                                             {"FR", 1, 3, "fr"}};
    // p1 pairs with DE, p2 drops out because nothing was bought for US, p3 because its type is
    // unknown, and p4 pairs with FR. The two that remain keep the order of the rows.
    const QList<PersonalServerBundleModel> bundles =
        pairPersonalServers({row("p1", "DE", "ikev2"), row("p2", "US", "ikev2"), row("p3", "FR", "unknown"),
                             row("p4", "FR", "openvpn_xor")},
                            purchases, QStringLiteral("p4"));
    ASSERT_EQ(bundles.size(), 2);
    EXPECT_EQ(bundles[0].model.id, QStringLiteral("p1"));
    // The earlier of the two DE purchases in the list wins.
    EXPECT_EQ(bundles[0].purchase.endAtUtc, QStringLiteral("first"));
    EXPECT_FALSE(bundles[0].model.selected);
    EXPECT_EQ(bundles[1].model.id, QStringLiteral("p4"));
    EXPECT_TRUE(bundles[1].model.selected);
}

} // namespace
} // namespace tanvex::common::servers
