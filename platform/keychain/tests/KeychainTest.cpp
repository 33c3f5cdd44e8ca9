/*
 * Checks that secrets survive what can go wrong between runs: damaged, unreadable or half-written
 * files, and a desktop keyring that is absent, locked or restarted. Calls return tasks, which
 * runTest drives to their result on a virtual clock, so the tests read as plain sequences. File
 * tests work on real files in a temporary folder and look at the disk as well as the answers.
 * Tests of the combined keychain treat each SystemKeychain object as one run of the program, while
 * a shared ScriptedKeychain and a file path carry state from run to run. The last tests feed
 * SecretServiceKeychain the library's words directly, with no real keyring.
 */
#include "platform/keychain/Keychain.h"
#include "platform/keychain/testing/ScriptedKeychain.h"

#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <qt6keychain/keychain.h>

#include <functional>
#include <sys/stat.h>

using namespace tanvex::platform;
using namespace tanvex::common::coroutines;
using tanvex::common::Error;
using tanvex::common::ErrorKind;
using tanvex::platform::testing::ScriptedKeychain;

namespace {

// GoogleTest builds a new fixture for each test, so the folder starts empty and no keychain file
// carries over from one test to another.
class KeychainTest : public ::testing::Test {
protected:
    ScopedVirtualClock clock;
    QTemporaryDir dir;
};

// Follows one file from its absence to a second keychain object on the same path. The folder "sub"
// does not exist at first: the read before any write must give none rather than an error, and the
// first write has to create the folder along with the file.
TEST_F(KeychainTest, FileKeychainRoundTripsAndIsReadableOnlyByTheUser)
{
    const QString path = dir.filePath(QStringLiteral("sub/keychain.json"));
    FileKeychain keychain(path);
    EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), std::nullopt);
    // The length is passed because the secret has a zero byte in it: without the 6, the QByteArray
    // would end at "s3cr", 4 bytes long, and the test would no longer show that binary secrets
    // come back whole.
    ASSERT_TRUE(
        runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), QByteArray("s3cr\0t", 6))));
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("other"), "x")));
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits before they
    // are compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("sub"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is its owner's only";

    // A second object knows nothing but the path, so what it returns must have come from the disk.
    FileKeychain reopened(path);
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
              QByteArray("s3cr\0t", 6));
    ASSERT_TRUE(runTest(*clock, reopened.remove(QStringLiteral("svc"), QStringLiteral("acc"))));
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), std::nullopt);
    // Removing one account must leave its neighbour under the same service, although both are in
    // the one file.
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("other"))).value(), QByteArray("x"));
}

// A damaged file failed every call, for ever: the account's secrets could not be read, nor new
// ones stored, and the start stayed on its splash. It is kept aside whole, and the keychain goes on.
TEST_F(KeychainTest, ADamagedFileIsKeptAsideWholeAndTheKeychainGoesOn)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    // Three kinds of damage: text that is not JSON from its start, an object cut off in the
    // middle, and well-formed JSON whose top level is a list. The last one shows that parsing
    // without an error is not enough; the top level must be an object.
    for (const QByteArray& damage : {QByteArray("{not json"), QByteArray(R"({"com.corvane.pyrelle":{"com.corv)"),
                                     QByteArray(R"(["a list"])")}) {
        SCOPED_TRACE(damage.toStdString());
        // The round before leaves its put-aside file and a new keychain file behind. Without this
        // clearing, the count of exactly one put-aside file below would fail from the second round
        // on.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::remove(dir.filePath(name)));
        }
        {
            // The inner scope closes the file, which flushes what QFile has buffered, before the
            // keychain looks at it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damage);
        }
        // Starts listening before the keychain is made, so the message is caught whether the
        // constructor or the first read gives it.
        const tanvex::tests::LoggedMessages logged;
        FileKeychain keychain(path);
        auto read = runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc")));
        ASSERT_TRUE(read) << read.error().message.toStdString();
        EXPECT_EQ(*read, std::nullopt);
        // The end of the put-aside name depends on the time, so it is found by pattern and its
        // real name is then used to check the message.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("keychain.json.damaged-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damage) << "kept whole";
        const QStringList said = logged.containing(QStringLiteral("is damaged"));
        ASSERT_EQ(said.size(), 1) << logged.all().join(u'\n').toStdString();
        EXPECT_TRUE(said.front().startsWith(QStringLiteral("tanvex.keychain: The keychain file %1 is damaged (").arg(path)))
            << said.front().toStdString();
        // The message has to name the put-aside file by its full path, as that is how the user can
        // find the old content again.
        EXPECT_TRUE(said.front().endsWith(
            QStringLiteral("it is kept as %1, and the secrets it held are stored anew").arg(dir.filePath(aside.front()))))
            << said.front().toStdString();

        // The damaged file must be out of the way by now: the write starts a new file, which a
        // fresh keychain object then reads from disk.
        ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "v")));
        EXPECT_EQ(runTest(*clock, FileKeychain(path).read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
                  QByteArray("v"));
    }
}

