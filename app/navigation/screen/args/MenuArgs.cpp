/*
 * Fills the share and devices configurations, and prints the devices one with its token masked.
 */
#include "app/navigation/screen/args/MenuArgs.h"

#include <tuple>

namespace tanvex::app::navigation {

ShareArgs::ShareArgs(QString inviteCode, bool affiliateAvailable)
    : inviteCode(std::move(inviteCode)), affiliateAvailable(affiliateAvailable)
{
}

// A missing invite code becomes an empty string; affiliateAvailable is true for any account.
ShareArgs::ShareArgs(const common::account::AccountModel& account)
    : inviteCode(account.inviteCode.value_or(QString())), affiliateAvailable(true)
{
}

DevicesArgs::DevicesArgs(QList<ui::account::DevicesState::Device> devices, ui::account::DevicesState::Mode mode,
                         std::optional<QString> token)
    : devices(std::move(devices)), mode(mode), token(std::move(token))
{
}

QString DevicesArgs::toString() const
{
    // Keeps the real token out of the text; the values tied below must follow the order of
    // fieldNames().
    const std::optional<QString> shownToken = maskedSecret(token);
    return common::text::recordText(u"DevicesArgs", fieldNames(), std::tie(devices, mode, shownToken));
}

} // namespace tanvex::app::navigation
