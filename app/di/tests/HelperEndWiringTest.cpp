// The module tree against the local fake service, with the program's tunnel adapter for tests over
// a stand-in helper: the connect screen of a tunnel that is up when the helper's connection ends,
// and when the helper tells what the tunnel could not set.
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/texts/AppTexts.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/TunnelMessages.h"
#include "platform/tunnel/tests/FakeHelper.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"
#include "tests/support/tunnel_testbed/HelperAccel.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tanvex::app::di {
namespace {

using namespace common;
using testbed::FakeService;
using testbed::RegistryTestbed;

constexpr int kLimitMs = 90000;

// The program as the registry builds it, with its tunnel adapter for tests over a stand-in helper,
// and the connect screen's view model as the child resolver asks for it.
class ProgramOverAStandInHelper {
public:
    explicit ProgramOverAStandInHelper(FakeService& service)
        : program({.attach =
                       [this](common::di::Module& m) {
                           m.single<accel::IOSAccelManager>(
                               [accel = accel] { return std::static_pointer_cast<accel::IOSAccelManager>(accel); });
                           // The support desk's navigator is not wired yet.
                           m.factory<support::SupportNavigator>(
                               [] { return std::make_shared<navigation::testing::FakeSupportNavigator>(); });
                       },
                   .service = &service})
    {
    }

    // The start-up tasks run, and the connect screen is made.
    void start()
    {
        ASSERT_TRUE(helper.isListening());
        program.edge().extensions->reachable = true; // the helper answers
        // The IKEv2 servers of the list do not start here: the connect goes on to an OpenVPN one.
        program.edge().vpnProfiles->setStartError(
            platform::vpnprofile::VPNProfileError{static_cast<std::int64_t>(
                                                      platform::vpnprofile::VPNProfileErrorCode::connectionFailed),
                                                  QStringLiteral("no IKEv2 in this test")});
        const auto startUp = program.get<utils::StartUpTaskManager>();
        startUp->executeImmediateTasks();
        coroutines::drive(startUp->execute(), kLimitMs);

        common::di::Parameters p;
        p.add<component::ComponentContext>(component::childContext(*routes.root, QStringLiteral("vpn")));
        p.add<navigation::VPNArgs>(std::make_shared<navigation::VPNArgs>(vpn::VPNState::Idle,
                                                                         ui::servers::ServerOptionItem::optimal(false),
                                                                         std::nullopt, std::nullopt, true));
        p.add<navigation::TanvexNavigator>(routes.navigator);
        p.add<ui::menu::MenuController::Lazy>(std::make_shared<ui::menu::MenuController::Lazy>(
            []() -> std::shared_ptr<ui::menu::MenuController> { return nullptr; }));
        screen = program.registry().get<ui::vpn::VPNVM>(p);
        ASSERT_NE(screen, nullptr);
    }

    // Connects, and waits until the tunnel is up.
    void connect()
    {
        manager()->connect();
        ASSERT_TRUE(coroutines::processEventsUntil([&] { return manager()->state().value().isConnected(); }, kLimitMs))
            << "the connect did not come up: " << manager()->state().value().toString().toStdString();
    }

    [[nodiscard]] std::shared_ptr<vpn::VPNManager> manager() { return program.get<vpn::VPNManager>(); }

    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    platform::tunnel::testing::FakeHelper helper{socketPath};
    // The stand-in runs as the test's user.
    const bool uidSet = (platform::tunnel::HelperClient::setHelperUid(::geteuid()), true);
    const std::shared_ptr<tanvex::testing::HelperAccel> accel =
        std::make_shared<tanvex::testing::HelperAccel>(socketPath);
    RegistryTestbed program;
    navigation::testing::RouteHarness routes{
        {std::make_shared<const navigation::VPNArgs>(ui::servers::ServerOptionItem::optimal(false))}};
    std::shared_ptr<ui::vpn::VPNVM> screen;
};

// The helper's connection ends under a tunnel that is up: the connect screen shows the helper's
// pop-up of a tunnel that ended because the helper stopped. After a disconnect the user asked for
// (the helper took it and died before the tunnel went), it shows nothing.
TEST(HelperEndWiringTest, ATunnelThatEndsWithTheHelpersConnectionShowsTheHelpersPopUpUnlessItWasDisconnected)
{
    FakeService service(FakeService::Options{.servers = 20});
    ASSERT_TRUE(service.ready()) << "the fake service did not start";
    for (const bool disconnectAsked : {false, true}) {
        SCOPED_TRACE(disconnectAsked ? "after a disconnect asked for" : "with the tunnel up");
        ProgramOverAStandInHelper bed(service);
        ASSERT_NO_FATAL_FAILURE(bed.start());
        ASSERT_NO_FATAL_FAILURE(bed.connect());
        const auto manager = bed.manager();
        if (disconnectAsked) {
            bed.helper.setDisconnectStatuses({}); // it takes the request and goes before the tunnel does
            manager->disconnect(false);
            ASSERT_TRUE(coroutines::processEventsUntil(
                [&] {
                    return std::ranges::any_of(bed.helper.received(), [](const auto& m) {
                        return std::holds_alternative<platform::tunnel::ipc::DisconnectRequest>(m);
                    });
                },
                kLimitMs));
        }
        bed.helper.dropClients();
        ASSERT_TRUE(coroutines::processEventsUntil([&] { return bed.accel->currentState() == 0; }, kLimitMs));
        // The same turns of the event loop in both cases: they are enough to bring the pop-up up.
        for (int turn = 0; turn < 50; ++turn) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(bed.routes.shownPopUp(), disconnectAsked ? QStringLiteral("-") : QStringLiteral("HelperStoppedArgs"));
        EXPECT_FALSE(manager->state().value().isConnected());
    }
}

// What the helper tells that a tunnel that is up could not set reaches the user as the program
// is built: the connect screen puts it in the program's snackbar.
TEST(HelperEndWiringTest, WhatATunnelThatIsUpCouldNotSetIsToldInTheProgramsSnackbar)
{
    FakeService service(FakeService::Options{.servers = 20});
    ASSERT_TRUE(service.ready()) << "the fake service did not start";
    struct Case {
        const char* id;
        AppString text;
    };
    for (const Case c :
         {Case{platform::tunnel::ipc::kNoticeNameServersNotSet, AppString::vpn_notice_name_servers_not_set},
          Case{platform::tunnel::ipc::kNoticeIpv6NotBlocked, AppString::vpn_notice_ipv6_not_blocked},
          Case{platform::tunnel::ipc::kNoticeNameServersNotGiven, AppString::vpn_notice_name_servers_not_given},
          Case{platform::tunnel::ipc::kNoticeHoldNotExclusive, AppString::vpn_notice_hold_not_exclusive}}) {
        SCOPED_TRACE(c.id);
        ProgramOverAStandInHelper bed(service);
        ASSERT_NO_FATAL_FAILURE(bed.start());
        ASSERT_NO_FATAL_FAILURE(bed.connect());
        const auto snackBars = bed.program.get<presentation::SnackBarManager>();
        ASSERT_FALSE(snackBars->message().value().has_value());
        bed.helper.push(platform::tunnel::ipc::NoticeEvent{QString::fromLatin1(c.id)});
        ASSERT_TRUE(coroutines::processEventsUntil([&] { return snackBars->message().value().has_value(); }, kLimitMs))
            << "nothing told";
        EXPECT_EQ(*snackBars->message().value(), presentation::SnackBarInfo::error(textData(c.text)));
    }
}

} // namespace
} // namespace tanvex::app::di
