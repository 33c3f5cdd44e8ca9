#pragma once

#include "common/core/remote_config/model/DomainModels.h"
#include "common/core/text/TextData.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::menu {

// One built-in row of the side menu: its destination, whether that destination is on screen, and
// its label (the app text "menu_" + the destination's key).
class MenuOption {
    Q_GADGET
    QML_VALUE_TYPE(menuOption)
    Q_PROPERTY(tanvex::app::ui::menu::MenuOption::ID id READ optionId CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)
    Q_PROPERTY(bool hasTrailingBadge READ hasTrailingBadge CONSTANT)
    // The destination's name ("SignIn"): the row's object name is "menuOption_" + name.
    Q_PROPERTY(QString name READ optionName CONSTANT)

public:
    // The built-in destinations, in declaration order (the display order is buildMenuOptions').
    enum class ID { Home, Account, SignIn, Share, OtherPlatforms, Faq };
    Q_ENUM(ID)

    // The row's text key is "menu_" + key; its click event "menu_" + metric + "_click".
    [[nodiscard]] static QString key(ID id);
    [[nodiscard]] static QString metric(ID id);
    // Every built-in row is drawn as a standard menu button.
    [[nodiscard]] static common::remote_config::OptionStyleModel style(ID id);
    // "Home", "SignIn", ...
    [[nodiscard]] static QString name(ID id);

    MenuOption() = default;
    // The row of `id`, not selected, with its text.
    explicit MenuOption(ID id);
    MenuOption(ID id, bool selected, common::text::TextData text);

    ID id = ID::Home;
    bool selected = false;
    common::text::TextData text;

    [[nodiscard]] ID optionId() const { return id; }
    [[nodiscard]] QString optionName() const { return name(id); }
    [[nodiscard]] QVariant textVariant() const { return QVariant::fromValue(text); }
    // Only the Share row ends with the "menu_promo_try_now" badge.
    [[nodiscard]] bool hasTrailingBadge() const { return hasTrailingBadgeFor(id); }
    [[nodiscard]] static bool hasTrailingBadgeFor(ID id) { return id == ID::Share; }

    // "MenuOption(id=Home, selected=false, text=...)".
    [[nodiscard]] QString toString() const;

    friend bool operator==(const MenuOption&, const MenuOption&) = default;
};

// The built-in rows for the account, none selected, in display order: Home; then Account and
// OtherPlatforms with a token, else SignIn; then Faq; then Share when there is an account.
[[nodiscard]] QList<MenuOption> buildMenuOptions(bool hasToken, bool hasAccount);

} // namespace tanvex::app::ui::menu
