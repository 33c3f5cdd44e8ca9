// The stored account across runs of the program, some with the desktop's Secret Service and some
// without it (a start at login before the keyring runs): what each run wrote or removed is what
// the next run reads, whichever store each had.

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/features/account/StoredAccount.h"
#include "platform/keychain/testing/ScriptedKeychain.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tanvex::common::account {
namespace {

using coroutines::drive;
using Missing = StoredAccount::MissingSecrets;

AccountResponse accountOf(const QString& name, const QString& token)
{
    AccountResponse a;
    a.token = token;
    a.radiusSignIn = QStringLiteral("radius-") + name;
    a.radiusPassword = QStringLiteral("vpn-password-") + name;
    UserResponse user;
    user.email = name + QStringLiteral("@example.test");
    user.token = token;
    a.user = user;
    return a;
}

class StoredAccountTest : public ::testing::Test {
protected:
    // One run of the program over the profile's files: with the Secret Service or without it.
    struct Run {
        std::shared_ptr<platform::SystemKeychain> keychain;
        std::shared_ptr<StoredAccount> stored;
    };
    Run start(bool withService)
    {
        secretService->unavailable = !withService;
        auto settings = std::make_shared<settings::SettingsStoreImpl>(
            std::make_shared<settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
        auto keychain = std::make_shared<platform::SystemKeychain>(
            secretService, std::make_shared<platform::FileKeychain>(keychainFile()));
        return {keychain, std::make_shared<StoredAccount>(settings, keychain)};
    }
    QString keychainFile() const { return dir.filePath(QStringLiteral("keychain.json")); }
    // The account's secrets item as the service holds it, by its token (empty: no item).
    QString serviceToken()
    {
        const auto item =
            drive(secretService->store.read(StoredAccount::kKeychainService, StoredAccount::kKeychainAccount));
        if (!item || !*item) {
            return {};
        }
        return QString::fromUtf8(**item).section(QStringLiteral("\"token\":\""), 1).section(u'"', 0, 0);
    }
    bool fileHoldsTheSecrets()
    {
        QFile file(keychainFile());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(StoredAccount::kKeychainService.toUtf8());
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::testing::ScriptedKeychain> secretService =
        std::make_shared<platform::testing::ScriptedKeychain>();
};

// Run 1 had the service and stored account A; run 2 had none and did what the case says; run 3
// has the service again. The older secret won: run 3 read A's token from the service and paired
// it with B's record, and a sign-out made without the service left A's secrets in it.
TEST_F(StoredAccountTest, EachRunReadsWhatTheRunBeforeWroteOrRemovedWithAndWithoutTheSecretService)
{
    const AccountResponse a = accountOf(QStringLiteral("a"), QStringLiteral("token-a"));
    const AccountResponse b = accountOf(QStringLiteral("b"), QStringLiteral("token-b"));
    const AccountResponse aRenewed = accountOf(QStringLiteral("a"), QStringLiteral("token-a2"));
    struct Case {
        const char* name;
        bool middleRunHasTheService;
        std::function<void(StoredAccount&)> middleRun;
        std::optional<AccountResponse> expected; // what run 3 (and a run after it) reads
    };
    const Case cases[] = {
        {"signed out, then in as another, without the service", false,
         [&](StoredAccount& s) {
             drive(s.set(std::nullopt));
             drive(s.set(b));
         },
         b},
        {"signed out without the service", false, [&](StoredAccount& s) { drive(s.set(std::nullopt)); },
         std::nullopt},
        {"the token changed without the service", false, [&](StoredAccount& s) { drive(s.set(aRenewed)); }, aRenewed},
        {"signed in as another with the service", true, [&](StoredAccount& s) { drive(s.set(b)); }, b},
        {"signed out with the service", true, [&](StoredAccount& s) { drive(s.set(std::nullopt)); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath(QStringLiteral("settings.ini")));
        QFile::remove(keychainFile());
        secretService->store = platform::InMemoryKeychain();

        Run first = start(true);
        drive(first.stored->set(a));
        ASSERT_EQ(serviceToken(), QStringLiteral("token-a"));

        Run middle = start(c.middleRunHasTheService);
        ASSERT_TRUE(drive(middle.stored->get()));
        c.middleRun(*middle.stored);

        for (const char* later : {"the run after, with the service", "the next one, with the service"}) {
            SCOPED_TRACE(later);
            Run next = start(true);
            const std::optional<AccountResponse> read = drive(next.stored->get());
            EXPECT_EQ(read, c.expected);
            EXPECT_FALSE(next.stored->secretsMissing());
            EXPECT_EQ(serviceToken(), c.expected ? *c.expected->token : QString())
                << "the service holds the secrets of the account in use, or none";
            EXPECT_FALSE(fileHoldsTheSecrets()) << "the file's copy moved into the service";
        }
    }
}

// A run without the service after the secrets moved into it: the account is there, its secrets
// are not, and the user is to be told why (not as a failed sign-in).
TEST_F(StoredAccountTest, ARunWithoutTheServiceThatHoldsTheSecretsKnowsTheKeyringIsAway)
{
    drive(start(true).stored->set(accountOf(QStringLiteral("a"), QStringLiteral("token-a"))));
    Run away = start(false);
    const std::optional<AccountResponse> read = drive(away.stored->get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->radiusSignIn, QStringLiteral("radius-a"));
    EXPECT_FALSE(read->token);
    EXPECT_FALSE(read->radiusPassword);
    EXPECT_EQ(away.stored->missingSecrets(), Missing::KeyringAway);

    // The service answers again at the next start: all is there.
    Run back = start(true);
    EXPECT_EQ(drive(back.stored->get())->token, QStringLiteral("token-a"));
    EXPECT_EQ(back.stored->missingSecrets(), Missing::None);
}

// Secrets that name another account than the record (left by a keychain another program
// changed, or by a run killed between its two writes) were put into the record.
TEST_F(StoredAccountTest, SecretsOfAnotherAccountAreNeverPairedWithTheRecord)
{
    Run run = start(true);
    drive(run.stored->set(accountOf(QStringLiteral("a"), QStringLiteral("token-a"))));
    const Result<std::optional<QByteArray>> others = drive(secretService->store.read(StoredAccount::kKeychainService,
                                                        StoredAccount::kKeychainAccount));
    drive(start(true).stored->set(accountOf(QStringLiteral("b"), QStringLiteral("token-b"))));
    // B's record with A's secrets.
    ASSERT_TRUE(drive(secretService->store.write(StoredAccount::kKeychainService, StoredAccount::kKeychainAccount,
                                                 *others.value())));
    const tanvex::tests::LoggedMessages logged;
    Run next = start(true);
    const std::optional<AccountResponse> read = drive(next.stored->get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->radiusSignIn, QStringLiteral("radius-b"));
    EXPECT_FALSE(read->token) << "A's token with B's record";
    EXPECT_FALSE(read->radiusPassword);
    EXPECT_EQ(next.stored->missingSecrets(), Missing::OtherAccount);
    EXPECT_EQ(logged.containing(QStringLiteral("another account's")).size(), 1);
}

// A keychain that failed to read stopped the start: every read of the account threw, and the
// window stayed on its splash.
TEST_F(StoredAccountTest, AnAccountWhoseSecretsCannotBeReadIsKeptWithoutThem)
{
    drive(start(false).stored->set(accountOf(QStringLiteral("a"), QStringLiteral("token-a"))));
    // A file that cannot be opened, root or not.
    ASSERT_TRUE(QFile::remove(keychainFile()));
    ASSERT_TRUE(QDir().mkpath(keychainFile()));
    Run run = start(false);
    const std::optional<AccountResponse> read = drive(run.stored->get());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->token);
    EXPECT_EQ(run.stored->missingSecrets(), Missing::Unreadable);
}

// A locked keyring refused the new account's secrets: the sign-in ended in "Please contact
// support for help". The failure now carries what to tell, and nothing changed.
TEST_F(StoredAccountTest, ALockedKeyringRefusesTheNewAccountAndSaysSo)
{
    Run run = start(true);
    drive(run.stored->set(accountOf(QStringLiteral("a"), QStringLiteral("token-a"))));
    secretService->locked = true;
    try {
        drive(run.stored->set(accountOf(QStringLiteral("b"), QStringLiteral("token-b"))));
        FAIL() << "the new account was taken";
    } catch (const ErrorException& e) {
        EXPECT_EQ(e.error().code, platform::kKeychainLocked);
        const auto* words = e.error().detailAs<text::TextData>();
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(*words, text::textResource(QStringLiteral("keychain_locked")));
    }
    EXPECT_EQ(drive(run.stored->get())->token, QStringLiteral("token-a"));

    // A sign-out while locked: the account goes, and its secrets leave the keyring once it is
    // unlocked (at the next start that finds it so).
    drive(run.stored->set(std::nullopt));
    EXPECT_FALSE(drive(run.stored->get()));
    EXPECT_EQ(serviceToken(), QStringLiteral("token-a")) << "still locked";
    secretService->locked = false;
    Run next = start(true);
    EXPECT_FALSE(drive(next.stored->get()));
    EXPECT_EQ(serviceToken(), QString());
}

} // namespace
} // namespace tanvex::common::account
