/*
 * Draws the connect screen offscreen in chosen states and checks it by item geometry, by pixel
 * colours and by the actions it sends. A test builds a VPNUIState, opens a window over it with the
 * fixture, finds items by object name and pushes later states through the view model. That view
 * model records actions without acting on them, so a test has to set the resulting state itself.
 * Animations are followed on a virtual clock, which the tests and settleAll() advance. Pictures
 * and language are read when a window opens, so they are set before that, and a test that opens a
 * second window drops the first one beforehand.
 */
#include "app/resources/TestStrings.h"
#include "app/ui/vpn/components/HaloPulse.h"
#include "app/ui/vpn/tests/VPNScreenFixture.h"
#include "common/presentation/theme/AppColors.h"

#include <QtQml/qqmlextensionplugin.h>

// In a static build a QML module's plugin is linked in by being named here; without its line an
// import of that module fails when the scene loads. A module newly used by the screen's QML needs
// a line too.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_VpnPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_PopupsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_BottomPanelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::vpn::testing {
namespace {

using common::presentation::AppColors;
using common::vpn::VPNErrorType;
using common::vpn::VPNState;
using Bubble = VPNUIState::Bubble;
using Style = Bubble::Message::Style;

// Takes window coordinates as image pixels, which holds while the grab has one pixel per unit.
// toPoint() rounds to the nearest pixel, so 199.5 reads pixel 200. The point has to lie inside the
// image, or the colour returned is invalid.
QColor pixelAt(const QImage& image, QPointF p)
{
    return image.pixelColor(p.toPoint());
}

// The text banner of the fake configuration, in `color`.
BannerState::BannerInfo::Info inviteBanner(const char* color, bool borders)
{
    // The colour is handed on as text and not parsed here, so a test can also pass a string that
    // is no colour and see what the screen falls back to.
    return {common::text::TextString{QStringLiteral("Invite a friend and you both get a free month.")},
            common::text::TextString{QStringLiteral("Invite")}, QString::fromLatin1(color), borders};
}

// Changes the connection state alone. Bubble, server, banner and sheet stay those of the sample,
// so a test that needs them to match the state sets them itself.
VPNUIState withState(VPNState s)
{
    VPNUIState state = sampleState();
    state.state = s;
    return state;
}

// --- the four states ---

struct StateCase {
    // Used for the test's name and for the picture's file name, so it has to be unique among the
    // cases and made of letters and digits.
    const char* name;
    VPNState state;
    std::optional<Bubble> bubble;
    // Written as 0xAARRGGBB, the order QColor::fromRgba() reads: 0xFF343740 is opaque with red
    // 0x34, green 0x37 and blue 0x40.
    quint32 buttonColor;
    bool glow;
    AppString label; // the button's
    bool disconnecting = false; // a disconnect pressed, the tunnel still reported up
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failing case would be shown as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class States : public ScreenTest, public ::testing::WithParamInterface<StateCase> {};

// Opens one window per case and compares it with the expectations in the case. The button's 368 px
// are the 400 px window less 16 px at both sides.
TEST_P(States, DrawTheArtTheButtonTheBubbleAndTheGlowOfTheirState)
{
    const StateCase& c = GetParam();
    VPNUIState state = withState(c.state);
    state.bubble = c.bubble;
    state.server = germanChip();
    state.disconnecting = c.disconnecting;
    openScreen({400, 800}, state);
    const QImage image = shot((std::string("vpn_") + c.name + "_400x800.png").c_str());

    const QRectF button = rectOf("connectButton");
    EXPECT_EQ(button.width(), 368);
    EXPECT_EQ(button.height(), 52);
    // Read at mid height, where the rounding of the corners does not reach 8 px in. distance()
    // sums three channels, so a limit of 12 lets each be off by just under 4 on average.
    EXPECT_LT(distance(pixelAt(image, {button.left() + 8, button.center().y()}), QColor::fromRgba(c.buttonColor)), 12);
    // The glow lies just outside the button's bottom edge: red while Idle, nothing otherwise.
    const QColor below = pixelAt(image, {button.center().x(), button.bottom() + 1});
    const QColor background = AppColors::Default.bg1.toQColor();
    if (c.glow) {
        // The glow is judged by how much redder the pixel is than bg1, not by an exact colour,
        // since it is a faint red blended over the background. Without a glow the pixel has to
        // match bg1 within 8 over the three channels.
        EXPECT_GT(below.red() - background.red(), 6) << below.name().toStdString();
    } else {
        EXPECT_LT(distance(below, background), 8) << below.name().toStdString();
    }
    if (c.bubble && c.bubble->isError()) {
        const QRectF body = rectOf("bubbleBody");
        EXPECT_LT(distance(pixelAt(image, {body.left() + 4, body.center().y()}), QColor(0x94, 0x13, 0x00)), 12);
    }
    // The halo follows the connection state, not the button's look: the Disconnecting case has the
    // same grey button as Connecting, but its state is still Connected and its halo has to be
    // hidden.
    EXPECT_EQ(item("stateHalo")->property("visible").toBool(), c.state == VPNState::Connecting);
    EXPECT_EQ(item("connectButtonLabel")->property("text").toString(), testStrings().at(c.label));
}

// Disconnecting is no VPNState of its own here: it is Connected with the disconnecting flag, which
// changes the button's colour and label while the bubble still names the server. The closing
// lambda turns the case name into the test's suffix, as in Vpn/States with /Idle at the end.
INSTANTIATE_TEST_SUITE_P(
    Vpn, States,
    ::testing::Values(StateCase{"Idle", VPNState::Idle,
                                Bubble(Bubble::Message{textData(AppString::main_message_greetings)}), 0xFFFA3B1E, true,
                                AppString::button_status_disconnected},
                      StateCase{"Connecting", VPNState::Connecting,
                                Bubble(Bubble::Message{textData(AppString::main_message_state_connecting)}), 0xFF343740,
                                false, AppString::button_status_connecting},
                      StateCase{"Connected", VPNState::Connected, Bubble(Bubble::ConnectedServer{germanServer()}),
                                0xFFFA3B1E, false, AppString::button_status_connected},
                      StateCase{"Disconnecting", VPNState::Connected, Bubble(Bubble::ConnectedServer{germanServer()}),
                                0xFF343740, false, AppString::button_status_invalid, true},
                      StateCase{"Error", VPNState::Error(VPNErrorType::ConnectionTimeout),
                                Bubble(Bubble::Message{textData(AppString::main_message_state_error), Style::Error}),
                                0xFFFA3B1E, false, AppString::button_status_invalid}),
    [](const auto& info) { return std::string(info.param.name); });

// setState() lets 2000 ms of virtual time pass, so alpha is read once the fade has ended: 0.25 at
// rest in Idle and 0 while connecting. Going back to Idle shows that the fade also runs the other
// way.
TEST_F(ScreenTest, TheGlowFadesWhenTheStateLeavesIdleAndReturnsWithIt)
{
    openScreen({400, 800}, withState(VPNState::Idle));
    QQuickItem* glow = item("connectGlow");
    EXPECT_NEAR(glow->property("alpha").toDouble(), 0.25, 0.001);
    setState(withState(VPNState::Connecting));
    EXPECT_NEAR(glow->property("alpha").toDouble(), 0.0, 0.001);
    setState(withState(VPNState::Idle));
    EXPECT_NEAR(glow->property("alpha").toDouble(), 0.25, 0.001);
}

// The app's pictures, the idle state art (the one drawn while connecting) left empty, so that
// the halo it covers shows.
class WithoutStateArt final : public common::images::ImageBytesProvider {
public:
    // Keeps the app provider's id, since this provider takes its place in the list the image
    // loader is given.
    [[nodiscard]] QString resolverId() const override { return m_app.resolverId(); }
    [[nodiscard]] common::coroutines::Task<common::Result<QByteArray>> readRawBytes(QString path) override
    {
        // The replacement is a valid 200 x 200 SVG whose one rectangle has no fill. The art
        // therefore loads with a size as usual but paints nothing over the halo.
        if (path == QStringLiteral("ic_status_idle")) {
            QByteArray stored(common::images::ResourceImageLoader::IgnoredBytesCount, '\0');
            stored.append('\1');
            stored.append(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)"
                          R"(<rect width="200" height="200" fill="none"/></svg>)");
            co_return stored;
        }
        // Other pictures come from the app unchanged. The path is moved only here, after the
        // comparison above has read it.
        co_return co_await m_app.readRawBytes(std::move(path));
    }

private:
    CommonXplImageBytesProvider m_app;
};

// On a GL window every change redraws all of it: while it says "Connecting..." the screen
// changes a few times a second (the halo's steps), not at every frame.
TEST_F(ScreenTest, WhileConnectingTheScreenChangesAFewTimesASecondNotAtEveryFrame)
{
    // Has to come before openScreen(), which builds the image loader from this member; a provider
    // set later would not reach the open window.
    pictures = std::make_shared<WithoutStateArt>();
    VPNUIState state = withState(VPNState::Connecting);
    state.bubble = Bubble(Bubble::Message{textData(AppString::main_message_state_connecting)});
    openScreen({400, 800}, state);
    QQuickItem* art = item("stateImage");
    ASSERT_NE(art, nullptr);
    QImage last = scene().grab();
    int changes = 0;
    bool keptLow = false;
    bool keptHigh = false;
    constexpr qint64 span = 2000;
    // Walks 2000 ms in steps of 16 ms, which makes 125 frames, and compares each grabbed image as
    // a whole with the one before. A change anywhere on the screen is counted, not just one in the
    // halo.
    for (qint64 t = 0; t < span; t += 16) {
        clock->advanceBy(16);
        const QImage now = scene().grab();
        changes += now != last ? 1 : 0;
        last = now;
        const double halo = art->property("haloOpacity").toDouble();
        // The exact comparison of doubles is deliberate: the halo moves in steps and has to land
        // on the constant itself. A value merely close to it would leave the flag false and fail
        // the last check.
        if (!keptLow && halo == HaloPulse::Low) {
            scene().save(now, QStringLiteral("vpn_connecting_halo_low_400x800.png"));
            keptLow = true;
        }
        if (!keptHigh && halo == HaloPulse::High) {
            scene().save(now, QStringLiteral("vpn_connecting_halo_high_400x800.png"));
            keptHigh = true;
        }
    }
    // Two steps a leg of about 0.4 s: some ten in 2 s, where every frame would be 125.
    EXPECT_GE(changes, 6);
    // Allows one change per pulse step and four more. With steps of about 0.2 s that is 2000 / 200
    // + 4 = 14, far below the 125 of a redraw at every frame, while the lower bound of 6 catches a
    // halo that stands still.
    EXPECT_LE(changes, span / HaloPulse::PulseStepMs + 4);
    EXPECT_TRUE(keptLow && keptHigh);
}

// --- widths and heights of the windows ---

TEST_F(ScreenTest, AWideWindowCapsTheTopSectionAt500AndTheButtonsAt400)
{
    VPNUIState state = sampleState();
    state.promotion = VPNUIState::PromoteConfig::Share;
    state.bannerState = BannerState{inviteBanner("#FFFA3B1E", true),
                                    MainAction::RemoteBannerAction(QStringLiteral("share"), std::nullopt, QString())};
    openScreen({1000, 800}, state);
    shot("vpn_wide_1000x800.png");
    EXPECT_EQ(rectOf("topSection").width(), 500);
    EXPECT_EQ(rectOf("connectButton").width(), 400);
    EXPECT_EQ(rectOf("serversButton").width(), 400);
    EXPECT_EQ(rectOf("supportSheet").width(), 500);
    EXPECT_EQ(rectOf("connectButton").center().x(), 500);

    // Closes the wide window while its view model still exists; the next open replaces both. The
    // same state is then drawn at 400 px, where the caps no longer apply: the top section is 400 -
    // 2 * 16 = 368 wide, while the sheet has no margin and takes the full 400.
    holder.reset();
    openScreen({400, 800}, state);
    EXPECT_EQ(rectOf("topSection").width(), 368);
    EXPECT_EQ(rectOf("topSection").left(), 16);
    EXPECT_EQ(rectOf("supportSheet").width(), 400);
}

TEST_F(ScreenTest, AShortWindowShrinksThePromotionsGapAndTheFreeHeightGoesByWeights)
{
    VPNUIState state = sampleState();
    state.promotion = VPNUIState::PromoteConfig::Share;
    openScreen({400, 700}, state);
    shot("vpn_short_400x700.png");
    const QRectF promotion = rectOf("promotionButton");
    const QRectF top = rectOf("topSection");
    // In the short window the gap is 12 px scaled by height / 1080, here 12 * 700 / 1080 = 7.8.
    // The 800 px window below expects the full 12 and not 8.9, so the scaling must not set in at
    // that height.
    EXPECT_NEAR(promotion.top() - top.top(), 12.0 * 700 / 1080, 0.5);
    EXPECT_EQ(promotion.width(), 96);
    EXPECT_EQ(promotion.right(), top.right());

    holder.reset();
    openScreen({400, 800}, state);
    EXPECT_NEAR(rectOf("promotionButton").top() - rectOf("topSection").top(), 12, 0.5);
    // The free height goes to the gaps by 3 : 0.5 : 3 (T: the toolbar's height).
    const double t = rectOf("topSection").top() - 8;
    // The heights that do not stretch, 588 px beside the toolbar. With a toolbar of 56, for
    // example, 644 are fixed and 156 free, which the weights split into 72 above the bubble, 12
    // between art and button and 72 at the bottom. A changed height in the column has to be
    // changed here too.
    const double fixed = t + 64 + 100 + 8 + 220 + 52 + 12 + 52 + 8 + 72;
    const double free = 800 - fixed;
    // Without free height there is nothing to share out and the weights below would say nothing
    // about the layout.
    ASSERT_GT(free, 0);
    EXPECT_NEAR(rectOf("bubble").top(), t + 64 + free * 3 / 6.5, 1);
    EXPECT_NEAR(rectOf("connectButton").top(), rectOf("stateImage").bottom() + free * 0.5 / 6.5, 1);
    EXPECT_NEAR(rectOf("serversButton").bottom() + 8 + 72 + free * 3 / 6.5, 800, 1);
}

// A message of four lines or more shows whole in its bubble, below the top section (the banner
// over it): in English and in Chinese, with a banner and without one, on a window of the program's
// size and on a short one. The bubble's tail still points at the state art.
TEST_F(ScreenTest, ALongMessageShowsWholeInItsBubbleBelowTheTopSection)
{
    const MainAction action = MainAction::RemoteBannerAction(QStringLiteral("share"), QStringLiteral("banner_click"),
                                                             QStringLiteral("Banner"));
    const struct {
        const char* language;
        bool banner;
        QSize size;
        const char* picture;
    } cases[] = {
        {"en", true, {400, 800}, "vpn_bubble_long_400x800.png"},
        {"zh", true, {400, 800}, "vpn_bubble_long_zh_400x800.png"},
        {"en", false, {400, 800}, "vpn_bubble_long_no_banner_400x800.png"},
        {"en", true, {400, 700}, "vpn_bubble_long_400x700.png"},
        {"zh", true, {400, 700}, "vpn_bubble_long_zh_400x700.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // The old window goes first, so it is not alive while the next one is set up with another
        // language.
        holder.reset();
        language = QString::fromLatin1(c.language);
        VPNUIState state = withState(VPNState::Connected);
        state.server = germanChip();
        if (c.banner) {
            state.bannerState = BannerState{inviteBanner("#FF00B2FF", true), action};
        }
        state.bubble = Bubble(Bubble::Message{textData(AppString::vpn_disconnect_waiting_for_charon), Style::Error});
        openScreen(c.size, state);
        shot(c.picture);

        QQuickItem* text = item("bubbleText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("text").toString(),
                  app::testing::textsOf(language).value(QString(key(AppString::vpn_disconnect_waiting_for_charon))));
        // Guards the test itself: a text short enough for one or two lines would fit anyway and
        // prove nothing about a growing bubble.
        EXPECT_GE(text->property("lineCount").toInt(), 3);
        const QRectF body = rectOf("bubbleBody");
        const QRectF words = rectOf("bubbleText");
        EXPECT_GE(words.top(), body.top()) << "the text runs out of its bubble";
        // Uses contentHeight, the height of the laid out text, because the item's own rectangle
        // can be smaller than the words it paints. Measuring the rectangle could miss lines that
        // run over its edge.
        EXPECT_LE(words.top() + text->property("contentHeight").toReal(), body.bottom())
            << "the text runs out of its bubble";
        if (c.banner) {
            EXPECT_GE(body.top(), rectOf("infoBanner").bottom()) << "the bubble goes under the banner";
        }
        EXPECT_GE(body.top(), rectOf("topSection").bottom()) << "the bubble goes under the top section";
        // Together with the next check this makes the tail bridge the gap: it starts at the body's
        // lower edge and ends no lower than the top of the art, with 1 px allowed at both ends for
        // rounding.
        EXPECT_LE(rectOf("bubbleTail").bottom(), rectOf("stateImage").top() + 1);
        EXPECT_GE(rectOf("bubbleTail").top(), body.bottom() - 1) << "the tail is apart from its bubble";
    }
}

TEST_F(ScreenTest, TheMapTakesThePicturesShapeAThirdOfTheWayDownTheFreeHeight)
{
    openScreen({400, 800}, sampleState());
    // The built-in map is 400 x 240.
    EXPECT_EQ(item("mapBackground")->height(), 240);

    holder.reset();
    // A second window is needed because pictures are taken over when a window opens. The map keeps
    // the window's 400 px width, so a 400 x 100 picture gives a height of 100.
    pictures = std::make_shared<WideMapPictures>();
    openScreen({400, 800}, sampleState());
    QQuickItem* map = item("mapBackground");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->height(), 100);
    // One third of the height left over lies above the map and two thirds below. In a parent 700
    // px high that would be (700 - 100) / 3 = 200.
    EXPECT_NEAR(map->y(), (map->parentItem()->height() - 100) / 3, 1);
}

TEST_F(ScreenTest, TooShortAWindowScrollsTheColumnButNotTheTopSection)
{
    // 480 px is less than the 588 px of fixed heights counted in the weights test, so the column
    // cannot fit whatever the toolbar takes.
    openScreen({400, 480}, sampleState());
    auto* column = qobject_cast<QQuickItem*>(item("mainColumn"));
    ASSERT_NE(column, nullptr);
    EXPECT_GT(column->property("contentHeight").toDouble(), column->height());
    const double topBefore = rectOf("topSection").top();
    // Sets the scroll position directly, so the test does not depend on how a drag or a wheel is
    // turned into scrolling.
    column->setProperty("contentY", 100);
    settleAll(100);
    EXPECT_EQ(rectOf("topSection").top(), topBefore);
    EXPECT_LT(rectOf("connectButton").top(), 480);
}

// --- banners and the promotion ---

TEST_F(ScreenTest, BannersShowByKindAndSendTheirOwnAction)
{
    const MainAction action = MainAction::RemoteBannerAction(QStringLiteral("share"), QStringLiteral("banner_click"),
                                                             QStringLiteral("Banner"));
    VPNUIState state = sampleState();
    state.bannerState = BannerState{inviteBanner("#FF00B2FF", true), action};
    openScreen({400, 800}, state);
    const QImage framed = shot("vpn_banner_info_borders_400x800.png");
    const QRectF banner = rectOf("infoBanner");
    EXPECT_EQ(rectOf("infoBannerOuterFrame").width(), 368);
    // The outer frame is the accent at 45 % over bg1.
    const QColor frame = pixelAt(framed, {banner.left() - 4, banner.center().y()});
    EXPECT_GT(frame.blue(), frame.red() + 40) << frame.name().toStdString();
    scene().click(item("infoBannerButton"));
    scene().click(item("infoBanner"));
    // Two clicks, two actions: the button inside the banner sends the banner's action once, and
    // its click must not reach the banner behind it as well, which would make three.
    EXPECT_EQ(vm->actions, (QList<MainAction>{action, action}));

    // Without borders: no frame and the illustration width (the full width on a narrow window).
    state.bannerState->banner = inviteBanner("not a colour", false);
    setState(state);
    shot("vpn_banner_info_plain_400x800.png");
    EXPECT_FALSE(item("infoBannerOuterFrame")->isVisible());
    EXPECT_EQ(rectOf("infoBanner").width(), 368);
    // The colour text cannot be parsed, so the label has to fall back to the theme's first accent.
    EXPECT_EQ(item("infoBannerButtonLabel")->property("color").value<QColor>(), AppColors::Default.accent1.toQColor());

    // Swaps the kind of banner and keeps the action, which is stored beside it in BannerState;
    // that is why the click below still expects the same action.
    state.bannerState->banner = BannerState::BannerInfo::Image{imageData(AppFiles::bg_main)};
    setState(state);
    const QImage picture = shot("vpn_banner_image_400x800.png");
    const QRectF image = rectOf("imageBanner");
    EXPECT_EQ(image.width(), 368);
    EXPECT_NEAR(image.height(), 368 * 0.6, 1); // the picture's own shape (400 x 240)
    // The corner is painted in the screen's colour: rounded 20.
    EXPECT_LT(distance(pixelAt(picture, image.topLeft() + QPointF(1, 1)), AppColors::Default.bg1.toQColor()), 8);
    vm->actions.clear();
    scene().click(item("imageBanner"));
    EXPECT_EQ(vm->actions, QList<MainAction>{action});

    state.bannerState.reset();
    setState(state);
    vm->actions.clear();
    QQuickItem* top = item("topSection");
    // With no banner the section keeps a height of 130. The click lands in the middle of its 368
    // px width and has to send nothing, so the empty area does not act as a leftover banner.
    EXPECT_EQ(top->height(), 130);
    scene().click(top, {184, 60});
    EXPECT_TRUE(vm->actions.isEmpty());
}

TEST_F(ScreenTest, ThePromotionShowsItsImageAndLabelAndGoesWithADefaultTransition)
{
    VPNUIState state = sampleState();
    openScreen({400, 800}, state);
    EXPECT_FALSE(item("promotionButton")->isVisible());
    state.promotion = VPNUIState::PromoteConfig::Share;
    setState(state);
    shot("vpn_promotion_400x800.png");
    ASSERT_TRUE(item("promotionButton")->isVisible());
    EXPECT_EQ(item("promotionLabel")->property("text").toString(), u"Free sub");
    scene().click(item("promotionClick"));
    EXPECT_EQ(vm->actions, QList<MainAction>{MainAction::PromoteClick{}});

    state.promotion.reset();
    // Sets the value directly instead of through setState(), which would let 2000 ms pass and skip
    // the transition. After one step of 16 ms the button still has to be there; settleAll() then
    // runs the transition to its end.
    vm->setStateValue(state);
    clock->advanceBy(16);
    EXPECT_TRUE(item("promotionButton")->isVisible()); // still shrinking
    settleAll();
    EXPECT_FALSE(item("promotionButton")->isVisible());
}

// --- controls ---

TEST_F(ScreenTest, TheButtonAndTheChipSendTheirActionsAlsoFromTheKeyboard)
{
    VPNUIState state = sampleState();
    openScreen({400, 800}, state);
    EXPECT_EQ(item("chipLabel")->property("text").toString(), u"Optimal server");
    EXPECT_EQ(item("connectButtonLabel")->property("text").toString(), u"Connect");
    scene().click(item("connectButton"));
    scene().click(item("serversButton"));
    // Focus is placed once, on the connect button, and Tab has to carry it to the servers button.
    // The expected list therefore checks both activating keys and the focus order along with the
    // clicks.
    item("connectButton")->forceActiveFocus();
    scene().key(Qt::Key_Return);
    scene().key(Qt::Key_Tab);
    scene().key(Qt::Key_Space);
    EXPECT_EQ(vm->actions, (QList<MainAction>{MainAction::MainClick{}, MainAction::Servers{}, MainAction::MainClick{},
                                              MainAction::Servers{}}));

    state.server = germanChip();
    setState(state);
    // The leading blank belongs to the name the fixture gives the chip and has to reach the label
    // untrimmed.
    EXPECT_EQ(item("chipLabel")->property("text").toString(), u" Germany");
    EXPECT_TRUE(item("chipFlag")->property("hasFlag").toBool());
}

// --- the support sheet ---

TEST_F(ScreenTest, TheSheetOpensByItsHeaderReportsOnceAndFollowsTheViewModel)
{
    VPNUIState state = sampleState();
    openScreen({400, 800}, state);
    const QImage closed = shot("vpn_sheet_closed_400x800.png");
    const QRectF header = rectOf("supportHeader");
    EXPECT_EQ(header.bottom(), 800);
    EXPECT_EQ(item("supportHeaderTitle")->property("text").toString(), u"Support");

    scene().click(item("supportHeaderClick"));
    settleAll();
    // The whole list is compared, so a second report during the opening animation would fail as
    // well.
    EXPECT_EQ(vm->actions, QList<MainAction>{MainAction::SupportAction{
                               SupportActionType::NewState{BottomSheetState::State::Expanded}}});
    // The view model stores the position; the sheet then reports nothing more.
    state.supportState = BottomSheetState::State::Expanded;
    setState(state);
    const QImage open = shot("vpn_sheet_open_400x800.png");
    EXPECT_EQ(vm->actions.size(), 1);
    EXPECT_NEAR(item("supportHeaderArrow")->rotation(), -180, 0.5);
    scene().click(item("supportStartChat"));
    scene().click(item("supportEmail"));
    // mid(1) skips the report of the opening, which is still first in the list.
    EXPECT_EQ(vm->actions.mid(1), (QList<MainAction>{MainAction::SupportAction{SupportActionType::StartChat{}},
                                                     MainAction::SupportAction{SupportActionType::Email{}}}));

    // Back closes it through the view model: the sheet follows and reports nothing.
    vm->actions.clear();
    state.supportState = BottomSheetState::State::Closed;
    // The close comes from the state, not from a gesture. If the sheet reported it too, the view
    // model would be told what it has just decided.
    setState(state);
    EXPECT_TRUE(vm->actions.isEmpty());
    EXPECT_NEAR(item("supportHeaderArrow")->rotation(), 0, 0.5);
    EXPECT_EQ(rectOf("supportHeader").bottom(), 800);
}

// A screen made while its view model holds the sheet open (the main screen made again when it
// comes back to the top) shows it open, in place, and reports nothing.
TEST_F(ScreenTest, AScreenMadeWithTheSheetOpenShowsItOpen)
{
    VPNUIState state = sampleState();
    state.supportState = BottomSheetState::State::Expanded;
    openScreen({400, 800}, state);
    shot("vpn_sheet_made_open_400x800.png");
    // Starting open is no change made by the user, so building the screen must not send NewState.
    EXPECT_TRUE(vm->actions.isEmpty());
    const QRectF header = rectOf("supportHeader");
    EXPECT_LT(header.bottom(), 800 - 200) << "the sheet is not open";
    EXPECT_GT(header.top(), 0);
    EXPECT_NEAR(item("supportHeaderArrow")->rotation(), -180, 0.5);
    const QRectF chat = rectOf("supportStartChat");
    EXPECT_LT(chat.bottom(), 800);
    // The click shows that the content takes input at the place where it is drawn, not just that
    // it is painted there.
    scene().click(item("supportStartChat"));
    EXPECT_EQ(vm->actions, QList<MainAction>{MainAction::SupportAction{SupportActionType::StartChat{}}});
}

TEST_F(ScreenTest, HalfOpenTheContentLiesOnItsOwnBg1AndTheMessageJoinsItsTail)
{
    using common::presentation::AppColors;
    openScreen({400, 800}, sampleState());
    // Held half open by a drag: the panel is half bg2, half bg1, and the content (at half
    // opacity) brings its own bg1 over it.
    QQuickItem* window = scene().root();
    const double start = rectOf("supportHeader").center().y();
    scene().press(window, {200, start});
    // Drags up 180 px in 36 moves of 5 px, with 8 ms of virtual time before each. The pointer is
    // not released after the loop: a release would let the sheet settle, and the half open
    // position would be lost before it is measured.
    for (double y = start - 5; y >= start - 180; y -= 5) {
        clock->advanceBy(8);
        scene().move(window, {200, y});
    }
    settleAll(200);
    const double p =
        item("supportSheet")->property("sheetState").value<QObject*>()->property("pullingPercent").toDouble();
    // Near either end the blend would hardly differ from a plain colour, so the colour checks
    // below need a position well between closed and open.
    ASSERT_GT(p, 0.2);
    ASSERT_LT(p, 0.8);
    const QImage half = shot("vpn_sheet_half_open_400x800.png");
    const QRectF question = rectOf("supportQuestion");
    const QColor bg1 = AppColors::Default.bg1.toQColor();
    const QColor bg2 = AppColors::Default.bg2.toQColor();
    // Works out one colour channel: the panel mixes bg2 into bg1 by p, then the content lays bg1
    // over it at opacity p. At p = 0.5 the result is 0.75 of bg1 and 0.25 of bg2; without the
    // content's own background it would be half of both.
    const auto channel = [p](double one, double two) {
        const double panel = two * (1 - p) + one * p;
        return one * p + panel * (1 - p);
    };
    const QColor seen = half.pixelColor(8, int(question.top()) + 4);
    // The limit is two and a half steps of an 8-bit channel, which leaves room for rounding in the
    // two blends.
    EXPECT_NEAR(seen.redF(), channel(bg1.redF(), bg2.redF()), 2.5 / 255);
    EXPECT_NEAR(seen.greenF(), channel(bg1.greenF(), bg2.greenF()), 2.5 / 255);
    EXPECT_NEAR(seen.blueF(), channel(bg1.blueF(), bg2.blueF()), 2.5 / 255);
    scene().release(window, {200, start - 180});
    settleAll();

    // Open: the tail and the bubble are one bg4 shape, no seam between them.
    VPNUIState state = sampleState();
    state.supportState = BottomSheetState::State::Expanded;
    setState(state);
    const QImage open = shot("vpn_sheet_open_message_400x800.png");
    const QRectF bubble = rectOf("supportMessage");
    const QColor bg4 = AppColors::Default.bg4.toQColor();
    // Scans six columns across the bubble's left edge, at three heights above its bottom. The
    // match is exact, so even a faint antialiased line where tail and bubble meet fails.
    for (const int dy : {2, 6, 12}) {
        for (int x = int(bubble.left()) - 1; x <= int(bubble.left()) + 4; ++x) {
            EXPECT_EQ(open.pixelColor(x, int(bubble.bottom()) - dy), bg4)
                << "at " << x << ", " << dy << " above the bottom";
        }
    }
    EXPECT_EQ(open.pixelColor(int(bubble.left()) - 10, int(bubble.bottom()) - 2), bg4) << "the tail's body";
}

TEST_F(ScreenTest, ADragReportsWhereItSettlesOnceAndNeverScrolling)
{
    openScreen({400, 800}, sampleState());
    // Positions in the window: the sheet moves under the pointer.
    QQuickItem* window = scene().root();
    const double start = rectOf("supportHeader").center().y();
    scene().press(window, {200, start});
    // Twenty moves of 20 px, the first 5 px from the start, take the pointer nearly 400 px up. The
    // sheet must not report during the moves, just once when it has settled after the release.
    for (double y = start - 5; y >= start - 400; y -= 20) {
        clock->advanceBy(8);
        scene().move(window, {200, y});
    }
    scene().release(window, {200, start - 400});
    settleAll();
    // Stops the test on an empty list, where first() must not be called.
    ASSERT_EQ(vm->actions.size(), 1);
    EXPECT_EQ(vm->actions.first(),
              MainAction(MainAction::SupportAction{SupportActionType::NewState{BottomSheetState::State::Expanded}}));

    // A short drag that settles back where the view model already has it reports nothing.
    vm->actions.clear();
    VPNUIState state = sampleState();
    state.supportState = BottomSheetState::State::Expanded;
    setState(state);
    // The header is measured again because it now lies at the top of the open sheet.
    const double open = rectOf("supportHeader").center().y();
    scene().press(window, {200, open});
    scene().move(window, {200, open + 5});
    // The pauses of 200 ms make the drag slow and let the pointer rest before the release. The 30
    // px down therefore carry no fling, and the sheet returns to the open position the view model
    // already holds.
    clock->advanceBy(200);
    scene().move(window, {200, open + 30});
    clock->advanceBy(200);
    scene().release(window, {200, open + 30});
    settleAll();
    EXPECT_TRUE(vm->actions.isEmpty());
}

} // namespace
} // namespace tanvex::app::ui::vpn::testing
