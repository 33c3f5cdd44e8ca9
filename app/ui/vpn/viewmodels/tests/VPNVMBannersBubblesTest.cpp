/*
 * Checks which banner and which bubble the VPN screen's view model shows, and when, on a clock the
 * tests move by hand. A test sets values on the fixture's sources (remote configuration, VPN
 * state, language, current server), builds the view model with make() and compares state() with
 * what it expects. A source changed after make() needs settle() or advance() before state() is
 * read again. Helpers build banner models and turn a shown image into text, so both sides of a
 * comparison go through the same description.
 */
#include "app/images/AppImageData.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/viewmodels/tests/VPNVMFixture.h"
#include "common/core/remote_config/condition/ConditionParser.h"

namespace tanvex::app::ui::vpn::testing {
namespace {

using common::remote_config::BannerModel;
using common::remote_config::BannerType;
using common::vpn::VPNErrorType;
using common::vpn::VPNState;
using Message = VPNUIState::Bubble::Message;
using Style = Message::Style;

// Builds a banner that differs from its siblings just in what the choice and the report depend on:
// priority, address, condition and metric name. The action is the same for all, so a test can tell
// two banners apart by address or metric, not by action.
BannerModel imageBanner(qint32 priority, const QString& address, const QString& condition = {},
                        std::optional<QString> metric = std::nullopt)
{
    BannerModel b;
    b.type = BannerType::Image;
    b.priority = priority;
    b.action = QStringLiteral("share");
    b.data = u'"' + address + u'"';
    b.metricName = std::move(metric);
    // An empty condition is not handed to the parser; the model keeps its default, which lets the
    // banner show in the tests that pass none.
    if (!condition.isEmpty()) {
        b.condition = common::remote_config::ConditionParser().parseCondition(condition);
    }
    return b;
}

// Reduces the shown banner to one string, so a single comparison tells apart no banner, an info
// banner and an image with its address.
QString shownAddress(const VPNUIState& s)
{
    if (!s.bannerState) {
        return QStringLiteral("<none>");
    }
    const auto* image = s.bannerState->banner.as<BannerState::BannerInfo::Image>();
    return image ? common::images::describe(image->image) : QStringLiteral("<info>");
}

// The expected side of shownAddress(): the address takes the same path through webImageData() and
// describe(), so the tests don't depend on how an image is worded.
QString web(const char* address)
{
    return common::images::describe(webImageData(QString::fromLatin1(address)));
}

// --- banners ---

TEST_F(VPNVMTest, TheBannerOfTheArgumentsShowsAtOnceAndIsReportedUnderItsGroup)
{
    const auto info = BannerState::BannerInfo::Info{common::text::TextString{QStringLiteral("Hi")},
                                                    common::text::TextString{QStringLiteral("Go")},
                                                    QStringLiteral("#FFFA3B1E"), true};
    // The banner travels in the navigation arguments, so no time has to pass before it shows. The
    // name promo_click ends up in the action with the value Main, while promo becomes the event
    // promo_displayed; with no group given the event goes under Banner.
    make(navigation::VPNArgs(VPNState::Idle, servers::ServerOptionItem::optimal(false),
                             navigation::VPNArgs::BannerArgs(info, QStringLiteral("promo_click"),
                                                             QStringLiteral("share"), QStringLiteral("promo"),
                                                             std::nullopt)));
    ASSERT_TRUE(state().bannerState.has_value());
    EXPECT_EQ(state().bannerState->banner, BannerState::BannerInfo(info));
    EXPECT_EQ(state().bannerState->action,
              MainAction(MainAction::RemoteBannerAction(QStringLiteral("share"),
                                                        QList<std::pair<QString, QString>>{
                                                            {QStringLiteral("promo_click"), QStringLiteral("Main")}})));
    EXPECT_EQ(userActionsSent(), QStringList{QStringLiteral("promo_displayed/Banner")});

    // Without a metric name the default event; without a banner nothing.
    vm.reset();
    // The old view model is destroyed before the record is emptied, so the list checked next holds
    // what the new one sends and nothing left from the first.
    forget();
    make(navigation::VPNArgs(VPNState::Idle, servers::ServerOptionItem::optimal(false),
                             navigation::VPNArgs::BannerArgs(info, std::nullopt, QStringLiteral("share"), std::nullopt,
                                                             QStringLiteral("Promo"))));
    EXPECT_EQ(userActionsSent(), QStringList{QStringLiteral("banner_displayed/Promo")});
    // With no click metric the action still carries a list, an empty one, which is not the same as
    // the nullopt expected for a banner from the configuration.
    EXPECT_EQ(state().bannerState->action,
              MainAction(
                  MainAction::RemoteBannerAction(QStringLiteral("share"), QList<std::pair<QString, QString>>{})));
    vm.reset();
    forget();
    make();
    EXPECT_TRUE(userActionsSent().isEmpty());
    EXPECT_FALSE(state().bannerState.has_value());
}

TEST_F(VPNVMTest, TheHighestPriorityWinsTheEarlierAmongEqualsAndEachChangeIsReported)
{
    // Two banners share the top priority 7, and the 5 stands first in the list, so neither "first
    // in the list" nor "last of the highest" would pass: seven-a must win.
    config->bannerList->value.setValue(
        {imageBanner(5, QStringLiteral("https://five"), {}, QStringLiteral("five")),
         imageBanner(7, QStringLiteral("https://seven-a"), {}, QStringLiteral("seven_a")),
         imageBanner(7, QStringLiteral("https://seven-b"), {}, QStringLiteral("seven_b"))});
    make();
    // Banners from the configuration wait half a second after opening: nothing at 499 ms, neither
    // shown nor reported, and both at 500 ms.
    advance(499);
    EXPECT_EQ(shownAddress(state()), "<none>");
    EXPECT_TRUE(userActionsSent().isEmpty());
    advance(1);
    EXPECT_EQ(shownAddress(state()), web("https://seven-a"));
    EXPECT_EQ(userActionsSent(), QStringList{QStringLiteral("seven_a_displayed/Banner")});
    EXPECT_EQ(state().bannerState->action,
              MainAction(
                  MainAction::RemoteBannerAction(QStringLiteral("share"), std::nullopt, QStringLiteral("Banner"))));

    // A change of the VPN state, and of the account, choose again and report again.
    vpn->vpnState.setValue(VPNState::Connecting);
    settle();
    EXPECT_EQ(state().state, VPNState::Connecting);
    signIn();
    settle();
    // The record is not emptied in this test, so it adds up: one report for the first choice, one
    // for Connecting, one for the sign-in. The same banner wins each time and is still reported
    // again.
    EXPECT_EQ(userActionsSent(),
              (QStringList{QStringLiteral("seven_a_displayed/Banner"), QStringLiteral("seven_a_displayed/Banner"),
                           QStringLiteral("seven_a_displayed/Banner")}));
}

TEST_F(VPNVMTest, ABannerWhoseConditionStopsHoldingGoesWithTheStateThatEndedIt)
{
    // The two conditions exclude each other, and the idle banner has the higher priority. Once
    // connected, priority 1 no longer qualifies and priority 0 wins, which shows that conditions
    // are applied before priorities are compared.
    config->bannerList->value.setValue(
        {imageBanner(1, QStringLiteral("https://idle"), QStringLiteral("vpn(!=connected)")),
         imageBanner(0, QStringLiteral("https://on"), QStringLiteral("vpn(==connected)"))});
    make();
    advance(500);
    EXPECT_EQ(shownAddress(state()), web("https://idle"));
    vpn->vpnState.setValue(VPNState::Connected);
    settle();
    EXPECT_EQ(shownAddress(state()), web("https://on"));
    EXPECT_EQ(state().state, VPNState::Connected);
    // With the matching banner taken out, the one left does not hold while connected. The banner
    // must then go, and the VPN state must stay as it was.
    config->bannerList->value.setValue(
        {imageBanner(1, QStringLiteral("https://idle"), QStringLiteral("vpn(!=connected)"))});
    settle();
    EXPECT_EQ(shownAddress(state()), "<none>");
    EXPECT_EQ(state().state, VPNState::Connected);
}

TEST_F(VPNVMTest, AnImageBannerFollowsTheLanguageAndAnInfoBannerNeedsReadableData)
{
    BannerModel image = imageBanner(1, {});
    // Replaces the quoted address with an object keyed by language, the other form the data of an
    // image banner can take.
    image.data = QStringLiteral(R"({"en":"https://en","zh":"https://zh"})");
    config->bannerList->value.setValue({image});
    make();
    advance(500);
    EXPECT_EQ(shownAddress(state()), web("https://en"));
    locale->language.setValue(QStringLiteral("zh"));
    settle();
    EXPECT_EQ(shownAddress(state()), web("https://zh"));

    BannerModel info;
    info.type = BannerType::Info;
    info.action = QStringLiteral("share");
    info.data = QStringLiteral(R"({"text":{"en":"Hello","zh":"你好"},"button":{"en":"Go"},"accent":"#FF00FF00"})");
    config->bannerList->value.setValue({info});
    settle();
    // A copy is kept because the pointer taken from it below refers to the banner inside this
    // state.
    const VPNUIState withInfo = state();
    ASSERT_TRUE(withInfo.bannerState.has_value());
    const auto* shown = withInfo.bannerState->banner.as<BannerState::BannerInfo::Info>();
    ASSERT_NE(shown, nullptr);
    // The language is chosen for each text on its own: the text has a zh entry and uses it, while
    // the button has just en and falls back to that.
    EXPECT_EQ(shown->text, common::text::TextData(common::text::TextString{QStringLiteral("你好")}));
    EXPECT_EQ(shown->button, common::text::TextData(common::text::TextString{QStringLiteral("Go")}));
    EXPECT_EQ(shown->color, u"#FF00FF00");

    // No data, data that is no JSON, and a text in neither language: no banner, and no failure.
    for (const std::optional<QString>& data :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("{not json")),
          std::optional<QString>(QStringLiteral(R"({"text":{"de":"Hallo"},"button":{"en":"Go"}})"))}) {
        // The language is still zh here, so a text is looked for in zh and then in en. In the last
        // case the button could be read, but a text with only de is enough to drop the whole
        // banner.
        info.data = data;
        config->bannerList->value.setValue({info});
        settle();
        EXPECT_FALSE(state().bannerState.has_value()) << data.value_or(QStringLiteral("<no data>")).toStdString();
    }
    EXPECT_EQ(state().locale, u"zh");
}

// --- bubbles ---

std::optional<VPNUIState::Bubble> message(AppString key, Style style = Style::Notification)
{
    return VPNUIState::Bubble(Message{textData(key), style});
}

TEST_F(VPNVMTest, TheGreetingShowsAtOnceForThreeSecondsAndOnlyOnce)
{
    make();
    EXPECT_EQ(state().bubble, message(AppString::main_message_greetings));
    // The greeting lasts 3000 ms from opening: still there at 2999, gone one millisecond later.
    advance(2999);
    EXPECT_EQ(state().bubble, message(AppString::main_message_greetings));
    advance(1);
    EXPECT_EQ(state().bubble, std::nullopt);

    vpn->vpnState.setValue(VPNState::Connecting);
    advance(100);
    vpn->vpnState.setValue(VPNState::Idle);
    settle();
    EXPECT_EQ(state().bubble, std::nullopt); // a later Idle clears, it does not greet
}

TEST_F(VPNVMTest, ConnectingThenConnectedEndsWithTheServersBubble)
{
    const auto server = nt::makeServer(QStringLiteral("de-1"), QStringLiteral("DE"));
    // Set before the view model is built, so the server is already known when the bubble that
    // names it is due.
    servers->current->value.setValue(server);
    make();
    advance(3000); // the greeting is over
    vpn->vpnState.setValue(VPNState::Connecting);
    settle();
    EXPECT_EQ(state().bubble, message(AppString::main_message_state_connecting));
    advance(1000);
    vpn->vpnState.setValue(VPNState::Connected);
    settle();
    EXPECT_EQ(state().bubble, std::nullopt); // the 0.3 s gap
    // Counted from Connected: the connecting bubble goes at 0, the connected message shows from
    // 300 to 3300, and after a second gap the server's bubble comes at 3600. That last one has no
    // time limit, hence the check a minute later.
    advance(299);
    EXPECT_EQ(state().bubble, std::nullopt);
    advance(1);
    EXPECT_EQ(state().bubble, message(AppString::main_message_state_connected));
    advance(2999);
    EXPECT_EQ(state().bubble, message(AppString::main_message_state_connected));
    advance(1);
    EXPECT_EQ(state().bubble, std::nullopt);
    advance(299);
    EXPECT_EQ(state().bubble, std::nullopt);
    advance(1);
    EXPECT_EQ(state().bubble, VPNUIState::Bubble(VPNUIState::Bubble::ConnectedServer{server}));
    advance(60000);
    EXPECT_EQ(state().bubble, VPNUIState::Bubble(VPNUIState::Bubble::ConnectedServer{server}));
}

TEST_F(VPNVMTest, ConnectedWithoutAServerEndsWithNoBubble)
{
    make();
    advance(3000);
    vpn->vpnState.setValue(VPNState::Connected);
    advance(2999);
    EXPECT_EQ(state().bubble, message(AppString::main_message_state_connected));
    // This is 3399 ms after Connected, when the message is over. The 10 s that follow go well past
    // the 3600 ms at which a server's bubble would come, so a late one would be noticed.
    advance(400);
    EXPECT_EQ(state().bubble, std::nullopt);
    advance(10000);
    EXPECT_EQ(state().bubble, std::nullopt);
}

TEST_F(VPNVMTest, AnErrorOutlivesTheTimedBubbleOfTheStateBeforeIt)
{
    make();
    advance(3000);
    vpn->vpnState.setValue(VPNState::Connecting);
    settle();
    advance(1000);
    vpn->vpnState.setValue(VPNState::Error(VPNErrorType::ConnectionTimeout));
    settle();
    EXPECT_EQ(state().bubble, std::nullopt);
    // The connecting bubble was still showing when the error came, so the error waits out the same
    // 300 ms gap.
    advance(300);
    EXPECT_EQ(state().bubble, message(AppString::main_message_state_error, Style::Error));
    advance(3700); // 5 s after Connecting: its timed bubble would have cleared at 3 s
    EXPECT_EQ(state().bubble, message(AppString::main_message_state_error, Style::Error));
    // The colour follows from the Error style of the message, not from its text.
    EXPECT_EQ(state().bubble->color(), common::presentation::Color::fromArgb(0xFF941300));
}

TEST_F(VPNVMTest, ADeniedPermissionHasItsOwnErrorText)
{
    EXPECT_EQ(bubbleMessageForError(VPNState::Error(VPNErrorType::PermissionDenied)),
              textData(AppString::main_message_state_error_permission));
    EXPECT_EQ(bubbleMessageForError(VPNState::Error(VPNErrorType::RadiusError)),
              textData(AppString::main_message_state_error_sign_in));
    EXPECT_EQ(bubbleMessageForError(VPNState::Error(VPNErrorType::OpenVPNConnectionFailure)),
              textData(AppString::main_message_state_error));
    // A tunnel that cannot be set up on this computer is not a missing permission.
    EXPECT_EQ(bubbleMessageForError(VPNState::Error(VPNErrorType::ProfileCreationError)),
              textData(AppString::main_message_state_error_setup));

    make();
    // The error arrives while the greeting still has most of its 3 s to run. The greeting is cut
    // short, and 300 ms later the error's own text is there.
    vpn->vpnState.setValue(VPNState::Error(VPNErrorType::PermissionDenied));
    advance(300);
    EXPECT_EQ(state().bubble, message(AppString::main_message_state_error_permission, Style::Error));
}

} // namespace
} // namespace tanvex::app::ui::vpn::testing
