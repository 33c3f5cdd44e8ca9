// The program's window offscreen, started over a profile one of whose stores (the settings file,
// the database, the sign-out marker, the pending crash report, the event log) is damaged: the
// start reaches the main screen whatever the damage. Each case runs in a process of its own (the
// core attaches once per process): ctest starts one per case.
#include "app/entry/tests/ProgramWindowBed.h"
#include "common/core/cache/database/MainDatabaseSchema.h"
#include "common/core/utils/AppPaths.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

namespace tanvex::app::entry {
namespace {

using common::coroutines::processEventsUntil;
using testing::kLimitMs;

// The settings file the program reads (named as it names it, without reading it).
QString settingsPath()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName())
        .fileName();
}

QString databasePath()
{
    return common::utils::documentsPath() + QStringLiteral("/drevo.db");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes no reader makes sense of (and no text).
QByteArray garbage(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xff);
    }
    return bytes;
}

// An SQLite file made by `statements`.
void makeDatabase(const QString& path, const char* statements)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statements, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The servers the database at `path` holds (-1 when it cannot be read).
qint64 storedServers(const QString& path)
{
    sqlite3* db = nullptr;
    qint64 count = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM servers", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

struct DamagedStore {
    const char* name;
    // Damages the profile once its settings are written; gives the damaged file's path.
    std::function<QString()> damage;
    // What the store holds once the program has run over what was kept aside.
    std::function<void(const QString& path)> check;
    // Whether the service's settings are still read (and the server list comes).
    bool servers = true;
};

void PrintTo(const DamagedStore& c, std::ostream* os)
{
    *os << c.name;
}

class AppWindowDamagedStoreTest : public testing::ProgramWindowBed,
                                  public ::testing::WithParamInterface<DamagedStore> {};

// A settings file that is no text or a folder failed every write of the run (the device's
// identity made anew at each start) or was replaced by what little was read; a database that is
// damaged or of another schema failed every server list of every run. The start opened the main
// screen either way; now the store is kept aside whole and the program goes on with a sound one.
TEST_P(AppWindowDamagedStoreTest, IsKeptAsideAndTheProgramGoesOnWithASoundOne)
{
    const testbed::TestbedIdentity testbedIdentity;
    testbed::FakeService service({.servers = 20});
    ASSERT_TRUE(service.ready());
    QString damaged;
    QByteArray before;
    const auto profile = [&](common::settings::SettingsStore&) {
        damaged = GetParam().damage();
        before = readFile(damaged);
    };
    const tanvex::tests::LoggedMessages logged;
    startProgram(service, profile);
    ASSERT_TRUE(waitFor(QStringLiteral("connectButton"))) << "no main screen";
    // The start's work done: the server list fetched and stored, the device's identity kept.
    if (GetParam().servers) {
        EXPECT_TRUE(processEventsUntil([] { return storedServers(databasePath()) == 20; }, 30'000))
            << storedServers(databasePath());
    }
    pause(1500);
    shoot(QStringLiteral("damaged_") + QString::fromLatin1(GetParam().name));
    endProgram();

    const QFileInfo info(damaged);
    const QStringList aside =
        info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::AllEntries | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1) << info.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    const QString kept = info.dir().filePath(aside.front());
    if (before.isNull()) {
        EXPECT_TRUE(QFileInfo(kept + QStringLiteral("/inside")).isDir()) << "kept as it was";
    } else {
        EXPECT_EQ(readFile(kept), before) << "kept whole";
    }
    // Said once, and nothing failed on it.
    const QStringList said = logged.containing(damaged);
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.front().contains(QStringLiteral("kept as ") + kept)) << said.front().toStdString();
    GetParam().check(damaged);
}

QByteArray settingsText()
{
    return readFile(settingsPath());
}

void holdsTheRunsSettings(const QString& path)
{
    ASSERT_TRUE(QFileInfo(path).isFile());
    const common::settings::ObservableSettings settings(path);
    EXPECT_TRUE(settings.keys().contains(QStringLiteral("device_id"))) << settings.keys().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AppWindowDamagedStoreTest,
    ::testing::Values(
        // What a lost write leaves: the text runs on into a block of zeros. What comes before
        // them stays.
        DamagedStore{"SettingsRunningIntoZeros",
                     [] {
                         QByteArray text = settingsText();
                         text.append(QByteArray(4096, '\0'));
                         writeFile(settingsPath(), text);
                         return settingsPath();
                     },
                     [](const QString& path) {
                         holdsTheRunsSettings(path);
                         const common::settings::ObservableSettings settings(path);
                         EXPECT_TRUE(settings.keys().contains(common::settings::WWKeys::ApiDomains().key()));
                     }},
        DamagedStore{"SettingsFolder",
                     [] {
                         const QString path = settingsPath();
                         QFile::remove(path);
                         QDir().mkpath(path + QStringLiteral("/inside"));
                         return path;
                     },
                     // What the profile wrote went with the file.
                     holdsTheRunsSettings, false},
        DamagedStore{"DatabaseGarbage",
                     [] {
                         writeFile(databasePath(), garbage(8192));
                         return databasePath();
                     },
                     [](const QString&) {}},
        DamagedStore{"DatabaseCutShort",
                     [] {
                         const QString path = databasePath();
                         makeDatabase(path, "PRAGMA page_size=1024; CREATE TABLE a(x); "
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                                            "INSERT INTO a SELECT randomblob(100) FROM n;");
                         QFile file(path);
                         file.resize(file.size() / 3);
                         return path;
                     },
                     [](const QString&) {}},
        DamagedStore{"DatabaseFolder",
                     [] {
                         QDir().mkpath(databasePath() + QStringLiteral("/inside"));
                         return databasePath();
                     },
                     [](const QString&) {}},
        DamagedStore{"DatabaseOtherSchema",
                     [] {
                         makeDatabase(databasePath(), "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); "
                                                      "INSERT INTO notes(text) VALUES('mine'); PRAGMA user_version=3;");
                         return databasePath();
                     },
                     [](const QString&) {}}),
    [](const ::testing::TestParamInfo<DamagedStore>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::app::entry
