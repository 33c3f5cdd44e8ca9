#include "platform/keychain/Keychain.h"
#include "platform/keychain/testing/ScriptedKeychain.h"

#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/files/tests/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace tanvex::platform;
using namespace tanvex::common::coroutines;
using tanvex::common::Error;
using tanvex::common::ErrorKind;
using tanvex::platform::testing::ScriptedKeychain;

namespace {

class KeychainTest : public ::testing::Test {
protected:
    ScopedVirtualClock clock;
    QTemporaryDir dir;
};

TEST_F(KeychainTest, FileKeychainRoundTripsAndIsReadableOnlyByTheUser)
{
    const QString path = dir.filePath(QStringLiteral("sub/keychain.json"));
    FileKeychain keychain(path);
    EXPECT_EQ(runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), std::nullopt);
    ASSERT_TRUE(
        runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), QByteArray("s3cr\0t", 6))));
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("other"), "x")));
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("sub"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is its owner's only";

    FileKeychain reopened(path);
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(),
              QByteArray("s3cr\0t", 6));
    ASSERT_TRUE(runTest(*clock, reopened.remove(QStringLiteral("svc"), QStringLiteral("acc"))));
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("acc"))).value(), std::nullopt);
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("other"))).value(), QByteArray("x"));
}

TEST_F(KeychainTest, DamagedFileFailsClearlyAndIsLeftUntouched)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{not json");
    }
    FileKeychain keychain(path);
    auto read = runTest(*clock, keychain.read(QStringLiteral("svc"), QStringLiteral("acc")));
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().message.contains(QStringLiteral("damaged")));
    EXPECT_FALSE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("acc"), "v")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{not json"));
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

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
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    FileKeychain keychain(path);
    const QByteArray identity = secretOf(2500, 'i');
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("identity"), identity)));
    ASSERT_TRUE(runTest(*clock, keychain.write(QStringLiteral("svc"), QStringLiteral("token"), "t0ken")));
    const QByteArray before = contentOf(path);

    // A new secret under the probe's limit and under one of the file's own size, and a removal.
    const QByteArray longer = secretOf(600, 't');
    const std::pair<rlim_t, std::function<Task<Result<void>>()>> changes[] = {
        {64, [&] { return keychain.write(QStringLiteral("svc"), QStringLiteral("token"), longer); }},
        {before.size(), [&] { return keychain.write(QStringLiteral("svc"), QStringLiteral("token"), longer); }},
        {0, [&] { return keychain.remove(QStringLiteral("svc"), QStringLiteral("identity")); }},
    };
    for (const auto& [limit, change] : changes) {
        SCOPED_TRACE(limit);
        faulty.begin(limit);
        const Result<void> result = runTest(*clock, change());
        faulty.end();
        ASSERT_FALSE(result) << "the write reported success";
        EXPECT_EQ(result.error().kind, ErrorKind::Io);
        EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Cannot write the keychain file: ")))
            << result.error().message.toStdString();
        EXPECT_EQ(result.error().code, GetParam() == WriteFault::FileSizeLimit ? EFBIG : ENOSPC);
        EXPECT_EQ(contentOf(path), before) << "the file is as it was";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"keychain.json"}) << "no temporary file is left";
    }

    FileKeychain reopened(path);
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("identity"))).value(), identity);
    EXPECT_EQ(runTest(*clock, reopened.read(QStringLiteral("svc"), QStringLiteral("token"))).value(), "t0ken");
}

INSTANTIATE_TEST_SUITE_P(Faults, FileKeychainFaultTest,
                         ::testing::ValuesIn(tanvex::common::utils::testing::kWriteFaults),
                         [](const auto& info) { return tanvex::common::utils::testing::nameOf(info.param); });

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

} // namespace
