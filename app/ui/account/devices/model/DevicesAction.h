#pragma once

#include <QString>

#include <variant>

namespace tanvex::app::ui::account {

// What the user does on the devices screen.
struct DevicesAction {
    // Sign out the device with this id.
    struct Delete {
        QString id;
        bool operator==(const Delete&) const = default;
    };

    using Kind = std::variant<Delete>;
    Kind kind;

    DevicesAction(Delete d) : kind(std::move(d)) {} // NOLINT(google-explicit-constructor)
    bool operator==(const DevicesAction&) const = default;
};

} // namespace tanvex::app::ui::account
