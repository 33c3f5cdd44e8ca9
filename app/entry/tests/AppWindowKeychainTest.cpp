// The program's window offscreen, started over a profile with an account whose keychain file (no
// Secret Service answers) is damaged: the start reaches the main screen, the damaged file is kept
// aside, and Connect tells why the account cannot connect instead of sending an empty password.
#include "app/entry/tests/ProgramWindowBed.h"
#include "common/features/account/AccountKeys.h"
#include "platform/keychain/Keychain.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tanvex::app::entry {
namespace {

using common::coroutines::processEventsUntil;
using testing::kLimitMs;

class AppWindowKeychainTest : public testing::ProgramWindowBed {};

// The keychain file cut short: nine "cannot be read" lines, "the main screen opens instead", and
// the splash with its spinner for ever.
TEST_F(AppWindowKeychainTest, ADamagedKeychainFileStillLeadsToTheMainScreen)
{
    const testbed::TestbedIdentity testbedIdentity;
    testbed::FakeService service({.servers = 20,
                                  .arguments = {QStringLiteral("--config-app-name"), QStringLiteral("tanvex_main"),
                                                QStringLiteral("--no-auto-registration")}});
    ASSERT_TRUE(service.ready());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString file = QDir(folder).filePath(QStringLiteral("keychain.json"));
    const QByteArray damaged = R"({"com.corvane.pyrelle":{"com.corv)";
    const auto profile = [&](common::settings::SettingsStore& settings) {
        common::account::AccountResponse account;
        account.radiusSignIn = QStringLiteral("u0123456789");
        common::account::UserResponse user;
        user.email = QStringLiteral("user@tanvex.test");
        account.user = user;
        common::coroutines::drive(settings.set(common::account::AccountKeys::Account(),
                                               std::optional<common::account::AccountResponse>(account)));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile keychain(file);
        ASSERT_TRUE(keychain.open(QIODevice::WriteOnly));
        keychain.write(damaged);
    };
    const tanvex::tests::LoggedMessages logged;
    // The program's own keychain: no session bus here, so no Secret Service answers.
    startProgram(service, profile, platform::SystemKeychain::createDefault());

    ASSERT_TRUE(waitFor(QStringLiteral("connectButton"))) << "no main screen";
    ASSERT_NE(rootVM(), nullptr);
    // Told at the start why the account cannot connect.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            QQuickItem* text = find(QStringLiteral("snackBarText"));
            return text && text->property("text").toString().contains(QStringLiteral("keyring"));
        },
        10'000))
        << "the start says nothing of the account's secrets";
    pause(1500);
    if (rootVM()->popUpObject()) {
        rootVM()->closePopUp();
        pause(800);
    }
    shoot(QStringLiteral("keychain_1_main"));
    EXPECT_EQ(logged.containing(QStringLiteral("The initial set-up failed")), QStringList{});

    // Kept aside whole, and said so once.
    const QStringList aside = QDir(folder).entryList({QStringLiteral("keychain.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << QDir(folder).entryList().join(u' ').toStdString();
    QFile kept(QDir(folder).filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_EQ(logged.containing(QStringLiteral("is damaged")).size(), 1) << logged.all().join(u'\n').toStdString();

    // Connect says why it cannot, on the main screen (once the start's message is gone).
    EXPECT_TRUE(processEventsUntil([&] { return find(QStringLiteral("snackBarText")) == nullptr; }, 20'000));
    click(find(QStringLiteral("connectButton")));
    EXPECT_TRUE(processEventsUntil(
        [&] {
            QQuickItem* text = find(QStringLiteral("bubbleText"));
            return text && text->property("text").toString().contains(QStringLiteral("keyring"));
        },
        10'000));
    pause(600);
    shoot(QStringLiteral("keychain_2_connect"));
    EXPECT_EQ(rootVM()->popUpObject(), nullptr) << "no pop-up of a helper that was never asked";

    endProgram();
}

} // namespace
} // namespace tanvex::app::entry
