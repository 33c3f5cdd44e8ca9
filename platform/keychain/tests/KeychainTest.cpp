#include "platform/keychain/Keychain.h"
#include "platform/keychain/testing/ScriptedKeychain.h"

#include "common/core/coroutines/TestDriver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
