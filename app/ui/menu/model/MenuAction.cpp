/*
 * Writes a menu action as one line of text, choosing the form by the alternative its variant
 * holds. Alternatives with data print their fields, and the others print just their name.
 */
#include "app/ui/menu/model/MenuAction.h"

namespace tanvex::app::ui::menu {

namespace {

QString linkTypeName(common::remote_config::LinkType type)
{
    using common::remote_config::LinkType;
    switch (type) {
    case LinkType::Email: return QStringLiteral("Email");
    case LinkType::Telegram: return QStringLiteral("Telegram");
    case LinkType::OfficialWebSite: return QStringLiteral("OfficialWebSite");
    case LinkType::Twitter: return QStringLiteral("Twitter");
    }
    // Reached only by a value outside the four kinds; the link then prints with an empty type.
    return {};
}

} // namespace

QString toString(const MenuAction& action)
{
    // One overload for each alternative of Value: std::visit does not compile if a new alternative
    // is left without one.
    struct Visitor {
        QString operator()(const MenuAction::Option& a) const
        {
            return QStringLiteral("Option(id=%1)").arg(MenuOption::name(a.id));
        }
        QString operator()(const MenuAction::ConfigOption& a) const
        {
            // Both values go into one arg call, which fills the places in a single pass: an action
            // containing "%2" stays as it is and does not swallow the metric. A missing metric
            // prints as null, an empty one as nothing.
            return QStringLiteral("ConfigOption(action=%1, metric=%2)")
                .arg(a.action, a.metric.value_or(QStringLiteral("null")));
        }
        QString operator()(const MenuAction::Link& a) const
        {
            return QStringLiteral("Link(type=%1, url=%2)").arg(linkTypeName(a.type), a.url);
        }
        QString operator()(const MenuAction::StartChat&) const { return QStringLiteral("StartChat"); }
        QString operator()(const MenuAction::CheckUpdate&) const { return QStringLiteral("CheckUpdate"); }
        QString operator()(const MenuAction::Update&) const { return QStringLiteral("Update"); }
        QString operator()(const MenuAction::OpenSettings&) const { return QStringLiteral("OpenSettings"); }
    };
    return std::visit(Visitor{}, action.value);
}

} // namespace tanvex::app::ui::menu
