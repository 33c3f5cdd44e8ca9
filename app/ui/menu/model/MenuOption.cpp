/*
 * Describes the built-in rows of the side menu and decides which of them a user gets. A row's key
 * is the root of its other values: the metric is the key itself, and the title is looked up by a
 * text key made from it.
 */
#include "app/ui/menu/model/MenuOption.h"

#include "app/texts/AppTexts.h"

namespace tanvex::app::ui::menu {

// Changing a key here also changes the row's metric and the text it looks up, so a matching
// "menu_" text has to exist.
QString MenuOption::key(ID id)
{
    switch (id) {
    case ID::Home: return QStringLiteral("home");
    case ID::Account: return QStringLiteral("account");
    case ID::SignIn: return QStringLiteral("sign_in");
    case ID::Share: return QStringLiteral("share");
    case ID::OtherPlatforms: return QStringLiteral("other_platforms");
    case ID::Faq: return QStringLiteral("faq");
    }
    return {};
}

QString MenuOption::metric(ID id)
{
    return key(id);
}

// The id is ignored: all built-in rows share the standard menu style.
common::remote_config::OptionStyleModel MenuOption::style(ID)
{
    return {common::remote_config::OptionStyleModel::MenuStandard{}};
}

QString MenuOption::name(ID id)
{
    switch (id) {
    case ID::Home: return QStringLiteral("Home");
    case ID::Account: return QStringLiteral("Account");
    case ID::SignIn: return QStringLiteral("SignIn");
    case ID::Share: return QStringLiteral("Share");
    case ID::OtherPlatforms: return QStringLiteral("OtherPlatforms");
    case ID::Faq: return QStringLiteral("Faq");
    }
    return {};
}

// For SignIn the key is "sign_in", so the title comes from "menu_sign_in". The row starts
// unselected.
MenuOption::MenuOption(ID id) : MenuOption(id, false, textDataOfKey(QStringLiteral("menu_") + key(id)))
{
}

MenuOption::MenuOption(ID id, bool selected, common::text::TextData text)
    : id(id), selected(selected), text(std::move(text))
{
}

QString MenuOption::toString() const
{
    return QStringLiteral("MenuOption(id=%1, selected=%2, text=%3)")
        .arg(name(id), selected ? QStringLiteral("true") : QStringLiteral("false"), common::text::toString(text));
}

// The two flags are tested separately. With both false the rows are Home, SignIn, Faq; with both
// true they are Home, Account, OtherPlatforms, Faq, Share. The order of the appends is the order
// of the list, and no row is marked as selected here.
QList<MenuOption> buildMenuOptions(bool hasToken, bool hasAccount)
{
    using ID = MenuOption::ID;
    QList<MenuOption> options;
    options.reserve(10);
    options.append(MenuOption(ID::Home));
    if (hasToken) {
        options.append(MenuOption(ID::Account));
        options.append(MenuOption(ID::OtherPlatforms));
    } else {
        options.append(MenuOption(ID::SignIn));
    }
    options.append(MenuOption(ID::Faq));
    if (hasAccount) {
        options.append(MenuOption(ID::Share));
    }
    return options;
}

} // namespace tanvex::app::ui::menu
