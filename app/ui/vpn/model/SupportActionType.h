#pragma once

#include "app/widgets/bottom_panel/BottomSheetState.h"

#include <QString>

#include <variant>

namespace tanvex::app::ui::vpn {

// What the support sheet reports: open the support chat, write to support by e-mail, or the
// sheet came to rest at `state`.
class SupportActionType {
public:
    struct StartChat {
        bool operator==(const StartChat&) const = default;
    };
    struct Email {
        bool operator==(const Email&) const = default;
    };
    struct NewState {
        BottomSheetState::State state = BottomSheetState::State::Closed;
        bool operator==(const NewState&) const = default;
    };
    using Kind = std::variant<StartChat, Email, NewState>;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    SupportActionType(K kind) : m_kind(std::move(kind)) // NOLINT(google-explicit-constructor)
    {
    }

    [[nodiscard]] const Kind& kind() const { return m_kind; }
    template <class K>
    [[nodiscard]] const K* as() const
    {
        return std::get_if<K>(&m_kind);
    }

    bool operator==(const SupportActionType&) const = default;
    // "StartChat", "Email" or "NewState(state=Expanded)".
    [[nodiscard]] QString toString() const;

private:
    Kind m_kind;
};

// "Closed", "Expanded" or "Scrolling".
[[nodiscard]] QString stateName(BottomSheetState::State state);

} // namespace tanvex::app::ui::vpn
