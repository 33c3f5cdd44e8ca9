/*
 * Draws the TV main screen at 960 x 540 and checks where the focus goes, which actions reach the
 * view model and how sizes and colours come out. A test builds a state with signedIn, loads it
 * through openTv and then walks the screen with press, which lets the scene settle before the next
 * check. Keys go to whatever holds the focus at that moment, so the order of the presses within a
 * test matters. The scene, the view model and the picture helpers come from the ScreenTest
 * fixture.
 */
#include "app/ui/vpn/tests/VPNScreenFixture.h"

#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin is registered only if something refers to it; without these lines
// an import in the loaded QML could find no module.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_TvPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_BottomPanelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::vpn::testing {
namespace {

using common::vpn::VPNState;

class TVMainScreenTest : public ScreenTest {
protected:
    // The identity is set through a free function and not kept in the fixture, so the destructor
    // sets it back; otherwise the next test in the same process would start with it.
    TVMainScreenTest() { app::testing::useIdentity(true); }
    ~TVMainScreenTest() override { app::testing::useIdentity(false); }

    void openTv(const VPNUIState& state)
    {
        // The screen sits inside a plain Item, which gives a test a place outside the screen to
        // put the focus on.
        open({960, 540}, state, R"(import QtQuick
            import Tanvex.Ui.Tv
            Item { TVMainScreen { objectName: "screen"; anchors.fill: parent; vm: testVm } })");
    }
    VPNUIState signedIn(const char* login)
    {
        VPNUIState state = sampleState();
        state.login = QString::fromLatin1(login);
        return state;
    }
    // hasActiveFocus is also true for a focus scope around the item that takes the keys, so this
    // holds for a control that passes its focus to a child.
    bool focused(const char* name) { return item(name)->hasActiveFocus(); }
    void press(Qt::Key key)
    {
        scene().key(key);
        settleAll(100);
    }
};

TEST_F(TVMainScreenTest, FocusStartsOnTheConnectButtonAndTheArrowsFollowTheGraph)
{
    openTv(signedIn("user@tanvex.test"));
    shot("tv_main_signed_in_960x540.png");
    EXPECT_TRUE(item("tvLogin")->isVisible());
    EXPECT_TRUE(focused("tvConnectButton"));
    press(Qt::Key_Up);
    EXPECT_TRUE(focused("tvSignOut"));
    press(Qt::Key_Down);
    EXPECT_TRUE(focused("tvConnectButton"));
    press(Qt::Key_Down);
    EXPECT_TRUE(focused("tvServersButton"));
    press(Qt::Key_Up);
    EXPECT_TRUE(focused("tvConnectButton"));

    // The whole list is compared below, so a key that acted twice, or an Up that triggered
    // something, would fail as well.
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(vm->actions, (QList<MainAction>{MainAction::MainClick{}, MainAction::Logout{}}));
}

TEST_F(TVMainScreenTest, TheSelectKeyAndEnterPressTheFocusedControl)
{
    openTv(signedIn("user@tanvex.test"));
    press(Qt::Key_Select);
    press(Qt::Key_Down);
    press(Qt::Key_Enter);
    // Two steps up: from the servers button back to the connect button, then to the sign out.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Select);
    EXPECT_EQ(vm->actions, (QList<MainAction>{MainAction::MainClick{}, MainAction::Servers{}, MainAction::Logout{}}));
}

TEST_F(TVMainScreenTest, ABlankLoginHidesTheSignOutAndTheConnectButtonLeadsNowhereUp)
{
    // Three spaces are not an empty string, so the login has to be judged by its visible text.
    openTv(signedIn("   "));
    shot("tv_main_no_login_960x540.png");
    EXPECT_FALSE(item("tvLogin")->isVisible());
    EXPECT_FALSE(item("tvSignOut")->isVisible());
    EXPECT_TRUE(focused("tvConnectButton"));
    press(Qt::Key_Up);
    EXPECT_FALSE(focused("tvSignOut"));

    // A login that appears gives the button its upward target at once, without moving focus.
    setState(signedIn("user@tanvex.test"));
    // The Up before was only checked to miss the sign out, so the walk starts again from a known
    // place.
    item("tvConnectButton")->forceActiveFocus();
    settleAll(100);
    EXPECT_TRUE(focused("tvConnectButton"));
    press(Qt::Key_Up);
    EXPECT_TRUE(focused("tvSignOut"));
}

TEST_F(TVMainScreenTest, FocusEnteringTheScreenAnywhereMovesOnToTheConnectButton)
{
    openTv(signedIn("user@tanvex.test"));
    auto* outside = scene().root();
    outside->forceActiveFocus();
    settleAll(100);
    EXPECT_FALSE(focused("tvConnectButton"));
    // The focus is put on the servers button straight from outside the screen, yet it has to end
    // on the connect button.
    item("tvServersButton")->forceActiveFocus();
    settleAll(100);
    EXPECT_TRUE(focused("tvConnectButton"));
}

TEST_F(TVMainScreenTest, TheMapTakesThePicturesShape)
{
    // At a width of 960 the height is 960 * 240 / 400 = 576, more than the 540 of the window.
    openTv(signedIn("user@tanvex.test"));
    // The built-in map is 400 x 240.
    EXPECT_EQ(item("tvMap")->height(), 960 * 240 / 400);

    // Replaced before the second openTv, so that the screen is built with the wide picture.
    pictures = std::make_shared<WideMapPictures>();
    openTv(signedIn("user@tanvex.test"));
    const QImage image = shot("tv_main_wide_map_960x540.png");
    EXPECT_EQ(item("tvMap")->height(), 960 / 4);
    // Drawn across the whole width and 240 high, centred: nothing of it above or below.
    EXPECT_EQ(image.pixelColor(4, 270), QColor(0x2E, 0x30, 0x38));
    // The map spans 270 - 120 = 150 to 270 + 120 = 390; the two samples, at 146 and 394, lie 4
    // pixels outside it.
    EXPECT_EQ(image.pixelColor(4, 270 - 120 - 4), QColor(0x1D, 0x1F, 0x28));
    EXPECT_EQ(image.pixelColor(4, 270 + 120 + 4), QColor(0x1D, 0x1F, 0x28));
}

TEST_F(TVMainScreenTest, TheConnectButtonIsBg4OnlyWhileConnecting)
{
    VPNUIState state = signedIn("user@tanvex.test");
    state.state = VPNState::Connecting;
    openTv(state);
    const QImage image = shot("tv_main_connecting_960x540.png");
    const QRectF button = rectOf("tvConnectButton");
    EXPECT_EQ(button.width(), 360);
    EXPECT_EQ(button.height(), 56);
    // Sampled 8 pixels in from the left edge at half height, away from the centred part of the
    // button; the colour has to be near, not equal.
    EXPECT_LT(distance(image.pixelColor(QPointF(button.left() + 8, button.center().y()).toPoint()),
                       QColor(0x34, 0x37, 0x40)),
              12);
    EXPECT_EQ(item("connectButtonLabel")->property("text").toString(), u"Connecting...");
}

} // namespace
} // namespace tanvex::app::ui::vpn::testing
