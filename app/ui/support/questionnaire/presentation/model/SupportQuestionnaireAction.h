#pragma once

#include <QString>

#include <type_traits>
#include <utility>
#include <variant>

namespace tanvex::app::ui::support {

// What a questionnaire level is asked to do: go on with the selected option (its button), go on
// after the other-option warning, go back to the options from it, or select an option.
struct SupportQuestionnaireAction {
    struct Continue {
        bool operator==(const Continue&) const = default;
    };
    struct WarningPopUpContinue {
        bool operator==(const WarningPopUpContinue&) const = default;
    };
    struct WarningPopUpCancel {
        bool operator==(const WarningPopUpCancel&) const = default;
    };
    struct SelectOption {
        QString id;
        bool operator==(const SelectOption&) const = default;
    };

    using Kind = std::variant<Continue, WarningPopUpContinue, WarningPopUpCancel, SelectOption>;
    Kind kind;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    SupportQuestionnaireAction(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    bool operator==(const SupportQuestionnaireAction&) const = default;
};

} // namespace tanvex::app::ui::support
