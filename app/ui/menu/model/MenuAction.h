#pragma once

#include "app/ui/menu/model/MenuOption.h"
#include "common/core/remote_config/model/DomainModels.h"

#include <QString>

#include <optional>
#include <variant>

namespace tanvex::app::ui::menu {

// What the side menu's drawing sends to its view model.
struct MenuAction {
    // A built-in row was clicked.
    struct Option {
        MenuOption::ID id = MenuOption::ID::Home;
        friend bool operator==(const Option&, const Option&) = default;
    };
    // A remote row was clicked: its action and metric, copied from the row.
    struct ConfigOption {
        QString action;
        std::optional<QString> metric;
        friend bool operator==(const ConfigOption&, const ConfigOption&) = default;
    };
    // A contact link was clicked: its kind and the address the menu holds for it.
    struct Link {
        common::remote_config::LinkType type = common::remote_config::LinkType::Email;
        QString url;
        friend bool operator==(const Link&, const Link&) = default;
    };
    struct StartChat {
        friend bool operator==(const StartChat&, const StartChat&) = default;
    };
    struct CheckUpdate {
        friend bool operator==(const CheckUpdate&, const CheckUpdate&) = default;
    };
    struct Update {
        friend bool operator==(const Update&, const Update&) = default;
    };
    struct OpenSettings {
        friend bool operator==(const OpenSettings&, const OpenSettings&) = default;
    };
    using Value = std::variant<Option, ConfigOption, Link, StartChat, CheckUpdate, Update, OpenSettings>;

    Value value;

    template <class A>
        requires std::is_constructible_v<Value, A>
    MenuAction(A action) : value(std::move(action)) // NOLINT(google-explicit-constructor)
    {
    }

    friend bool operator==(const MenuAction&, const MenuAction&) = default;
};

// "Option(id=Faq)", "ConfigOption(action=share, metric=null)", "Link(type=Email, url=...)",
// "StartChat", "CheckUpdate", "Update", "OpenSettings".
[[nodiscard]] QString toString(const MenuAction& action);

} // namespace tanvex::app::ui::menu
