// What the tunnel could not set, said in the program's snackbar over the connect screen of a tunnel
// that is up, as the root draws it above the screens: in English and in Chinese, whole.

#include "app/texts/AppTexts.h"
#include "app/ui/vpn/tests/VPNScreenFixture.h"
#include "common/presentation/snackbar/SnackBarInfo.h"

#include <QtQml/qqmlextensionplugin.h>

// The scenes below import Tanvex.App.Snackbar. In a static build a QML plugin has to be named like
// this in C++, or the import does not resolve when open() loads the scene.
Q_IMPORT_QML_PLUGIN(Tanvex_App_SnackbarPlugin)

namespace tanvex::app::ui::vpn::testing {
namespace {

using common::presentation::SnackBarInfo;
using common::vpn::VPNState;

// Adds nothing to the fixture: it gives these tests a suite name of their own, while clock,
// pictures and language still start afresh for each test.
class TunnelNoticesScreen : public ScreenTest {};

TEST_F(TunnelNoticesScreen, WhatTheTunnelCouldNotSetIsSaidWholeAboveTheConnectedScreen)
{
    // Both languages are drawn for each message because its length, and with it the wrapping and
    // the bubble's height, can change with the translation.
    const struct {
        AppString text;
        const char* language;
        const char* picture;
    } cases[] = {
        {AppString::vpn_notice_name_servers_not_set, "en", "vpn_notice_name_servers_400x800.png"},
        {AppString::vpn_notice_name_servers_not_set, "zh", "vpn_notice_name_servers_zh_400x800.png"},
        {AppString::vpn_notice_ipv6_not_blocked, "en", "vpn_notice_ipv6_400x800.png"},
        {AppString::vpn_notice_ipv6_not_blocked, "zh", "vpn_notice_ipv6_zh_400x800.png"},
        {AppString::vpn_notice_name_servers_not_given, "en", "vpn_notice_name_servers_not_given_400x800.png"},
        {AppString::vpn_notice_name_servers_not_given, "zh", "vpn_notice_name_servers_not_given_zh_400x800.png"},
        {AppString::vpn_notice_hold_not_exclusive, "en", "vpn_notice_hold_not_exclusive_400x800.png"},
        {AppString::vpn_notice_hold_not_exclusive, "zh", "vpn_notice_hold_not_exclusive_zh_400x800.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // open() picks the texts by this member, so it has to be set first; set later it would
        // change the expected text below but not the drawn one.
        language = QString::fromLatin1(c.language);
        VPNUIState state = sampleState();
        state.state = VPNState::Connected;
        state.server = germanChip();
        state.bubble = VPNUIState::Bubble(VPNUIState::Bubble::ConnectedServer{germanServer()});
        // SnackBar is declared after VPNScreen, so as the later sibling it is painted over it. On
        // a further pass open() replaces the old scene before the old view model, so no window
        // outlives the testVm it is bound to.
        open({400, 800}, state, R"(import QtQuick
            import Tanvex.App.Snackbar
            import Tanvex.Ui.Vpn
            Item {
                VPNScreen { objectName: "screen"; anchors.fill: parent; vm: testVm }
                SnackBar { objectName: "snackBar"; anchors.fill: parent }
            })");
        // The message is given to a scene that is already loaded. settleAll() then moves the
        // virtual clock 2000 ms on in four steps of 500, so the picture and the measurements below
        // are taken after that time and not at the first frame.
        item("snackBar")->setProperty("snackBarInfo", QVariant::fromValue(SnackBarInfo::error(textData(c.text))));
        settleAll();
        shot(c.picture);

        QQuickItem* text = item("snackBarText");
        ASSERT_NE(text, nullptr);
        // Compared with the table of the same language, so a Chinese case that fell back to a
        // differing English text fails here.
        EXPECT_EQ(text->property("text").toString(), app::testing::textsOf(language).value(QString(key(c.text))));
        EXPECT_GT(text->property("lineCount").toInt(), 1) << "a long sentence on one line";
        // Qt's Text sets truncated when it elides, so a message cut to fit fails even though it
        // has wrapped.
        EXPECT_FALSE(text->property("truncated").toBool());
        const QRectF bubble = rectOf("snackBarBubble");
        EXPECT_GE(bubble.left(), 10);
        EXPECT_LE(bubble.right(), 390);
        EXPECT_LE(rectOf("snackBarText").bottom(), bubble.bottom()) << "the text runs out of its bubble";
        EXPECT_LT(bubble.bottom(), rectOf("connectButton").top()) << "the message covers the connect button";
    }
}

// A connect that met a charon that is not running or does not answer, told in the program's snackbar
// over the failed connect's screen: in English and in Chinese, whole.
TEST_F(TunnelNoticesScreen, ACharonThatDoesNotAnswerIsSaidWholeAboveTheFailedConnect)
{
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        language = QString::fromLatin1(lang);
        VPNUIState state = sampleState();
        state.state = VPNState::Error(common::vpn::VPNErrorType::FailedConnection);
        state.server = germanChip();
        // The screen's own bubble carries its general error as well, so the snackbar is checked
        // over a screen that already shows a message.
        state.bubble = VPNUIState::Bubble(VPNUIState::Bubble::Message{textData(AppString::main_message_state_error),
                                                                      VPNUIState::Bubble::Message::Style::Error});
        open({400, 800}, state, R"(import QtQuick
            import Tanvex.App.Snackbar
            import Tanvex.Ui.Vpn
            Item {
                VPNScreen { objectName: "screen"; anchors.fill: parent; vm: testVm }
                SnackBar { objectName: "snackBar"; anchors.fill: parent }
            })");
        item("snackBar")
            ->setProperty("snackBarInfo", QVariant::fromValue(SnackBarInfo::error(
                                              textData(AppString::vpn_connect_charon_unavailable))));
        settleAll();
        shot(language == u"en" ? "vpn_notice_charon_unavailable_400x800.png"
                               : "vpn_notice_charon_unavailable_zh_400x800.png");

        QQuickItem* text = item("snackBarText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("text").toString(),
                  app::testing::textsOf(language).value(QString(key(AppString::vpn_connect_charon_unavailable))));
        // No line count is asked for here, unlike above: one line is accepted as long as nothing
        // is elided.
        EXPECT_FALSE(text->property("truncated").toBool());
        const QRectF bubble = rectOf("snackBarBubble");
        EXPECT_GE(bubble.left(), 10);
        EXPECT_LE(bubble.right(), 390);
        EXPECT_LE(rectOf("snackBarText").bottom(), bubble.bottom()) << "the text runs out of its bubble";
        EXPECT_LT(bubble.bottom(), rectOf("connectButton").top()) << "the message covers the connect button";
    }
}

} // namespace
} // namespace tanvex::app::ui::vpn::testing
