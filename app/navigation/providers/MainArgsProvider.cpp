/*
 * Gathers the current server, account, VPN state and remote banners into the arguments of the main
 * screen. Both public methods hand a copy of the collaborators to free coroutines, and both choose
 * a banner in the same way: filter by condition, take the greatest priority, then convert by kind.
 * An info banner that cannot be converted is logged and dropped, whereas a failure of an awaited
 * read is not caught here.
 */
#include "app/navigation/providers/MainArgsProvider.h"

#include "common/core/utils/TextVariantContainer.h"

#include <QLoggingCategory>

namespace tanvex::app::navigation {

namespace {

Q_LOGGING_CATEGORY(lcMainArgs, "tanvex.app.navigation.main")

using common::coroutines::Task;
using common::remote_config::BannerModel;
using common::remote_config::BannerType;
using ui::servers::ServerOptionItem;
using ui::vpn::BannerState;

// The title of the current server's row: "VIP" for a VIP server, then always one blank, then the
// country's name.
QString serverTitle(const common::servers::ServerModel& server, const QString& countryName)
{
    // The blank stays even without a tier: a VIP server in Japan gives "VIP Japan", another one "
    // Japan" with a leading blank.
    const QString tier = server.accessTier == common::account::AccessTier::Vip ? QStringLiteral("VIP") : QString();
    return tier + u' ' + countryName;
}

// A missing map is treated as an empty one, so it ends in the same error as a map without a usable
// text. `what` only names the field in that error.
common::Result<QString> localized(const std::optional<common::remote_config::StringMap>& map, const QString& locale,
                                  const char* what)
{
    const common::utils::TextVariantContainer texts(map.value_or(common::remote_config::StringMap{}));
    if (std::optional<QString> found = texts.text(locale)) {
        return *found;
    }
    return common::failure(common::ErrorKind::InvalidArgument,
                           QStringLiteral("The banner's %1 has no text for '%2' or 'en'")
                               .arg(QLatin1StringView(what), locale));
}

Task<std::optional<VPNArgs::BannerArgs>> chooseBanner(MainArgsProvider::Collaborators c, QList<BannerModel> banners,
                                                      common::vpn::BannerConditionInputs inputs)
{
    if (banners.isEmpty()) {
        co_return std::nullopt;
    }
    // Points into `banners`, which is a by-value parameter and so lives in the coroutine frame.
    // The pointer stays valid across the co_await below as long as the list is not changed after
    // the loop.
    const BannerModel* chosen = nullptr;
    for (const BannerModel& entry : banners) {
        // The strict comparison keeps the earliest of equal entries: with passing priorities 2, 5,
        // 5 the second entry is chosen.
        if (conditionHolds(entry, inputs) && (!chosen || entry.priority > chosen->priority)) {
            chosen = &entry;
        }
    }
    // Awaited before the check for a chosen entry, so a failing language read reaches the caller
    // even when no entry passed. An empty list has already returned by then.
    const QString locale = co_await c.localeManager->currentLocale();
    if (!chosen) {
        co_return std::nullopt;
    }
    std::optional<BannerState::BannerInfo> info;
    switch (chosen->type) {
    case BannerType::Info: {
        // A failure ends here as "no banner", so broken remote data cannot keep the main screen
        // from opening.
        const auto banner = toInfoBanner(locale, *chosen);
        if (!banner) {
            // The payload is remote data and stays out of the log.
            const QString reason = banner.error().kind == common::ErrorKind::Json
                                       ? QStringLiteral("its data is not an info banner")
                                       : banner.error().message;
            qCWarning(lcMainArgs) << "The info banner of" << chosen->action << "cannot be shown:" << reason;
            co_return std::nullopt;
        }
        info = *banner;
        break;
    }
    case BannerType::Image: info = ui::vpn::toImageBanner(*chosen, locale); break;
    }
    if (!info) {
        co_return std::nullopt;
    }
    co_return VPNArgs::BannerArgs(*info, chosen->actionMetric, chosen->action, chosen->metricName,
                                  chosen->metricActionGroup);
}

// A free coroutine with its collaborators by value: the frame holds its own shared pointers and
// does not depend on the provider while it is suspended.
Task<ScreenConfig> buildArgs(MainArgsProvider::Collaborators c)
{
    const std::optional<common::servers::ServerModel> current = co_await c.serversRepository->currentServer()->get();
    std::optional<ServerOptionItem> choice;
    if (current) {
        const QString locale = co_await c.localeManager->currentLocale();
        // A country code without a name in the user's language falls back to the name that the
        // server itself carries.
        const QString countryName =
            c.appUtils->countryNameForLocale(locale, current->countryCode).value_or(current->countryName);
        choice = ServerOptionItem::server(current->id, common::text::TextString{serverTitle(*current, countryName)},
                                          current->countryCode, current->selected, std::nullopt);
    } else {
        choice = ServerOptionItem::optimal(false);
    }
    const common::account::AccountModelPtr account = co_await c.accountRepository->account()->get();
    const common::vpn::BannerConditionInputs inputs{account, c.vpnManager->state().value()};
    bool hint = false;
    // The permission is requested only for an account without personal servers. In the other cases
    // nothing is requested and the hint stays false.
    if (account && account->personalServers.isEmpty()) {
        hint = co_await c.permissionManager->requestSystemExtensionPermission();
    }
    // Read again because the awaits above may have suspended for a while and the state may have
    // moved on. The screen gets this value; the banner conditions use the one already stored in
    // `inputs`.
    const common::vpn::VPNState state = c.vpnManager->state().value();
    const QList<BannerModel> banners = co_await c.configStore->banners()->get();
    std::optional<VPNArgs::BannerArgs> banner = co_await chooseBanner(c, banners, inputs);
    co_return std::make_shared<const VPNArgs>(state, std::move(*choice), std::move(banner), promoteConfigFor(account),
                                              account != nullptr, hint);
}

} // namespace

MainArgsProvider::MainArgsProvider(Collaborators collaborators) : m_c(std::move(collaborators))
{
}

Task<ScreenConfig> MainArgsProvider::get(common::presentation::AnyValue)
{
    // Not a coroutine itself: it passes a copy of `m_c`, so the returned task holds no reference
    // to this provider.
    return buildArgs(m_c);
}

Task<std::optional<VPNArgs::BannerArgs>> MainArgsProvider::banner(QList<BannerModel> banners,
                                                                  common::vpn::BannerConditionInputs inputs)
{
    return chooseBanner(m_c, std::move(banners), std::move(inputs));
}

common::Result<BannerState::BannerInfo::Info> toInfoBanner(const QString& locale, const BannerModel& banner)
{
    if (!banner.data) {
        return common::failure(common::ErrorKind::InvalidArgument, QStringLiteral("The info banner has no data"));
    }
    // The error of a failed read is passed on unchanged, since chooseBanner looks at its kind to
    // decide what may be logged.
    const auto record =
        common::json::fromJson<common::remote_config::MainConfigResponse::InfoBannerResponse>(*banner.data);
    if (!record) {
        return std::unexpected(record.error());
    }
    const auto text = localized(record->text, locale, "text");
    if (!text) {
        return std::unexpected(text.error());
    }
    const auto button = localized(record->button, locale, "button");
    if (!button) {
        return std::unexpected(button.error());
    }
    return BannerState::BannerInfo::Info{common::text::TextString{*text}, common::text::TextString{*button},
                                         record->color, record->useBorders};
}

std::optional<ui::vpn::VPNUIState::PromoteConfig> promoteConfigFor(const common::account::AccountModelPtr& account)
{
    if (!account) {
        return std::nullopt;
    }
    return ui::vpn::VPNUIState::PromoteConfig::Affiliate;
}

bool conditionHolds(const BannerModel& banner, const common::vpn::BannerConditionInputs& inputs)
{
    // The order matters: the condition is dereferenced only when there is one, and the inputs are
    // converted only then.
    return !banner.condition || (*banner.condition)(common::vpn::toConditionInputs(inputs));
}

} // namespace tanvex::app::navigation
