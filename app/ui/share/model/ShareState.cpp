/*
 * Builds the share screen's immutable record and its changed copies. The constructor works out the
 * selected tab from the list; copies that leave the tabs alone carry it over, while a change of
 * tab goes through the constructor again. Hash and text use the same three fields as equality.
 */
#include "app/ui/share/model/ShareState.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/text/RecordForms.h"

#include <stdexcept>

namespace tanvex::app::ui::share {

using common::presentation::TabInfo;
using common::presentation::ToolbarState;

namespace {

// Only the first selected tab counts. If its type is not a ShareState::Tab the search ends and
// throws, even when a later tab would fit.
ShareState::Tab firstSelected(const QList<TabInfo>& tabs)
{
    for (const TabInfo& tab : tabs) {
        if (tab.selected) {
            if (const auto* type = tab.type.as<ShareState::Tab>()) {
                return *type;
            }
            break;
        }
    }
    throw std::invalid_argument("a share state needs a selected tab of the share screen");
}

} // namespace

QList<TabInfo> ShareState::initialTabs()
{
    TabInfo share;
    share.text = textData(AppString::share_referral_tab);
    share.type = Tab::Share;
    TabInfo affiliate;
    affiliate.text = textData(AppString::share_affiliate_tab);
    affiliate.type = Tab::Affiliate;
    // The constructor refuses a list without a selected tab, so the default record depends on this
    // line.
    affiliate.selected = true;
    return {share, affiliate};
}

ShareState::ShareState() : ShareState(ToolbarState::hidden, initialTabs(), QString())
{
}

// The selected tab is read from m_tabs because the parameter has been moved from by then; this
// relies on m_tabs being declared before m_selectedTab.
ShareState::ShareState(ToolbarState toolbar, QList<TabInfo> tabs, QString code)
    : m_toolbar(std::move(toolbar)),
      m_tabs(std::move(tabs)),
      m_code(std::move(code)),
      m_selectedTab(firstSelected(m_tabs))
{
}

ShareState ShareState::withToolbar(ToolbarState toolbar) const
{
    ShareState out = *this;
    out.m_toolbar = std::move(toolbar);
    return out;
}

ShareState ShareState::withCode(QString code) const
{
    ShareState out = *this;
    out.m_code = std::move(code);
    return out;
}

// Throws std::invalid_argument when no tab in the list has this type, since the constructor then
// finds none selected. On the initial tabs, Share turns the flags from false, true into true,
// false.
ShareState ShareState::withSelectedTab(Tab tab) const
{
    QList<TabInfo> tabs = m_tabs;
    for (TabInfo& info : tabs) {
        info.selected = info.type == common::presentation::AnyValue(tab);
    }
    return ShareState(m_toolbar, std::move(tabs), m_code);
}

QVariantList ShareState::tabsVariant() const
{
    QVariantList out;
    out.reserve(m_tabs.size());
    for (const TabInfo& tab : m_tabs) {
        out.append(QVariant::fromValue(tab));
    }
    return out;
}

std::int32_t ShareState::hashCode() const
{
    return common::text::recordHash(std::tie(m_toolbar, m_tabs, m_code));
}

QString ShareState::toString() const
{
    // The names pair up by position with the fields tied below, so both lists must change
    // together.
    static const std::vector<QString> names{QStringLiteral("toolbar"), QStringLiteral("tabs"), QStringLiteral("code")};
    return common::text::recordText(u"ShareState", names, std::tie(m_toolbar, m_tabs, m_code));
}

QString toString(ShareState::Tab tab)
{
    switch (tab) {
    case ShareState::Tab::Share: return QStringLiteral("Share");
    case ShareState::Tab::Affiliate: return QStringLiteral("Affiliate");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace tanvex::app::ui::share
