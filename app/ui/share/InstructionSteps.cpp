/*
 * Picks the text keys of a numbered step and the gap above it.
 */
#include "app/ui/share/InstructionSteps.h"

#include "common/presentation/uikit/SizeAdaptive.h"

namespace tanvex::app::ui::share::steps {

std::pair<QString, QString> textKeys(int step, ShareState::Tab tab)
{
    // Steps 0 and 7 both become 3, so on the Affiliate tab either gives "affiliate_rule_3" and
    // "affiliate_rule_3_accents".
    const int n = step == 1 || step == 2 ? step : 3;
    const QString key =
        (tab == ShareState::Tab::Share ? QStringLiteral("share_step_") : QStringLiteral("affiliate_rule_")) +
        QString::number(n);
    return {key, key + QStringLiteral("_accents")};
}

double itemPadding(QSizeF window)
{
    return common::uikit::size::isShort(window) ? 8.0 : 16.0;
}

} // namespace tanvex::app::ui::share::steps