// A file that cannot be opened (not damaged: unreadable) is not put aside; every call says why.
TEST_F(KeychainTest, AFileThatCannotBeReadFailsClearlyAndIsLeftAlone)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    ASSERT_TRUE(QDir().mkpath(path)); // opens for nobody, root included
    FileKeychain keychain(path);
    auto read = runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc")));
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().message.startsWith(QStringLiteral("Cannot read the keychain file")))
        << read.error().message.toStdString();
    // The write must fail as well. Going on as if the keychain were empty would replace content
    // that merely could not be read, and lose the secrets in it.
    EXPECT_FALSE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "v")));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}), QStringList{});
}

// Gives a marker text for a file that does not open, so that a lost file and an empty one do not
// look the same when contents are compared before and after a failed write.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes a repeatable secret of arbitrary bytes. Each byte is 7 more than the last, cut to one
// byte: from 'i' (105) come 112, 119 and so on, and index 22 gives 259, stored as 3. As 7 and 256
// share no factor, 256 bytes in a row take on each byte value once, the zero byte included.
QByteArray secretOf(qsizetype size, char seed)
{
    QByteArray secret(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        secret[i] = char(seed + i * 7);
    }
    return secret;
}

using tanvex::common::utils::testing::FaultyFolder;
using tanvex::common::utils::testing::WriteFault;

// Runs its tests once per kind of write fault; GetParam() tells which one is in force.
class FileKeychainFaultTest : public ::testing::TestWithParam<WriteFault> {
protected:
    ScopedVirtualClock clock;
    QTemporaryDir dir;
};

