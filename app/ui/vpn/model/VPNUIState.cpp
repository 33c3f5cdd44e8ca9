/*
 * Derives what the connect screen shows from one VPNUIState value: status picture, button, server
 * row, promotion, banner and bubble. The with... methods return changed copies and leave the
 * original as it was. The ...Variant getters wrap results in QVariant, using a null one where an
 * optional part is absent, and the key getters give strings that can be compared to notice a
 * change. VPNUIStateBubble holds either a message or a connected server, and its getters for the
 * other kind return empty values.
 */
#include "app/ui/vpn/model/VPNUIState.h"

#include "app/images/AppImageData.h"
#include "app/resources/AppFiles.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/presentation/theme/AppColors.h"

// Uses stateName, so a sheet state reads the same here as inside SupportActionType's text.
QString tanvex::common::text::ValueForm<tanvex::app::BottomSheetState::State>::text(
    tanvex::app::BottomSheetState::State state)
{
    return tanvex::app::ui::vpn::stateName(state);
}

namespace tanvex::app::ui::vpn {

namespace {

using common::presentation::AppColors;

// The bubble colour of an error message.
constexpr common::presentation::Color ErrorBubbleColor = common::presentation::Color::fromArgb(0xFF941300);

} // namespace

// --- Bubble ---

common::presentation::Color VPNUIStateBubble::color() const
{
    // A connected server is not an error, so it gets bg2 just as a non-error message does.
    return isError() ? ErrorBubbleColor : AppColors::Default.bg2;
}

std::int32_t VPNUIStateBubble::hashCode() const
{
    if (const auto* message = as<Message>()) {
        return common::text::combineHash(common::text::valueHash(message->text),
                                         common::text::valueHash(message->style));
    }
    // A bubble that is not a Message holds a ConnectedServer, so the pointer can be used
    // unchecked. qHash yields a size_t, which has to be brought down to the 32-bit result.
    return common::text::detail::cut(qHash(as<ConnectedServer>()->server));
}

QString VPNUIStateBubble::toString() const
{
    if (const auto* message = as<Message>()) {
        return QStringLiteral("Message(text=%1, style=%2)")
            .arg(common::text::valueText(message->text), common::json::toId(message->style));
    }
    return QStringLiteral("ConnectedServer(server=%1)").arg(as<ConnectedServer>()->server.id);
}

QString VPNUIStateBubble::key() const
{
    if (const auto* connected = as<ConnectedServer>()) {
        // Every field the bubble shows, so a change of any of them is a new bubble.
        const auto& s = connected->server;
        // The line breaks keep neighbouring fields apart: "ab" and "c" do not give the same key as
        // "a" and "bc". The leading word "server" keeps these keys distinct from message keys,
        // which start with "Message(".
        return QStringList{QStringLiteral("server"), s.id, s.countryCode, s.countryName, s.city, s.ip}.join(u'\n');
    }
    // The text form includes the style, so the same words shown first as a plain message and then
    // as an error count as two bubbles.
    return toString();
}

QVariant VPNUIStateBubble::textVariant() const
{
    const auto* message = as<Message>();
    return message ? QVariant::fromValue(message->text) : QVariant();
}

bool VPNUIStateBubble::isError() const
{
    const auto* message = as<Message>();
    // The null test comes first because a connected server bubble has no style to read.
    return message && message->style == Message::Style::Error;
}

QString VPNUIStateBubble::countryName() const
{
    const auto* connected = as<ConnectedServer>();
    return connected ? connected->server.countryName : QString();
}

QString VPNUIStateBubble::countryCode() const
{
    const auto* connected = as<ConnectedServer>();
    return connected ? connected->server.countryCode : QString();
}

QString VPNUIStateBubble::city() const
{
    const auto* connected = as<ConnectedServer>();
    return connected ? connected->server.city : QString();
}

QString VPNUIStateBubble::ip() const
{
    const auto* connected = as<ConnectedServer>();
    return connected ? connected->server.ip : QString();
}

// --- State ---

VPNUIState::VPNUIState() : server(servers::ServerOptionItem::optimal(false))
{
}

// Inside the parentheses each name means the parameter, outside them the member. disconnecting is
// not a parameter and keeps the value its declaration gives it, so it has to be set separately.
VPNUIState::VPNUIState(std::optional<BannerState> bannerState, QString locale,
                       common::presentation::ToolbarState toolbar, servers::ServerOptionItem server,
                       common::vpn::VPNState state, std::optional<Bubble> bubble,
                       std::optional<PromoteConfig> promotion, BottomSheetState::State supportState, QString login)
    : bannerState(std::move(bannerState)),
      locale(std::move(locale)),
      toolbar(std::move(toolbar)),
      server(std::move(server)),
      state(state),
      bubble(std::move(bubble)),
      promotion(promotion),
      supportState(supportState),
      login(std::move(login))
{
}

common::images::ImageData VPNUIState::stateImage() const
{
    // The error test comes first and wins over the connected one. States that are neither,
    // connecting included, share the idle picture.
    if (state.isError()) {
        return imageData(AppFiles::ic_status_error);
    }
    if (state.isConnected()) {
        return imageData(AppFiles::ic_status_connected);
    }
    return imageData(AppFiles::ic_status_idle);
}

common::text::TextData VPNUIState::buttonText() const
{
    // disconnecting is a flag beside the VPN state, so it is checked before the label is looked up
    // by the state's id; otherwise the button would show the label of the state being left.
    if (disconnecting) {
        return textData(AppString::button_status_invalid);
    }
    return textDataOfKey(app_string_keys::buttonStatus(state.id()));
}

common::presentation::Color VPNUIState::buttonColor() const
{
    // The || binds tighter than ?:, so either condition alone selects bg4.
    return isConnecting() || disconnecting ? AppColors::Default.bg4 : AppColors::Default.accent1;
}

VPNUIState VPNUIState::withServer(std::optional<servers::ServerOptionItem> row) const
{
    VPNUIState copy = *this;
    // No row means the optimal server, the same row the default constructor picks, so the copy has
    // a server to show either way.
    copy.server = row ? std::move(*row) : servers::ServerOptionItem::optimal(false);
    return copy;
}

VPNUIState VPNUIState::withBubble(Bubble value) const
{
    VPNUIState copy = *this;
    copy.bubble = std::move(value);
    return copy;
}

VPNUIState VPNUIState::withoutBubble() const
{
    VPNUIState copy = *this;
    copy.bubble.reset();
    return copy;
}

VPNUIState VPNUIState::withSupportState(BottomSheetState::State value) const
{
    VPNUIState copy = *this;
    copy.supportState = value;
    return copy;
}

std::span<const QString> VPNUIState::fieldNames()
{
    // recordText receives the names and the values as separate lists, so this order has to follow
    // that of fields(). The list is static because the returned span only points into it and must
    // stay valid after the call.
    static const std::vector<QString> names = common::text::splitFieldNames(
        "bannerState, locale, toolbar, server, state, bubble, promotion, supportState, login, disconnecting");
    return names;
}

std::int32_t VPNUIState::hashCode() const
{
    return common::text::recordHash(fields());
}

QString VPNUIState::toString() const
{
    return common::text::recordText(u"VPNUIState", fieldNames(), fields());
}

QVariant VPNUIState::toolbarVariant() const
{
    return QVariant::fromValue(toolbar);
}

QVariant VPNUIState::bannerVariant() const
{
    // Just the banner's content goes to the drawing side; its action stays in bannerState.
    return bannerState ? QVariant::fromValue(BannerUi(bannerState->banner)) : QVariant();
}

QVariant VPNUIState::promotionImageVariant() const
{
    return promotion ? QVariant::fromValue(promoteImage(*promotion)) : QVariant();
}

QVariant VPNUIState::promotionTextVariant() const
{
    return promotion ? QVariant::fromValue(promoteText(*promotion)) : QVariant();
}

QVariant VPNUIState::bubbleVariant() const
{
    return bubble ? QVariant::fromValue(*bubble) : QVariant();
}

QString VPNUIState::bubbleKey() const
{
    // An empty key stands for no bubble; a bubble's own key is not empty, as it starts with
    // "server" or "Message(".
    return bubble ? bubble->key() : QString();
}

QVariant VPNUIState::stateImageVariant() const
{
    return QVariant::fromValue(stateImage());
}

QString VPNUIState::stateImageKey() const
{
    // The key follows the picture and not the VPN state: moving between two states that both use
    // the idle picture leaves it unchanged.
    return common::images::describe(stateImage());
}

QVariant VPNUIState::buttonTextVariant() const
{
    return QVariant::fromValue(buttonText());
}

QVariant VPNUIState::serverLabelVariant() const
{
    // The optimal row is recognised by its id and labelled from the app's own strings, so its
    // title is not used here.
    if (server.id == QLatin1StringView(servers::ServerOptionItem::kOptimalId)) {
        return QVariant::fromValue(textData(AppString::optimal_server_title));
    }
    return QVariant::fromValue(server.title);
}

QString VPNUIState::serverIcon() const
{
    if (server.icon.as<servers::CountryIcon::BestAvailable>()) {
        return QStringLiteral("optimal");
    }
    if (server.icon.as<servers::CountryIcon::Personal>()) {
        return QStringLiteral("personal");
    }
    // Any icon that is neither BestAvailable nor Personal is drawn as a flag, with its code coming
    // from serverCountryCode().
    return QStringLiteral("flag");
}

QString VPNUIState::serverCountryCode() const
{
    const auto* flag = server.icon.as<servers::CountryIcon::RegionalFlag>();
    // The code is empty for the optimal and personal icons, which carry no RegionalFlag.
    return flag ? flag->code : QString();
}

common::images::ImageData promoteImage(VPNUIState::PromoteConfig config)
{
    switch (config) {
    case VPNUIState::PromoteConfig::Share: return imageData(AppFiles::ic_share_main);
    case VPNUIState::PromoteConfig::Affiliate: return imageData(AppFiles::ic_affiliate_main);
    }
    // A value outside the enumerators falls back to the Share picture. promoteText falls back to
    // the Share text in the same way, so picture and text still match; change both together.
    return imageData(AppFiles::ic_share_main);
}

common::text::TextData promoteText(VPNUIState::PromoteConfig config)
{
    switch (config) {
    case VPNUIState::PromoteConfig::Share: return textData(AppString::home_promote_not_billed);
    case VPNUIState::PromoteConfig::Affiliate: return textData(AppString::home_promote_title);
    }
    return textData(AppString::home_promote_not_billed);
}

} // namespace tanvex::app::ui::vpn
