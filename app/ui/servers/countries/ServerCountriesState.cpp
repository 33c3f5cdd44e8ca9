/*
 * Works out what the screen draws from the plain fields of the state. The selected flags in `tabs`
 * are the only record of the current tab: currentTab() reads them, and the optimal row, the
 * visible country rows and the slide direction follow from it. The methods ending in Variant wrap
 * the same results for QML.
 */
#include "app/ui/servers/countries/ServerCountriesState.h"

#include "app/images/AppImageData.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/components/ServersTransitions.h"

namespace tanvex::app::ui::servers {

using common::presentation::TabInfo;

QList<TabInfo> ServerCountriesState::initialTabs()
{
    TabInfo general;
    general.text = textData(AppString::tab_countries);
    // The type identifies the tab later: currentTab() reads it back and withSelectedTab() compares
    // against it.
    general.type = TabType::General;
    general.selected = true;
    general.tint = common::presentation::AppColors::Default.accent1;
    TabInfo vip;
    vip.text = textData(AppString::tab_vip);
    vip.type = TabType::VipCountries;
    vip.image = common::images::ImageData(imageData(AppFiles::ic_crown));
    vip.tint = common::presentation::AppColors::Default.accent2;
    return {general, vip};
}

ServerCountriesState::TabType ServerCountriesState::currentTab() const
{
    for (const TabInfo& tab : tabs) {
        if (tab.selected) {
            // A null pointer means that the tab's type holds something other than a TabType; such
            // a tab counts as General.
            const auto* type = tab.type.as<TabType>();
            return type ? *type : TabType::General;
        }
    }
    return TabType::General;
}

std::optional<ServerOptionItem> ServerCountriesState::personalItem() const
{
    if (!personalServersAvailable) {
        return std::nullopt;
    }
    return ServerOptionItem::personal(textData(AppString::title_personal_servers));
}

std::optional<ServerOptionItem> ServerCountriesState::optimalItem() const
{
    if (currentTab() != TabType::General) {
        return std::nullopt;
    }
    return ServerOptionItem::optimal(!selectedId.has_value());
}

ServerCountriesState ServerCountriesState::withSelectedTab(TabType tab) const
{
    ServerCountriesState out = *this;
    // Every flag is written, so the old selection is cleared in the same pass. If no tab has the
    // wanted type, none stays selected and currentTab() falls back to General.
    for (TabInfo& info : out.tabs) {
        info.selected = info.type == common::presentation::AnyValue(tab);
    }
    return out;
}

QVariantList ServerCountriesState::tabsVariant() const
{
    QVariantList out;
    out.reserve(tabs.size());
    for (const TabInfo& tab : tabs) {
        out.append(QVariant::fromValue(tab));
    }
    return out;
}

QVariantList ServerCountriesState::generalVariant() const
{
    return rowValues(general);
}

QVariantList ServerCountriesState::vipVariant() const
{
    return rowValues(vip);
}

QVariant ServerCountriesState::personalItemVariant() const
{
    const auto item = personalItem();
    // An empty QVariant reaches QML as undefined, so a binding can test whether there is a row to
    // show.
    return item ? QVariant::fromValue(*item) : QVariant();
}

QVariant ServerCountriesState::optimalItemVariant() const
{
    const auto item = optimalItem();
    return item ? QVariant::fromValue(*item) : QVariant();
}

QVariantList ServerCountriesState::countryRowsVariant() const
{
    return rowValues(currentTab() == TabType::General ? general : vip);
}

QVariantList ServerCountriesState::tabKey() const
{
    QVariantList out;
    out.reserve(tabs.size());
    for (const TabInfo& tab : tabs) {
        // Only the flags go in: switching from General to VIP turns [true, false] into [false,
        // true], while new rows or a refresh leave the key as it was.
        out.append(tab.selected);
    }
    return out;
}

common::uikit::ContentTransform ServerCountriesState::tabTransition() const
{
    // The direction depends on the tab now selected, so this has to be read from the state after
    // the switch, not the one before.
    return currentTab() == TabType::VipCountries ? serversSlideToRightTransition() : serversSlideToLeftTransition();
}

QString ServerCountriesState::toString() const
{
    return common::text::recordText(u"ServerCountriesState", fieldNames(), fields());
}

QString toString(ServerCountriesState::TabType tab)
{
    return tab == ServerCountriesState::TabType::General ? QStringLiteral("General") : QStringLiteral("VipCountries");
}

} // namespace tanvex::app::ui::servers
