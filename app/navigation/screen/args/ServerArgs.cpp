/*
 * Builds the three server-screen configurations by moving the texts and lists they are handed into
 * their fields.
 */
#include "app/navigation/screen/args/ServerArgs.h"

namespace tanvex::app::navigation {

// `vip` is empty when the caller leaves it out. `transition` is not an argument here, so a built
// configuration slides unless its owner sets the field before sharing it.
ServerCountriesArgs::ServerCountriesArgs(std::optional<QString> selectedId, bool personalServersAvailable,
                                         QList<ui::servers::ServerOptionItem> general,
                                         QList<ui::servers::ServerOptionItem> vip)
    : selectedId(std::move(selectedId)),
      personalServersAvailable(personalServersAvailable),
      general(std::move(general)),
      vip(std::move(vip))
{
}

CountryServersArgs::CountryServersArgs(QString countryCode, common::account::AccessTier tier,
                                       common::text::TextData title, QList<ui::servers::ServerOptionItem> servers)
    : countryCode(std::move(countryCode)), tier(tier), title(std::move(title)), servers(std::move(servers))
{
}

PersonalServersArgs::PersonalServersArgs(QList<ui::servers::ServerOptionItem> servers) : servers(std::move(servers))
{
}

} // namespace tanvex::app::navigation
