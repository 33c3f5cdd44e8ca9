/*
 * Turns the share screen's actions and events into text, with the payload in brackets where an
 * alternative carries one. The action form visits the variant and calls the overloads for the
 * accent and the tab for the nested parts.
 */
#include "app/ui/share/model/ShareAction.h"

namespace tanvex::app::ui::share {

QString toString(const common::accent::AccentInfo& info)
{
    const QSizeF size = common::accent::sizeOf(info.imageInfo);
    // Whole sizes print without decimals: a width of 48.0 gives "48".
    return QStringLiteral("AccentInfo(imageTopStart=(%1, %2), imageSize=%3 x %4, dpSize=%5)")
        .arg(info.imageTopStartRaw.x())
        .arg(info.imageTopStartRaw.y())
        .arg(size.width())
        .arg(size.height())
        .arg(info.dpSize ? QStringLiteral("true") : QStringLiteral("false"));
}

QString toString(const ShareAction& action)
{
    // There is no catch-all overload, so a new alternative of the variant does not compile until
    // it gets its text here.
    struct Visitor {
        QString operator()(const ShareAction::ShareNow&) const { return QStringLiteral("ShareNow"); }
        QString operator()(const ShareAction::ShareQR&) const { return QStringLiteral("ShareQR"); }
        QString operator()(const ShareAction::CopyCode&) const { return QStringLiteral("CopyCode"); }
        QString operator()(const ShareAction::AffiliateSupport&) const { return QStringLiteral("AffiliateSupport"); }
        QString operator()(const ShareAction::AffiliateInstructionAccentReady& a) const
        {
            return QStringLiteral("AffiliateInstructionAccentReady(info=") + toString(a.info) + u')';
        }
        QString operator()(const ShareAction::SelectTab& a) const
        {
            return QStringLiteral("SelectTab(tab=") + toString(a.tab) + u')';
        }
    };
    return std::visit(Visitor{}, action.value);
}

// The event has a single alternative, so its value need not be looked at.
QString toString(const ShareEvent&)
{
    return QStringLiteral("AffiliateInstructionRequest");
}

} // namespace tanvex::app::ui::share