// The probe of the fault: under a 64-byte file size limit the keychain file became 64 bytes of
// cut-off JSON (0 bytes on a full disk) while the write reported success, and the client identity
// kept in it was lost for good.
TEST_P(FileKeychainFaultTest, AWriteThatCannotLandWholeFailsAndTheSecretsStillReadBack)
{
    const QString folder = dir.filePath(QStringLiteral("Library"));
    const QString path = folder + QStringLiteral("/keychain.json");
    // The fault acts on this folder between begin() and end() only, so the first two writes below
    // land normally and give the file something to lose.
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    FileKeychain keychain(path);
    // Secrets are kept in base64, so these 2500 bytes take 3336 characters and the file is far
    // longer than the 64-byte limit used below.
    const QByteArray identity = secretOf(2500, 'i');
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("identity"), identity)));
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("token"), "t0ken")));
    const QByteArray before = contentOf(path);

    // A new secret under the probe's limit and under one of the file's own size, and a removal.
    const QByteArray longer = secretOf(600, 't');
    // Each change is a function, so its task is made and run while the fault is on. The longer
    // token grows from 8 base64 characters (5 bytes) to 800 (600 bytes), so it cannot fit a limit
    // equal to the file's present size either. The removal would make the file shorter, but it
    // still writes a whole new one, which a limit of 0 stops at the first byte.
    const std::pair<rlim_t, std::function<Task<Result<void>>()>> changes[] = {
        {64, [&] { return keychain.write(QStringLiteral("svc"), QStringLiteral("token"), longer); }},
        {before.size(), [&] { return keychain.write(QStringLiteral("svc"), QStringLiteral("token"), longer); }},
        {0, [&] { return keychain.remove(QStringLiteral("svc"), QStringLiteral("identity")); }},
    };
    for (const auto& [limit, change] : changes) {
        SCOPED_TRACE(limit);
        // A new capture in each round, so that one message per failed change can be counted.
        const tanvex::tests::LoggedMessages logged;
        faulty.begin(limit);
        const Result<void> result = runTest(*clock, change());
        // The fault is lifted before anything is checked; the result is already held, and the
        // checks below can then read the folder undisturbed.
        faulty.end();
        // Logged once, with the file and the cause (the error itself leaves the file out).
        const QString cause = GetParam() == WriteFault::FileSizeLimit ? QStringLiteral("File too large")
                                                                      : QStringLiteral("No space left on device");
        EXPECT_EQ(logged.containing(QStringLiteral("Cannot write the keychain file")),
                  QStringList{
                      QStringLiteral("tanvex.keychain: Cannot write the keychain file %1: %2").arg(path, cause)});
        ASSERT_FALSE(result) << "the write reported success";
        EXPECT_EQ(result.error().kind, ErrorKind::Io);
        EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Cannot write the keychain file: ")))
            << result.error().message.toStdString();
        // The error carries the system's errno: EFBIG when the file size limit stops the write,
        // ENOSPC when the disk is full.
        EXPECT_EQ(result.error().code, GetParam() == WriteFault::FileSizeLimit ? EFBIG : ENOSPC);
        // The content taken before the first round serves each round, because a failed change may
        // not alter the file. A change that landed in part would show here and in the rounds after
        // it.
        EXPECT_EQ(contentOf(path), before) << "the file is as it was";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"keychain.json"}) << "no temporary file is left";
    }

    // The token must still be the first one, "t0ken", and not the longer secret whose writes were
    // reported as failed.
    FileKeychain reopened(path);
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("identity"))).value(), identity);
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("token"))).value(), "t0ken");
}

// Makes one test per fault in kWriteFaults. The last argument puts the fault's name in the test's
// name, where GoogleTest would otherwise put a number.
INSTANTIATE_TEST_SUITE_P(Faults, FileKeychainFaultTest,
                         ::testing::ValuesIn(tanvex::common::utils::testing::kWriteFaults),
                         [](const auto& info) { return tanvex::common::utils::testing::nameOf(info.param); });

// The first answer decides the store for the whole run. The write meets an unavailable service, is
// carried out in the fallback and still succeeds. The read after it stays with the fallback
// although the service is back, so the service's call count stays at the 1 made by the write.
TEST_F(KeychainTest, SystemKeychainFallsBackOnceWhenTheServiceIsUnavailable)
{
    auto primary = std::make_shared<ScriptedKeychain>();
    primary->unavailable = true;
    auto fallback = std::make_shared<InMemoryKeychain>();
    SystemKeychain keychain(primary, fallback);
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "v")));
    EXPECT_TRUE(keychain.usesFallback());
    EXPECT_EQ(fallback->size(), 1u);
    primary->unavailable = false; // later answers of the service are not consulted any more
    EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), QByteArray("v"));
    EXPECT_EQ(primary->calls, 1);
}

// The other side of the decision: once the service has answered, even an "unavailable" from it is
// passed on as an error. Falling back at that point would split the secrets of one run over two
// stores, so the fallback must stay empty.
TEST_F(KeychainTest, SystemKeychainKeepsUsingAWorkingService)
{
    auto primary = std::make_shared<ScriptedKeychain>();
    primary->unavailable = false;
    auto fallback = std::make_shared<InMemoryKeychain>();
    SystemKeychain keychain(primary, fallback);
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "v")));
    primary->unavailable = true; // a later failure is an error, not a reason to move secrets elsewhere
    EXPECT_FALSE(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))));
    EXPECT_FALSE(keychain.usesFallback());
    EXPECT_EQ(fallback->size(), 0u);
}

