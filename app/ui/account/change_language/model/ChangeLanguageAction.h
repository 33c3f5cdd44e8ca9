#pragma once

#include <QString>

#include <type_traits>
#include <utility>
#include <variant>

namespace tanvex::app::ui::account {

// What the language switcher is asked to do: switch the app to a language, open or close its
// list, or close the list.
struct ChangeLanguageAction {
    // A row of the list: the app's language becomes `id` ("en" or "zh"), then the list closes.
    struct ChangeLanguage {
        QString id;
        bool operator==(const ChangeLanguage&) const = default;
    };
    // The language button: the list opens when closed and closes when open.
    struct ToggleLanguage {
        bool operator==(const ToggleLanguage&) const = default;
    };
    // A tap beside the list, or the host going on: the list closes.
    struct CloseLanguage {
        bool operator==(const CloseLanguage&) const = default;
    };

    using Kind = std::variant<ChangeLanguage, ToggleLanguage, CloseLanguage>;
    Kind kind;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    ChangeLanguageAction(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    bool operator==(const ChangeLanguageAction&) const = default;
    // "ChangeLanguage(id=zh)", "ToggleLanguage", "CloseLanguage".
    [[nodiscard]] QString toString() const;
};

} // namespace tanvex::app::ui::account
