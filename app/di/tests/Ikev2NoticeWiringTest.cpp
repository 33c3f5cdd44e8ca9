// The IKEv2 system profile's handler as the registry makes it: a start the tunnel helper refuses
// for want of strongSwan's charon is told to the user in a snackbar, in words about this computer.

#include "app/texts/AppTexts.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/account/AccountKeys.h"
#include "common/features/account/StoredAccount.h"
#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "platform/tunnel/TunnelMessages.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

using common::coroutines::drive;
using common::coroutines::processEventsUntil;

// Handed a null notice, the handler said nothing: the connection only failed.
TEST(Ikev2NoticeWiringTest, AStartTheHelperRefusesForWantOfCharonIsToldInASnackbar)
{
    testbed::RegistryTestbed bed;
    // A signed-in account with its VPN credentials.
    common::account::AccountResponse account;
    account.token = QStringLiteral("token-1");
    account.radiusSignIn = QStringLiteral("u0123456789");
    common::account::UserResponse user;
    user.email = QStringLiteral("user@tanvex.test");
    account.user = user;
    common::settings::SettingsStoreImpl settings(bed.settings());
    drive(settings.set(common::account::AccountKeys::Account(), std::optional<common::account::AccountResponse>(account)));
    ASSERT_TRUE(drive(bed.edge().keychain->write(
        common::account::StoredAccount::kKeychainService, common::account::StoredAccount::kKeychainAccount,
        R"({"token":"token-1","password":"radius-pass","owner":"u0123456789"})")));
    bed.edge().vpnProfiles->setStartError(platform::vpnprofile::VPNProfileError{
        static_cast<std::int64_t>(platform::vpnprofile::VPNProfileErrorCode::connectionFailed),
        QStringLiteral("the IKEv2 profile cannot start: %1").arg(QLatin1String(platform::tunnel::ipc::kCharonUnavailable)),
        platform::vpnprofile::VPNProfileErrorCause::ikev2Unavailable});

    common::servers::ServerModel server;
    server.id = QStringLiteral("de-ike");
    server.countryName = QStringLiteral("Germany");
    server.city = QStringLiteral("Local IKEv2");
    server.type = common::servers::ServerType::IKEV2;
    server.ip = QStringLiteral("203.0.113.7");
    server.config = QStringLiteral(R"({"server":"vpn.example.net"})");
    const auto handler = bed.get<common::vpn::DefaultAccelProtocolHandler>();
    const common::Result<void> connected = drive(handler->connect(server));
    EXPECT_FALSE(connected);
    EXPECT_EQ(bed.edge().vpnProfiles->starts(), 1);

    const auto snackBars = bed.get<common::presentation::SnackBarManager>();
    ASSERT_TRUE(processEventsUntil([&] { return snackBars->message().value().has_value(); }, 10'000))
        << "nothing told";
    const common::presentation::SnackBarInfo told = *snackBars->message().value();
    EXPECT_EQ(told, common::presentation::SnackBarInfo::error(textData(AppString::vpn_connect_charon_unavailable)));
}

} // namespace
} // namespace tanvex::app::di
