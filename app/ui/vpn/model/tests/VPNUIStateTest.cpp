/*
 * Checks VPNUIState and the values it carries: what the screen derives from the connection state,
 * how the with... copies behave, and what takes part in equality and text forms. Most tests start
 * from minimal(), change fields directly or through a copy, and compare the derived image, label,
 * colour or key. The later tests cover the neighbouring models: promotions, MainAction,
 * BannerState and the reading of a banner's accent colour. Expected colours are mostly written as
 * ARGB numbers, so a change of the theme's values shows up here.
 */
#include "app/images/AppImageData.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/model/VPNUIState.h"
#include "common/presentation/theme/AppColors.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::vpn {
namespace {

using common::presentation::Color;
using common::vpn::VPNErrorType;
using common::vpn::VPNState;

// Passes just the four constructor arguments that have no default, so the tests see the defaults
// of the others.
VPNUIState minimal()
{
    return VPNUIState(std::nullopt, QStringLiteral("en"), common::presentation::ToolbarState::hidden,
                      servers::ServerOptionItem::optimal(false));
}

TEST(VPNUIStateTest, ABareStateHasTheDefaults)
{
    const VPNUIState s = minimal();
    EXPECT_FALSE(s.bannerState.has_value());
    EXPECT_EQ(s.state, VPNState::Idle);
    EXPECT_FALSE(s.bubble.has_value());
    EXPECT_FALSE(s.promotion.has_value());
    EXPECT_EQ(s.supportState, BottomSheetState::State::Closed);
    EXPECT_EQ(s.login, u"");
    EXPECT_EQ(s.stateImage(), common::images::ImageData(imageData(AppFiles::ic_status_idle)));
    // The key is built from the state's id, not from its text form: Idle prints as "Idle", yet its
    // label is button_status_disconnected.
    EXPECT_EQ(s.buttonText(), textDataOfKey(QStringLiteral("button_status_disconnected")));
    EXPECT_EQ(s.buttonColor(), Color::fromArgb(0xFFFA3B1E));
}

TEST(VPNUIStateTest, TheArtTheLabelAndTheColourFollowEveryCopysState)
{
    // The connected rows show that `disconnecting` changes the label and the colour but leaves the
    // image alone, since the tunnel is still up. The two Error rows differ only in their cause,
    // which must not affect any of the three.
    const struct {
        VPNState state;
        bool disconnecting;
        AppFiles image;
        const char* text;
        quint32 color;
    } cases[] = {
        {VPNState::Idle, false, AppFiles::ic_status_idle, "button_status_disconnected", 0xFFFA3B1E},
        {VPNState::Connecting, false, AppFiles::ic_status_idle, "button_status_connecting", 0xFF343740},
        {VPNState::Connected, false, AppFiles::ic_status_connected, "button_status_connected", 0xFFFA3B1E},
        // A disconnect pressed while the tunnel is still up says so at once.
        {VPNState::Connected, true, AppFiles::ic_status_connected, "button_status_invalid", 0xFF343740},
        {VPNState::Error(VPNErrorType::FailedConnection), false, AppFiles::ic_status_error, "button_status_invalid",
         0xFFFA3B1E},
        {VPNState::Error(VPNErrorType::PermissionDenied), false, AppFiles::ic_status_error, "button_status_invalid",
         0xFFFA3B1E},
    };
    for (const auto& c : cases) {
        VPNUIState s = minimal();
        // Both fields are set after construction and then copied. An image, label or colour worked
        // out once in the constructor and stored would still be that of Idle here.
        s.state = c.state;
        s.disconnecting = c.disconnecting;
        const VPNUIState copy = s.withoutBubble();
        EXPECT_EQ(copy.stateImage(), common::images::ImageData(imageData(c.image))) << c.state.toString().toStdString();
        EXPECT_EQ(copy.buttonText(), textDataOfKey(QString::fromLatin1(c.text)));
        EXPECT_EQ(copy.buttonColor(), Color::fromArgb(c.color));
        EXPECT_EQ(copy.isConnecting(), c.state == VPNState::Connecting);
    }
}

TEST(VPNUIStateTest, CopiesChangeOneFieldAndAnAbsentServerIsTheOptimalRow)
{
    VPNUIState s = minimal();
    const auto germany =
        servers::ServerOptionItem::server(QStringLiteral("de-1"), common::text::TextString{QStringLiteral(" Germany")},
                                          QStringLiteral("DE"), false, std::nullopt);
    s = s.withServer(germany);
    EXPECT_EQ(s.server, germany);
    EXPECT_EQ(s.serverIcon(), u"flag");
    EXPECT_EQ(s.serverCountryCode(), u"DE");
    // Puts back the row minimal() began with, so from here on `s` has its starting values again.
    s = s.withServer(std::nullopt);
    EXPECT_EQ(s.server, servers::ServerOptionItem::optimal(false));
    EXPECT_EQ(s.serverIcon(), u"optimal");
    // QVariant::value returns a default-built TextData when the variant holds some other type, so
    // this also checks that the label is handed to QML as TextData.
    EXPECT_EQ(s.serverLabelVariant().value<common::text::TextData>(), textData(AppString::optimal_server_title));

    const VPNUIState::Bubble bubble = VPNUIState::Bubble::Message{textData(AppString::main_message_greetings),
                                                                  VPNUIState::Bubble::Message::Style::Notification};
    EXPECT_EQ(s.withBubble(bubble).bubble, bubble);
    // Removing the bubble gives back an equal state only because `s` had none to begin with.
    EXPECT_EQ(s.withBubble(bubble).withoutBubble(), s);
    EXPECT_EQ(s.withSupportState(BottomSheetState::State::Expanded).supportState, BottomSheetState::State::Expanded);

    // Every field takes part in equality.
    VPNUIState other = s;
    // Equality compares the login as it stands, while loginShown() trims it: "" and " " both hide
    // the login, yet the two states differ.
    other.login = QStringLiteral(" ");
    EXPECT_NE(other, s);
    // Starting again from `s` leaves exactly one field different each time; otherwise an earlier
    // difference would hide a field missing from fields().
    other = s;
    other.promotion = VPNUIState::PromoteConfig::Share;
    EXPECT_NE(other, s);
    other = s;
    other.locale = QStringLiteral("zh");
    EXPECT_NE(other, s);
    other = s;
    // This field is not a constructor argument, so it takes part in equality only through its
    // entry in fields().
    other.disconnecting = true;
    EXPECT_NE(other, s);
    EXPECT_EQ(VPNUIState(s), s);
    EXPECT_EQ(VPNUIState(s).hashCode(), s.hashCode());
}

TEST(VPNUIStateTest, BubblesHaveTheirColoursAndKeepTheServersConfigurationOutOfTheirTextForm)
{
    using Bubble = VPNUIState::Bubble;
    EXPECT_EQ(Bubble(Bubble::Message{common::text::TextString{}, Bubble::Message::Style::Error}).color(),
              Color::fromArgb(0xFF941300));
    EXPECT_EQ(Bubble(Bubble::Message{common::text::TextString{}, Bubble::Message::Style::Notification}).color(),
              common::presentation::AppColors::Default.bg2);
    common::servers::ServerModel server;
    server.id = QStringLiteral("de-1");
    // The word "secret" is a marker: the checks below look for it in the text form and in the key,
    // both of which are built from a bubble that holds this whole server.
    server.config = QStringLiteral("<key>secret</key>");
    const Bubble connected = Bubble::ConnectedServer{server};
    EXPECT_EQ(connected.color(), common::presentation::AppColors::Default.bg2);
    EXPECT_EQ(connected.toString(), u"ConnectedServer(server=de-1)");

    VPNUIState s = minimal().withBubble(connected);
    EXPECT_FALSE(s.toString().contains(u"secret"));
    EXPECT_FALSE(s.bubbleKey().contains(u"secret"));
    // A state without a bubble has the key "", so a bubble's key must never be empty, or QML could
    // not tell that one appeared.
    EXPECT_NE(s.bubbleKey(), minimal().bubbleKey());
}

TEST(VPNUIStateTest, ThePromotionsCarryTheirImageAndText)
{
    EXPECT_EQ(promoteImage(VPNUIState::PromoteConfig::Share),
              common::images::ImageData(imageData(AppFiles::ic_share_main)));
    EXPECT_EQ(promoteText(VPNUIState::PromoteConfig::Share), textData(AppString::home_promote_not_billed));
    EXPECT_EQ(promoteImage(VPNUIState::PromoteConfig::Affiliate),
              common::images::ImageData(imageData(AppFiles::ic_affiliate_main)));
    EXPECT_EQ(promoteText(VPNUIState::PromoteConfig::Affiliate), textData(AppString::home_promote_title));
}

TEST(MainActionTest, TheBannerActionsSecondFormHasAPairOnlyWithAMetricName)
{
    using A = MainAction::RemoteBannerAction;
    // The metric name is optional: without it the list stays empty even though a third argument is
    // given, and with "m" it holds the single pair ("m", "Main").
    EXPECT_TRUE(A(QStringLiteral("x"), std::nullopt, QStringLiteral("Main")).metricEventPairs.isEmpty());
    EXPECT_EQ(A(QStringLiteral("x"), QStringLiteral("m"), QStringLiteral("Main")).metricEventPairs,
              (QList<std::pair<QString, QString>>{{QStringLiteral("m"), QStringLiteral("Main")}}));
    // Actions without data are equal when they are of the same kind, and differ when the kinds do.
    EXPECT_EQ(MainAction(MainAction::Servers{}), MainAction(MainAction::Servers{}));
    EXPECT_NE(MainAction(MainAction::Servers{}), MainAction(MainAction::MainClick{}));
    // The text form nests: the action prints its type, which prints the sheet position by name.
    EXPECT_EQ(MainAction(MainAction::SupportAction{SupportActionType::NewState{BottomSheetState::State::Expanded}})
                  .toString(),
              u"SupportAction(type=NewState(state=Expanded))");
}

TEST(BannerStateTest, TwoStatesWithTheSameBannerButAnotherActionDiffer)
{
    const BannerState::BannerInfo info = BannerState::BannerInfo::Image{webImageData(QStringLiteral("https://i"))};
    // The two actions differ only in their first argument, "share" against "faq", so BannerState
    // has to compare the action as well as the picture.
    const BannerState a{info,
                        MainAction::RemoteBannerAction(QStringLiteral("share"), std::nullopt, QStringLiteral("B"))};
    const BannerState b{info, MainAction::RemoteBannerAction(QStringLiteral("faq"), std::nullopt, QStringLiteral("B"))};
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (BannerState{info, a.action}));
}

