/*
 * Visits the variant with one overload for each alternative, so an action added without its text
 * does not compile.
 */
#include "app/ui/servers/countries/ServerCountriesAction.h"

namespace tanvex::app::ui::servers {

QString ServerCountriesAction::toString() const
{
    struct Text {
        QString operator()(const SelectCountry& a) const
        {
            return QStringLiteral("SelectCountry(country=") + a.country.toString() + u')';
        }
        QString operator()(const SelectOptimalServer&) const { return QStringLiteral("SelectOptimalServer"); }
        QString operator()(const SelectPersonalServers&) const { return QStringLiteral("SelectPersonalServers"); }
        QString operator()(const ChangeTab& a) const
        {
            // The qualifier is needed: inside this member function the plain name finds the
            // class's own toString() and hides the free one.
            return QStringLiteral("ChangeTab(tab=") + servers::toString(a.tab) + u')';
        }
        QString operator()(const Refresh&) const { return QStringLiteral("Refresh"); }
    };
    return std::visit(Text{}, kind);
}

} // namespace tanvex::app::ui::servers
