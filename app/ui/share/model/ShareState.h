#pragma once

#include "common/presentation/tabs/TabInfo.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace tanvex::app::ui::share {

// What the share screen shows: the toolbar, the two programme tabs (Share first, Affiliate
// second; each tab's type is its Tab) and the invite code exactly as the account stores it.
//
// `selectedTab` is the type of the first selected tab, worked out when the record is made; it
// takes no part in equality, hash or text form. A record is made only with a selected tab
// (the constructor refuses tabs without one), so `selectedTab` always names a tab on screen.
// Copies with one field changed come from the with* functions.
class ShareState {
    Q_GADGET
    QML_VALUE_TYPE(shareState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar READ toolbar CONSTANT)
    Q_PROPERTY(QVariantList tabs READ tabsVariant CONSTANT)
    Q_PROPERTY(QString code READ code CONSTANT)
    Q_PROPERTY(tanvex::app::ui::share::ShareState::Tab selectedTab READ selectedTab CONSTANT)
    Q_PROPERTY(bool affiliateSelected READ affiliateSelected CONSTANT)

public:
    enum class Tab { Share, Affiliate };
    Q_ENUM(Tab)

    // The tabs of a new screen: Share ("share_referral_tab") and Affiliate
    // ("share_affiliate_tab", selected), every other field at its default.
    [[nodiscard]] static QList<common::presentation::TabInfo> initialTabs();

    // A hidden toolbar, the initial tabs and no code.
    ShareState();
    // Throws std::invalid_argument when no tab of `tabs` is selected.
    ShareState(common::presentation::ToolbarState toolbar, QList<common::presentation::TabInfo> tabs, QString code);

    [[nodiscard]] const common::presentation::ToolbarState& toolbar() const { return m_toolbar; }
    [[nodiscard]] const QList<common::presentation::TabInfo>& tabs() const { return m_tabs; }
    [[nodiscard]] const QString& code() const { return m_code; }
    [[nodiscard]] Tab selectedTab() const { return m_selectedTab; }
    [[nodiscard]] bool affiliateSelected() const { return m_selectedTab == Tab::Affiliate; }

    [[nodiscard]] ShareState withToolbar(common::presentation::ToolbarState toolbar) const;
    [[nodiscard]] ShareState withCode(QString code) const;
    // Every tab copied with `selected` set to whether its type is `tab`; order and the other
    // fields of the tabs kept.
    [[nodiscard]] ShareState withSelectedTab(Tab tab) const;

    [[nodiscard]] QVariantList tabsVariant() const;

    friend bool operator==(const ShareState& a, const ShareState& b)
    {
        return a.m_toolbar == b.m_toolbar && a.m_tabs == b.m_tabs && a.m_code == b.m_code;
    }
    // toolbar, tabs and code combined with the multiplier 31.
    [[nodiscard]] std::int32_t hashCode() const;
    // "ShareState(toolbar=..., tabs=[...], code=...)".
    [[nodiscard]] QString toString() const;

private:
    common::presentation::ToolbarState m_toolbar;
    QList<common::presentation::TabInfo> m_tabs;
    QString m_code;
    Tab m_selectedTab = Tab::Affiliate;
};

// "Share" or "Affiliate".
[[nodiscard]] QString toString(ShareState::Tab tab);

} // namespace tanvex::app::ui::share