// A write killed between making its temporary file and the rename left it there, secrets and
// all, for ever.
TEST_F(KeychainTest, FileKeychainRemovesWhatInterruptedWritesLeftAndNothingElse)
{
    const QString folder = dir.filePath(QStringLiteral("Library"));
    // A folder whose name starts with the keychain file's name; the cleaning must leave it alone
    // too.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/keychain.json.Folder")));
    // A failed ASSERT inside a lambda returns from the lambda only, so the calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test itself.
    auto plant = [&](const QString& name, const QByteArray& content) {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(content);
    };
    // The file maps service to account to base64 text; "dg==" is "v", which the last line of the
    // test reads back.
    ASSERT_NO_FATAL_FAILURE(plant(QStringLiteral("keychain.json"), R"({"svc":{"acc":"dg=="}})"));
    // What counts as a temporary file is the keychain file's name, ".tanvex-partial-" and eight
    // letters or digits. The names in the next list each miss that in some way: "1234567" has
    // seven characters, "Ab-12300" has eight but one is a hyphen, and others have something before
    // the name or belong to another file.
    const QStringList interrupted{QStringLiteral("keychain.json.tanvex-partial-AbC12300"),
                                  QStringLiteral("keychain.json.tanvex-partial-zzzzzzzz")};
    // The user's own files (a backup), and what only looks like a write's temporary file.
    const QStringList others{QStringLiteral("keychain.json.tmp"),
                             QStringLiteral("keychain.json.backup"),
                             QStringLiteral("keychain.json.AbC123"),
                             QStringLiteral("keychain.json.tanvex-partial-1234567"),
                             QStringLiteral(".keychain.json.tanvex-partial-AbC12300"),
                             QStringLiteral("xkeychain.json.tanvex-partial-AbC12300"),
                             QStringLiteral("settings.ini.tanvex-partial-AbC12300"),
                             QStringLiteral("keychain.json.tanvex-partial-Ab-12300")};
    for (const QString& name : interrupted + others) {
        ASSERT_NO_FATAL_FAILURE(plant(name, "{\"cut off"));
    }

    // Making the object is enough: the folder is listed before any call, so the cleaning has to
    // happen in the constructor.
    FileKeychain keychain(folder + QStringLiteral("/keychain.json"));
    QStringList expected = others;
    expected << QStringLiteral("keychain.json") << QStringLiteral("keychain.json.Folder");
    // The lists are compared in order, so the expected names are sorted as the listing is.
    expected.sort();
    // Without QDir::Hidden the planted name that begins with a dot would not be listed, and its
    // survival could not be seen.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
    EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), QByteArray("v"));
}

