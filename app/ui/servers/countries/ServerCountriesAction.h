/*
 * Holds one user action as a variant of small value types. The view model wraps each call from QML
 * in one of them and passes it to sendAction(), whose handler can tell them apart by `kind`.
 */
#pragma once

#include "app/ui/servers/countries/ServerCountriesState.h"
#include "app/ui/servers/model/ServerOptionItem.h"

#include <QString>

#include <variant>

namespace tanvex::app::ui::servers {

// What the user does on the countries screen.
struct ServerCountriesAction {
    // Open the servers of a country row of the current tab.
    struct SelectCountry {
        // The whole row travels with the action, not just an id.
        ServerOptionItem country;
        bool operator==(const SelectCountry&) const = default;
    };
    struct SelectOptimalServer {
        bool operator==(const SelectOptimalServer&) const = default;
    };
    struct SelectPersonalServers {
        bool operator==(const SelectPersonalServers&) const = default;
    };
    struct ChangeTab {
        ServerCountriesState::TabType tab = ServerCountriesState::TabType::General;
        bool operator==(const ChangeTab&) const = default;
    };
    struct Refresh {
        bool operator==(const Refresh&) const = default;
    };

    using Kind = std::variant<SelectCountry, SelectOptimalServer, SelectPersonalServers, ChangeTab, Refresh>;
    Kind kind;

    ServerCountriesAction(Kind k) : kind(std::move(k)) {} // NOLINT(google-explicit-constructor)
    // Lets an alternative be passed directly, as in sendAction(Refresh{}). Going through Kind
    // would take two user-defined conversions, and the language applies only one implicitly.
    template <class K>
        requires std::is_constructible_v<Kind, K>
    ServerCountriesAction(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    // Equal when both hold the same alternative with equal fields; two Refresh actions are
    // therefore equal.
    bool operator==(const ServerCountriesAction&) const = default;
    // "SelectCountry(country=...)", "ChangeTab(tab=VipCountries)", "SelectOptimalServer", ...
    [[nodiscard]] QString toString() const;
};

} // namespace tanvex::app::ui::servers
