#pragma once

#include "app/ui/menu/model/MenuOption.h"
#include "common/core/remote_config/model/DomainModels.h"
#include "common/presentation/theme/Brush.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

namespace tanvex::app::ui::menu {

// How a remotely configured entry is drawn, decided from its style (see ConfigMenuItem::look).
struct MenuButtonLook {
    Q_GADGET
    QML_VALUE_TYPE(menuButtonLook)
    Q_PROPERTY(tanvex::app::ui::menu::MenuButtonLook::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(tanvex::common::presentation::BrushValue label MEMBER label CONSTANT)
    Q_PROPERTY(tanvex::common::presentation::BrushValue background MEMBER background CONSTANT)
    Q_PROPERTY(bool manual MEMBER manual CONSTANT)
    Q_PROPERTY(QString kindName READ kindName CONSTANT)

public:
    // Standard: MenuStandardButton; Primary: MenuPrimaryButton in the two colours; Brush:
    // MenuBrushButton with the two brushes; OutlinedAccent and Black: those buttons.
    enum class Kind { Standard, Primary, OutlinedAccent, Black, Brush };
    Q_ENUM(Kind)

    Kind kind = Kind::Standard;
    // The label's and the background's colour or brush (Primary and Brush only).
    common::presentation::BrushValue label;
    common::presentation::BrushValue background;
    // Made from a Manual style's own colours (drawn by MenuManualButton).
    bool manual = false;

    // "Standard", "Primary", "OutlinedAccent", "Black", "Brush".
    [[nodiscard]] QString kindName() const;

    friend bool operator==(const MenuButtonLook&, const MenuButtonLook&) = default;
};

// The look of a style: MenuStandard, Primary (text1 on accent1), Primary2 (bg2 on accent2),
// OutlinedAccent and Black as themselves; Manual by its colour texts: when `bg` or `tint` reads
// as a gradient, a brush button (label `tint` else solid accent1, background `bg` else solid
// white), otherwise a primary button (label colour `tint` else accent1, background `bg` else
// white). Texts that do not read count as absent; `shadow` plays no part.
[[nodiscard]] MenuButtonLook lookOf(const common::remote_config::OptionStyleModel& style);

// One remotely configured row of the side menu: its text in the current language, its style,
// the remote action it runs and the analytics event its click sends (none: no event).
class ConfigMenuItem {
    Q_GADGET
    QML_VALUE_TYPE(configMenuItem)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(QVariant metric READ metricVariant CONSTANT)
    Q_PROPERTY(tanvex::app::ui::menu::MenuButtonLook look READ look CONSTANT)

public:
    QString text;
    common::remote_config::OptionStyleModel style;
    QString action;
    std::optional<QString> metric;

    [[nodiscard]] MenuButtonLook look() const { return lookOf(style); }
    // The metric, or null.
    [[nodiscard]] QVariant metricVariant() const { return metric ? QVariant(*metric) : QVariant(); }

    friend bool operator==(const ConfigMenuItem&, const ConfigMenuItem&) = default;
};

// The row of a remote option for `language`: the option's text in that language, else in "en",
// else ""; style, action and metric unchanged. The option's condition is not looked at.
[[nodiscard]] ConfigMenuItem toConfigMenuItem(const common::remote_config::MenuExtraOptionModel& option,
                                              const QString& language);

// One contact icon of the menu's contact card, as drawn: the link's kind (its configuration key,
// "email_support", "telegram", "twitter"), its picture and its address.
class ContactLink {
    Q_GADGET
    QML_VALUE_TYPE(contactLink)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString image MEMBER image CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)

public:
    QString type;
    QString image;
    QString url;

    friend bool operator==(const ContactLink&, const ContactLink&) = default;
};

// The whole side menu.
class MenuState {
    Q_GADGET
    QML_VALUE_TYPE(menuState)
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(bool showSettings MEMBER showSettings CONSTANT)
    Q_PROPERTY(bool hasUpdate READ hasUpdate CONSTANT)
    Q_PROPERTY(QVariantList items READ itemsVariant CONSTANT)
    Q_PROPERTY(QVariantList configExtra READ configExtraVariant CONSTANT)
    Q_PROPERTY(QVariantList contactLinks READ contactLinksVariant CONSTANT)
    Q_PROPERTY(bool initialized MEMBER initialized CONSTANT)
    Q_PROPERTY(int unreadCount MEMBER unreadCount CONSTANT)

public:
    using ConfigMenuItem = menu::ConfigMenuItem;
    using Links = std::map<common::remote_config::LinkType, QString>;

    // The version shown.
    QString version;
    bool showSettings = false;
    // The version of the update on offer; none when nothing is offered.
    std::optional<QString> updateVersion;
    // The built-in rows, in display order.
    QList<MenuOption> items;
    // The remote rows, in configuration order.
    QList<ConfigMenuItem> configExtra;
    // The address of each contact link the configuration has.
    Links links;
    // False until the view model's set-up has filled the state once.
    bool initialized = false;
    // Unread support messages.
    qint32 unreadCount = 0;

    // The first selected row, or none. Not part of equality.
    [[nodiscard]] std::optional<MenuOption> selectedOption() const;
    [[nodiscard]] bool hasUpdate() const { return updateVersion.has_value(); }
    // The contact icons of the card, in the order e-mail, Telegram, Twitter, each only when
    // `links` holds an address for it (the official web site has none).
    [[nodiscard]] QList<ContactLink> contactLinks() const;

    [[nodiscard]] QVariantList itemsVariant() const;
    [[nodiscard]] QVariantList configExtraVariant() const;
    [[nodiscard]] QVariantList contactLinksVariant() const;

    friend bool operator==(const MenuState&, const MenuState&) = default;
};

// The links of a configuration's `appLinks`, without the empty addresses (an empty address is
// no link).
[[nodiscard]] MenuState::Links menuLinks(const common::remote_config::AppLinks& links);

} // namespace tanvex::app::ui::menu