// Secrets written in a run without a Secret Service (a start at login before the desktop's
// keyring runs) were "not found" in a later run that found one: the account loaded without its
// token and VPN password.
TEST_F(KeychainTest, SecretsKeptWithoutTheSecretServiceAreFoundInARunWithOneAndMovedIntoIt)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    // One object plays the desktop's service through the whole test, so its store lasts from run
    // to run as a real keyring's does.
    auto service = std::make_shared<ScriptedKeychain>();
    {
        service->unavailable = true;
        SystemKeychain withoutService(service, std::make_shared<FileKeychain>(path));
        ASSERT_TRUE(runTest(*clock, withoutService.write(QStringLiteral("svc"), QStringLiteral("acc"), "t0ken")));
        ASSERT_TRUE(withoutService.usesFallback());
    }
    service->unavailable = false;
    auto file = std::make_shared<FileKeychain>(path);
    {
        SystemKeychain withService(service, file);
        // This read does the move: it finds the file's copy, puts it into the service, takes it
        // out of the file and still returns its value to the caller.
        EXPECT_EQ(runTest(*clock, withService.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
                  QByteArray("t0ken"));
        EXPECT_FALSE(withService.usesFallback());
    }
    EXPECT_EQ(runTest(*clock, service->store.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
              QByteArray("t0ken"))
        << "moved into the service";
    EXPECT_EQ(runTest(*clock, file->read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), std::nullopt)
        << "and out of the file";
    // A third run finds the item in the service alone. A name that neither store has must give
    // none, not an error.
    SystemKeychain later(service, std::make_shared<FileKeychain>(path));
    EXPECT_EQ(runTest(*clock, later.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), QByteArray("t0ken"));
    EXPECT_EQ(runTest(*clock, later.read(QStringLiteral("svc"), QStringLiteral("none"))).value(), std::nullopt);
}

// A copy the file kept beside the service's would come back, older, in a run without the service.
TEST_F(KeychainTest, AWriteOrRemovalInTheSecretServiceTakesTheFilesCopyAway)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    auto file = std::make_shared<FileKeychain>(path);
    auto service = std::make_shared<ScriptedKeychain>();
    SystemKeychain keychain(service, file);
    // The order matters: the write leaves "new" in the service, so the removal in the second round
    // has an item there to remove.
    const std::pair<const char*, std::function<Task<Result<void>>()>> changes[] = {
        {"write", [&] { return keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "new"); }},
        {"remove", [&] { return keychain.remove(QStringLiteral("svc"), QStringLiteral("acc")); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Planted straight into the file, behind the SystemKeychain's back, as a run without the
        // service would have left it. The second item shows that just the named copy is taken
        // away.
        ASSERT_TRUE(runTest(*clock, file->write(QStringLiteral("svc"), QStringLiteral("acc"), "old")));
        ASSERT_TRUE(runTest(*clock, file->write(QStringLiteral("svc"), QStringLiteral("other"), "kept")));
        ASSERT_TRUE(runTest(*clock, change()));
        EXPECT_EQ(runTest(*clock, file->read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), std::nullopt);
        EXPECT_EQ(runTest(*clock, file->read(QStringLiteral("svc"), QStringLiteral("other"))).value(),
                  QByteArray("kept"));
    }
    EXPECT_FALSE(keychain.usesFallback());
}

// The write comes first, so the service is already chosen when it refuses the removal. The refusal
// must reach the caller as a failure and appear in the log once, with the item's name and the
// service's reason.
TEST_F(KeychainTest, ARemovalTheSecretServiceRefusesFailsAndIsLoggedWithItsCause)
{
    auto service = std::make_shared<ScriptedKeychain>();
    SystemKeychain keychain(service, std::make_shared<InMemoryKeychain>());
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "v")));
    service->refusesRemoval = true;
    const tanvex::tests::LoggedMessages logged;
    EXPECT_FALSE(runTest(*clock, keychain.remove(QStringLiteral("svc"), QStringLiteral("acc"))));
    EXPECT_EQ(logged.containing(QStringLiteral("svc/acc")),
              QStringList{QStringLiteral(
                  "tanvex.keychain: Cannot remove the secret svc/acc in the Secret Service: the item is locked")});
}

