#pragma once

#include <QString>

#include <type_traits>
#include <variant>

namespace tanvex::app::ui::websites {

// What the user does on the website shortcuts screen.
struct WebsitesAction {
    // Open the address in the outside browser.
    struct Open {
        QString url;
        bool operator==(const Open&) const = default;
    };
    // Store a new title and address for the site with the id.
    struct Edit {
        QString id;
        QString title;
        QString url;
        bool operator==(const Edit&) const = default;
    };
    // Delete the site with the id.
    struct Delete {
        QString id;
        bool operator==(const Delete&) const = default;
    };
    // Store a new site from the typed address.
    struct Add {
        QString url;
        bool operator==(const Add&) const = default;
    };

    using Kind = std::variant<Open, Edit, Delete, Add>;
    Kind kind;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    WebsitesAction(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    bool operator==(const WebsitesAction&) const = default;
    // "Open(url=...)", "Edit(id=..., title=..., url=...)", "Delete(id=...)", "Add(url=...)".
    [[nodiscard]] QString toString() const;
};

} // namespace tanvex::app::ui::websites
