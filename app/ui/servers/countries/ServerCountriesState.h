#pragma once

#include "app/ui/servers/model/ServerOptionItem.h"
#include "common/core/text/RecordForms.h"
#include "common/presentation/tabs/TabInfo.h"
#include "common/presentation/toolbar/ToolbarState.h"
#include "common/presentation/uikit/ContentTransform.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanvex::app::ui::servers {

// What the countries screen shows: the toolbar, the General and VIP tabs, the country rows of
// each tab, whether the entry of the personal servers shows and whether a refresh runs.
//
// currentTab, personalItem and optimalItem are derived from the seven fields and take no part
// in equality. In QML the lists are lists of values (TabInfo, ServerOptionItem); countryRows
// are the rows of the current tab and tabKey the tabs' selected flags, which change exactly when
// another tab is selected (the key of the tab switch's animation).
class ServerCountriesState {
    Q_GADGET
    QML_VALUE_TYPE(serverCountriesState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(QVariant selectedId READ selectedIdVariant CONSTANT)
    Q_PROPERTY(QVariantList tabs READ tabsVariant CONSTANT)
    Q_PROPERTY(QVariantList general READ generalVariant CONSTANT)
    Q_PROPERTY(QVariantList vip READ vipVariant CONSTANT)
    Q_PROPERTY(bool personalServersAvailable MEMBER personalServersAvailable CONSTANT)
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(int currentTab READ currentTabValue CONSTANT)
    Q_PROPERTY(QVariant personalItem READ personalItemVariant CONSTANT)
    Q_PROPERTY(QVariant optimalItem READ optimalItemVariant CONSTANT)
    Q_PROPERTY(QVariantList countryRows READ countryRowsVariant CONSTANT)
    Q_PROPERTY(QVariantList tabKey READ tabKey CONSTANT)
    Q_PROPERTY(tanvex::common::uikit::ContentTransform tabTransition READ tabTransition CONSTANT)

public:
    enum class TabType { General, VipCountries };
    Q_ENUM(TabType)

    common::presentation::ToolbarState toolbar;
    std::optional<QString> selectedId; // none: the optimal choice
    QList<common::presentation::TabInfo> tabs; // each tab's type is its TabType
    QList<ServerOptionItem> general;
    QList<ServerOptionItem> vip;
    bool personalServersAvailable = false;
    bool isLoading = false;

    // The two tabs of a new screen: General (selected, accent1) and VIP (the crown, accent2).
    [[nodiscard]] static QList<common::presentation::TabInfo> initialTabs();

    // The type of the first selected tab; General when none is.
    [[nodiscard]] TabType currentTab() const;
    // The entry of the personal servers while the account has some.
    [[nodiscard]] std::optional<ServerOptionItem> personalItem() const;
    // The optimal row on the General tab only, selected while no server is.
    [[nodiscard]] std::optional<ServerOptionItem> optimalItem() const;
    // The same tabs, `tab` alone selected; every other field kept.
    [[nodiscard]] ServerCountriesState withSelectedTab(TabType tab) const;

    [[nodiscard]] QVariant selectedIdVariant() const { return selectedId ? QVariant(*selectedId) : QVariant(); }
    [[nodiscard]] QVariantList tabsVariant() const;
    [[nodiscard]] QVariantList generalVariant() const;
    [[nodiscard]] QVariantList vipVariant() const;
    [[nodiscard]] int currentTabValue() const { return static_cast<int>(currentTab()); }
    [[nodiscard]] QVariant personalItemVariant() const;
    [[nodiscard]] QVariant optimalItemVariant() const;
    [[nodiscard]] QVariantList countryRowsVariant() const;
    [[nodiscard]] QVariantList tabKey() const;
    // How the list comes in when this state's tab has just been selected: from the right for the
    // VIP tab, from the left for the General tab.
    [[nodiscard]] common::uikit::ContentTransform tabTransition() const;

    TANVEX_RECORD_FIELDS(toolbar, selectedId, tabs, general, vip, personalServersAvailable, isLoading)
    friend bool operator==(const ServerCountriesState&, const ServerCountriesState&) = default;
    // "ServerCountriesState(toolbar=..., selectedId=..., tabs=[...], general=[...], vip=[...],
    // personalServersAvailable=..., isLoading=...)".
    [[nodiscard]] QString toString() const;
};

// "General" or "VipCountries".
[[nodiscard]] QString toString(ServerCountriesState::TabType tab);

} // namespace tanvex::app::ui::servers
