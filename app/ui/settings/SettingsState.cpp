/*
 * Builds, prints and hashes the value that the settings screen is drawn from, and supplies the
 * pictures for its rows. A screen starts from initial(), and later changes are made on copies of
 * that state.
 */
#include "app/ui/settings/SettingsState.h"

#include "app/images/AppImageData.h"
#include "app/navigation/Push.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/texts/AppTexts.h"
#include "app/ui/settings/platform/PlatformSettingsIcons.h"

namespace tanvex::app::ui::settings {

QString toString(SettingsAction action)
{
    switch (action) {
    case SettingsAction::ToggleSwitchCountriesAllowed: return QStringLiteral("ToggleSwitchCountriesAllowed");
    case SettingsAction::ToggleShowWebsitesAfterSuccessfulConnection:
        return QStringLiteral("ToggleShowWebsitesAfterSuccessfulConnection");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

SettingsState SettingsState::initial(const navigation::SettingsArgs& args, common::presentation::Callback onBack)
{
    const common::text::TextData title = textData(AppString::settings_toolbar);
    // hideOptions isn't set here, so it keeps its default, false.
    SettingsState state;
    state.toolbar = common::presentation::ToolbarState(title, navigation::backToolbarAction(std::move(onBack)),
                                                       std::nullopt, title);
    state.switchCountriesAllowed = args.switchCountriesAllowed;
    state.showWebsitesAfterSuccessfulConnection = args.showWebsitesAfterSuccessfulConnection;
    return state;
}

QString SettingsState::toString() const
{
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // One arg() call with all four strings replaces the markers in a single pass, so a "%2" inside
    // the toolbar's text stays as it is.
    return QStringLiteral("SettingsState(toolbar=%1, hideOptions=%2, switchCountriesAllowed=%3, "
                          "showWebsitesAfterSuccessfulConnection=%4)")
        .arg(common::presentation::toString(toolbar), flag(hideOptions), flag(switchCountriesAllowed),
             flag(showWebsitesAfterSuccessfulConnection));
}

size_t qHash(const SettingsState& state, size_t seed)
{
    // Must use only fields that operator== compares, so that equal states hash alike. The factor
    // makes order count: with toolbar hash H, only switchCountriesAllowed on gives 29791H + 31,
    // only the last switch on gives 29791H + 1, wrapping as size_t does.
    size_t h = common::presentation::qHash(state.toolbar, seed);
    h = h * 31 + size_t(state.hideOptions);
    h = h * 31 + size_t(state.switchCountriesAllowed);
    return h * 31 + size_t(state.showWebsitesAfterSuccessfulConnection);
}

QVariant SettingsIcons::optimal()
{
    // Wrapped as ImageData, the type web() also puts in its QVariant.
    return QVariant::fromValue(common::images::ImageData(imageData(AppFiles::ic_optimal)));
}

const common::images::ImageData& SettingsIcons::webIcon()
{
    static const common::images::ImageData icon =
        svgIconPicture(QStringLiteral(":/tanvex/icons/material/round/web.svg"));
    return icon;
}

} // namespace tanvex::app::ui::settings
