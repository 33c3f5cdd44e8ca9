/*
 * Turns support sheet actions and sheet states into text, with NewState taking its word from
 * stateName.
 */
#include "app/ui/vpn/model/SupportActionType.h"

namespace tanvex::app::ui::vpn {

QString stateName(BottomSheetState::State state)
{
    switch (state) {
    case BottomSheetState::State::Closed: return QStringLiteral("Closed");
    case BottomSheetState::State::Expanded: return QStringLiteral("Expanded");
    case BottomSheetState::State::Scrolling: return QStringLiteral("Scrolling");
    }
    // Reached for a value outside the listed enumerators, which then reads as Closed.
    return QStringLiteral("Closed");
}

QString SupportActionType::toString() const
{
    if (as<StartChat>()) {
        return QStringLiteral("StartChat");
    }
    if (as<Email>()) {
        return QStringLiteral("Email");
    }
    // StartChat and Email are ruled out above, so NewState is held and the pointer is not null.
    return QStringLiteral("NewState(state=%1)").arg(stateName(as<NewState>()->state));
}

} // namespace tanvex::app::ui::vpn