// Run 1 (with the service) stored "old"; run 2 (without it) stored "new" in the file. The service
// was read first, and the file only when the service lacked the item: "old" won.
TEST_F(KeychainTest, AFileCopyIsNewerThanTheServicesAndWinsAndMovesOver)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    auto service = std::make_shared<ScriptedKeychain>();
    // Written to the inner store, which the flags and the call count of ScriptedKeychain do not
    // touch; it stands for what an earlier run stored.
    ASSERT_TRUE(runTest(*clock, service->store.write(QStringLiteral("svc"), QStringLiteral("acc"), "old")));
    ASSERT_TRUE(runTest(*clock, FileKeychain(path).write(QStringLiteral("svc"), QStringLiteral("acc"), "new")));
    {
        SystemKeychain keychain(service, std::make_shared<FileKeychain>(path));
        EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
                  QByteArray("new"));
        EXPECT_FALSE(keychain.usesFallback());
    }
    EXPECT_EQ(runTest(*clock, service->store.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
              QByteArray("new"));
    EXPECT_EQ(runTest(*clock, FileKeychain(path).read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
              std::nullopt);
    // A run without the service after the move finds nothing, and knows the keyring is away.
    service->unavailable = true;
    SystemKeychain away(service, std::make_shared<FileKeychain>(path));
    // "new" is in the service now, out of reach. The read gives none without an error, so
    // preferredStoreAway() is what lets a caller tell "cannot be read now" from "does not exist".
    EXPECT_EQ(runTest(*clock, away.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), std::nullopt);
    EXPECT_TRUE(away.preferredStoreAway());
}

// A removal made without the service (or refused by a locked one) left the service's copy, which
// a later run with the service read again.
TEST_F(KeychainTest, ARemovalTheServiceMissedIsCarriedOutWhenItAnswersAndItsCopyIsNeverReadMeanwhile)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    // One way for the service to miss the removal; the same steps must hold for each.
    struct Case {
        const char* name;
        std::function<void(ScriptedKeychain&)> away;
    };
    const Case cases[] = {
        {"the service is not running", [](ScriptedKeychain& s) { s.unavailable = true; }},
        {"the keyring is locked", [](ScriptedKeychain& s) { s.locked = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without the file, so a removal noted in the round before cannot affect
        // this one.
        QFile::remove(path);
        auto service = std::make_shared<ScriptedKeychain>();
        ASSERT_TRUE(runTest(*clock, service->store.write(QStringLiteral("svc"), QStringLiteral("acc"), "old")));
        ASSERT_TRUE(runTest(*clock, service->store.write(QStringLiteral("svc"), QStringLiteral("other"), "kept")));
        c.away(*service);
        {
            // The result of the removal is not checked here; what counts is that the item does not
            // read back afterwards in the same run.
            SystemKeychain keychain(service, std::make_shared<FileKeychain>(path));
            (void)runTest(*clock, keychain.remove(QStringLiteral("svc"), QStringLiteral("acc")));
            // value_or takes a failed read as none, since a locked service may refuse the read
            // itself. Only the old value coming back would fail the check.
            EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value_or(std::nullopt),
                      std::nullopt);
        }
        // Back, but still refusing removals: its copy is not read.
        *service = ScriptedKeychain();
        // The assignment above replaces the whole object, its store as well as its flags, so both
        // items have to be planted again.
        ASSERT_TRUE(runTest(*clock, service->store.write(QStringLiteral("svc"), QStringLiteral("acc"), "old")));
        ASSERT_TRUE(runTest(*clock, service->store.write(QStringLiteral("svc"), QStringLiteral("other"), "kept")));
        service->refusesRemoval = true;
        {
            SystemKeychain keychain(service, std::make_shared<FileKeychain>(path));
            // The service answers now and would hand out "old" if asked. The removal noted in the
            // file is what keeps that copy from being read, and the check below confirms that the
            // copy is still there.
            EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
                      std::nullopt);
        }
        EXPECT_EQ(runTest(*clock, service->store.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
                  QByteArray("old"));
        // Then it takes the removal, at the start of the run.
        service->refusesRemoval = false;
        {
            SystemKeychain keychain(service, std::make_shared<FileKeychain>(path));
            // settle() alone has to carry out the noted removal, with no read or write before it.
            runTest(*clock, keychain.settle());
        }
        EXPECT_EQ(runTest(*clock, service->store.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
                  std::nullopt);
        // Only the noted item may go; the other one in the service stays.
        EXPECT_EQ(runTest(*clock, service->store.read(QStringLiteral("svc"), QStringLiteral("other"))).value(),
                  QByteArray("kept"));
        // Nothing is left to do, and a new item of that name is read again.
        SystemKeychain later(service, std::make_shared<FileKeychain>(path));
        ASSERT_TRUE(runTest(*clock, later.write(QStringLiteral("svc"), QStringLiteral("acc"), "new")));
        EXPECT_EQ(runTest(*clock, later.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), QByteArray("new"));
        // The note is taken out of the file once nothing is left to do. A note that stayed would
        // hide the new item of the same name, or have it removed in a later run.
        EXPECT_EQ(runTest(*clock, FileKeychain(path).read(SystemKeychain::kPendingService,
                                                          SystemKeychain::kPendingAccount))
                      .value(),
                  std::nullopt);
    }
}

// The error code alone does not settle the meaning: OtherError appears here as Locked, Unavailable
// and Failed, told apart by the library's words. The two messages about a vanished session count
// as plain failures in this table; recognising them as a lost session is left to isLostSession().
TEST(SecretServiceKeychainTest, TellsALockedKeyringAnAbsentServiceAndALostSessionByWhatTheLibrarySays)
{
    using Status = SecretServiceAnswer::Status;
    const struct {
        QKeychain::Error error;
        const char* message;
        Status status;
    } cases[] = {
        {QKeychain::NoError, "", Status::Done},
        {QKeychain::EntryNotFound, "Entry not found", Status::NotFound},
        {QKeychain::OtherError, "Cannot create an item in a locked collection", Status::Locked},
        {QKeychain::AccessDenied, "Access to keychain denied", Status::Locked},
        {QKeychain::NoBackendAvailable, "No keychain service available", Status::Unavailable},
        {QKeychain::NotImplemented, "Not implemented", Status::Unavailable},
        {QKeychain::OtherError, "The name org.freedesktop.secrets was not provided by any .service files",
         Status::Unavailable},
        {QKeychain::OtherError, "The session wrapping the secret does not exist", Status::Failed},
        {QKeychain::OtherError, "No such object path '/org/freedesktop/secrets/session/s4'", Status::Failed},
        {QKeychain::CouldNotDeleteEntry, "Could not delete entry", Status::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(SecretServiceKeychain::statusOf(c.error, QString::fromLatin1(c.message)), c.status);
    }
}

// After the keyring's daemon restarted, every call failed until the program restarted.
TEST(SecretServiceKeychainTest, ALostSessionIsRenewedAndTheCallMadeOnceMore)
{
    // These tests have no fixture, so the clock that drives the tasks is made here.
    ScopedVirtualClock clock;
    // The backend fails until a renewal has happened. The write therefore takes two calls: the
    // first fails with a lost session, the session is renewed, and the second succeeds. The
    // counters are captured by reference and declared before the keychain, so they outlive the
    // functions it holds.
    int renewals = 0;
    int calls = 0;
    QList<SecretServiceKeychain::Call> seen;
    SecretServiceKeychain keychain(
        [&](SecretServiceKeychain::Call call, QString, QString, QByteArray) -> Task<SecretServiceAnswer> {
            ++calls;
            seen.append(call);
            if (renewals == 0) {
                co_return SecretServiceAnswer{SecretServiceAnswer::Status::Failed,
                                              QStringLiteral("The session wrapping the secret does not exist"),
                                              {}};
            }
            co_return SecretServiceAnswer{SecretServiceAnswer::Status::Done, {}, QByteArray("v")};
        },
        [&] { ++renewals; });
    EXPECT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "v")));
    EXPECT_EQ(renewals, 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), QByteArray("v"));
    EXPECT_EQ(calls, 3) << "the new session serves the next call";

    // A locked keyring is not a lost session: told as it is, with no second try.
    SecretServiceKeychain locked(
        [&](SecretServiceKeychain::Call, QString, QString, QByteArray) -> Task<SecretServiceAnswer> {
            // The counters go on from the first keychain: one more call makes 4, where a second
            // try would make 5, and the renewals stay at 1.
            ++calls;
            co_return SecretServiceAnswer{SecretServiceAnswer::Status::Locked,
                                          QStringLiteral("Cannot create an item in a locked collection"),
                                          {}};
        },
        [&] { ++renewals; });
    const Result<void> r = runTest(*clock, locked.write(QStringLiteral("svc"), QStringLiteral("acc"), "v"));
    ASSERT_FALSE(r);
    // Callers recognise a locked keyring by this code, not by the wording of the message.
    EXPECT_EQ(r.error().code, kKeychainLocked);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(renewals, 1);
}

} // namespace
