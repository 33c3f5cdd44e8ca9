// What the connect screen tells about the tunnel beside its state: what the helper could not set
// for the tunnel that is up (an error snackbar, once a connection), and a tunnel that ended because
// the helper stopped (the helper's pop-up in its own words).

#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/ui/vpn/viewmodels/tests/VPNVMFixture.h"

namespace tanvex::app::ui::vpn::testing {
namespace {

using common::presentation::SnackBarInfo;
using common::vpn::TunnelNotice;
using common::vpn::VPNErrorType;
using common::vpn::VPNState;

class VPNVMNoticesTest : public VPNVMTest {
protected:
    // Records the text of every snackbar as it comes on screen.
    void watchSnackBars()
    {
        scope->launch(snackBars->message().collect([this](const std::optional<SnackBarInfo>& m) {
            if (m) {
                EXPECT_EQ(m->type, SnackBarInfo::Error);
                shown.append(common::text::toString(m->text));
            }
        }));
    }
    void tell(TunnelNotice notice)
    {
        vpn->noticeFlow.tryEmit(notice);
        settle();
    }
    // Long enough for every snackbar queued to have been on screen.
    void letThemShow() { advance(60'000); }

    QStringList shown;
};

const QString kNameServers = QStringLiteral("vpn_notice_name_servers_not_set");
const QString kIpv6 = QStringLiteral("vpn_notice_ipv6_not_blocked");
const QString kEnded = QStringLiteral("vpn_notice_tunnel_ended");

// Each notice of what the tunnel could not set is told once a connection, however often it comes,
// while the tunnel is up or on its way; one that comes with no connection is not told. The next
// connection (after Idle or Error) tells it again.
TEST_F(VPNVMNoticesTest, WhatTheTunnelCouldNotSetIsToldOnceAConnection)
{
    watchSnackBars();
    vpn->vpnState.setValue(VPNState::Connecting);
    make();
    tell(TunnelNotice::NameServersNotSet);
    vpn->vpnState.setValue(VPNState::Connected);
    settle();
    tell(TunnelNotice::NameServersNotSet);
    tell(TunnelNotice::Ipv6NotBlocked);
    letThemShow();
    tell(TunnelNotice::Ipv6NotBlocked);
    tell(TunnelNotice::NameServersNotSet);
    letThemShow();
    EXPECT_EQ(shown, (QStringList{kNameServers, kIpv6}));

    struct Next {
        VPNState ended;
        VPNState during;
    };
    for (const Next next : {Next{VPNState::Idle, VPNState::Connected},
                            Next{VPNState::Error(VPNErrorType::FailedConnection), VPNState::Connecting}}) {
        SCOPED_TRACE(next.ended.toString().toStdString());
        shown.clear();
        vpn->vpnState.setValue(next.ended);
        settle();
        tell(TunnelNotice::Ipv6NotBlocked); // no connection: nothing to tell
        letThemShow();
        EXPECT_EQ(shown, QStringList());
        vpn->vpnState.setValue(next.during);
        settle();
        tell(TunnelNotice::Ipv6NotBlocked);
        letThemShow();
        EXPECT_EQ(shown, QStringList{kIpv6}) << "the next connection tells it again";
    }
    EXPECT_EQ(routes.shownPopUp(), "-");
}

// A notice is true of its connection only: when the connection ends, the one on screen goes and
// the one waiting behind it is never shown.
TEST_F(VPNVMNoticesTest, ANoticeOnScreenOrWaitingGoesWhenTheConnectionEnds)
{
    watchSnackBars();
    vpn->vpnState.setValue(VPNState::Connected);
    make();
    tell(TunnelNotice::NameServersNotSet);
    tell(TunnelNotice::Ipv6NotBlocked);
    ASSERT_TRUE(snackBars->message().value().has_value());
    EXPECT_EQ(common::text::toString(snackBars->message().value()->text), kNameServers);

    vpn->vpnState.setValue(VPNState::Idle);
    settle();
    EXPECT_FALSE(snackBars->message().value().has_value()) << "the notice on screen stayed";
    letThemShow();
    EXPECT_EQ(shown, QStringList{kNameServers});
}

// A tunnel that ended because the helper stopped is told with the helper's pop-up in its own words,
// whatever the screen showed; it stays when the helper answers again (the tunnel did end), and no
// snackbar is shown for it.
TEST_F(VPNVMNoticesTest, ATunnelThatEndedBecauseTheHelperStoppedIsToldWithTheHelpersPopUp)
{
    watchSnackBars();
    vpn->vpnState.setValue(VPNState::Connected);
    make();
    vpn->vpnState.setValue(VPNState::Idle);
    tell(TunnelNotice::HelperStopped);
    EXPECT_EQ(routes.shownPopUp(), "HelperStoppedArgs");
    permission->granted = true;
    advance(VPNVMImpl::StopRecheckMs * 5);
    EXPECT_EQ(routes.shownPopUp(), "HelperStoppedArgs");
    EXPECT_EQ(permission->requests, 0);
    letThemShow();
    EXPECT_EQ(shown, QStringList());
}

// A tunnel that was up and ended by itself (the helper still running) is told in the error
// snackbar: the connection is down by the time it comes, or goes down right after, and its end does
// not take it back; no pop-up is shown for it.
TEST_F(VPNVMNoticesTest, ATunnelThatEndedByItselfIsToldInTheSnackbar)
{
    watchSnackBars();
    vpn->vpnState.setValue(VPNState::Connected);
    make();
    for (const bool downFirst : {true, false}) {
        SCOPED_TRACE(downFirst ? "told once the screen is down" : "told while the screen is still up");
        shown.clear();
        vpn->vpnState.setValue(VPNState::Connected);
        settle();
        if (downFirst) {
            vpn->vpnState.setValue(VPNState::Idle);
            settle();
        }
        tell(TunnelNotice::TunnelEnded);
        vpn->vpnState.setValue(VPNState::Idle);
        settle();
        ASSERT_TRUE(snackBars->message().value().has_value()) << "nothing told, or taken back";
        EXPECT_EQ(common::text::toString(snackBars->message().value()->text), kEnded);
        letThemShow();
        EXPECT_EQ(shown, QStringList{kEnded});
    }
    EXPECT_EQ(routes.shownPopUp(), "-");
}

// What was told of a tunnel's end is over once the connection moves on (the next connect begins, or
// a tunnel comes up): the snackbar goes, on screen or still waiting behind another, and is never
// shown then; the error and the Idle after the end do not take it back.
TEST_F(VPNVMNoticesTest, WhatWasToldOfATunnelsEndGoesWhenTheConnectionMovesOn)
{
    const struct {
        const char* name;
        bool waiting; // behind another snackbar
        VPNState next;
    } cases[] = {
        {"on screen, the next connect", false, VPNState::Connecting},
        {"waiting, the next connect", true, VPNState::Connecting},
        {"waiting, a tunnel came up", true, VPNState::Connected},
    };
    watchSnackBars();
    vpn->vpnState.setValue(VPNState::Connected);
    make();
    const SnackBarInfo other = SnackBarInfo::error(common::text::TextString{QStringLiteral("other")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        letThemShow();
        shown.clear();
        vpn->vpnState.setValue(VPNState::Connected);
        settle();
        if (c.waiting) {
            snackBars->showMessage(other);
            settle();
        }
        tell(TunnelNotice::TunnelEnded);
        vpn->vpnState.setValue(VPNState::Error(VPNErrorType::FailedConnection));
        settle();
        vpn->vpnState.setValue(VPNState::Idle);
        settle();
        ASSERT_TRUE(snackBars->message().value().has_value());
        EXPECT_EQ(common::text::toString(snackBars->message().value()->text),
                  c.waiting ? QStringLiteral("other") : kEnded);
        vpn->vpnState.setValue(c.next);
        settle();
        if (!c.waiting) {
            EXPECT_FALSE(snackBars->message().value().has_value()) << "stayed on screen";
        }
        letThemShow();
        EXPECT_EQ(shown, c.waiting ? QStringList{QStringLiteral("other")} : QStringList{kEnded});
    }
}

// A connect that was on its way up when the helper stopped then fails as a denied permission (the
// helper no longer answers): the pop-up of the helper that stopped stays, and is not replaced by the
// one of a helper that is missing.
TEST_F(VPNVMNoticesTest, TheHelperStoppedPopUpStaysWhenTheConnectItEndedFailsAsADeniedPermission)
{
    vpn->vpnState.setValue(VPNState::Connecting);
    make();
    advance(600); // the screen's observers of the VPN state have started
    permission->granted = false;
    tell(TunnelNotice::HelperStopped);
    vpn->vpnState.setValue(VPNState::Error(VPNErrorType::PermissionDenied));
    settle();
    EXPECT_EQ(routes.shownPopUp(), "HelperStoppedArgs");

    // Without it, the denied permission shows the system-extension pop-up as before.
    routes.navigator->dismissPopUp();
    vpn->vpnState.setValue(VPNState::Connecting);
    settle();
    vpn->vpnState.setValue(VPNState::Error(VPNErrorType::PermissionDenied));
    settle();
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
}

} // namespace
} // namespace tanvex::app::ui::vpn::testing