// Hash signs are dropped wherever they stand, so "##FF#FA3B1E" reads as FFFA3B1E. Six digits get
// no opaque alpha added: "#FA3B1E" becomes 0x00FA3B1E. Of nine digits the low 32 bits are kept, so
// "#1FFFA3B1E" loses its leading 1. Text without digits, or with a blank, a sign or a 0x prefix,
// gives no colour.
TEST(InfoBannerAccentTest, ReadsTheHexadecimalArgbWithoutItsHashSigns)
{
    const struct {
        const char* text;
        std::optional<quint32> argb;
    } cases[] = {
        {"#FFFA3B1E", 0xFFFA3B1E},  {"FFFA3B1E", 0xFFFA3B1E},    {"##FF#FA3B1E", 0xFFFA3B1E}, {"#FA3B1E", 0x00FA3B1E},
        {"#1FFFA3B1E", 0xFFFA3B1E}, {"#ffffffff", 0xFFFFFFFF},   {"", std::nullopt},          {"#", std::nullopt},
        {"#GG0000", std::nullopt},  {"#FF 00 00", std::nullopt}, {"-1", std::nullopt},        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto accent = infoBannerAccent(QString::fromLatin1(c.text));
        EXPECT_EQ(accent.has_value(), c.argb.has_value()) << c.text;
        // Both sides are checked before they are read, because a failed EXPECT above does not stop
        // the loop.
        if (accent && c.argb) {
            EXPECT_EQ(*accent, Color::fromArgb(*c.argb)) << c.text;
        }
    }
    // The banner as the screen reads it: an unreadable colour takes the theme's accent.
    const BannerUi unreadable(BannerState::BannerInfo::Info{common::text::TextString{}, common::text::TextString{},
                                                            QStringLiteral("red"), false});
    // "red" is not looked up as a colour name; its "r" is no hexadecimal digit, so
    // infoBannerAccent finds nothing and the fallback applies.
    EXPECT_EQ(unreadable.accent(), common::presentation::AppColors::Default.accent1.toQColor());
    EXPECT_FALSE(unreadable.isImage());
}

} // namespace
} // namespace tanvex::app::ui::vpn
