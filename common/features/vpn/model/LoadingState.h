#pragma once

namespace tanvex::common::vpn {

// The loading phase screens derive from a connection state.
enum class LoadingState { Idle, Loading, Success };

// True for every phase but Idle.
[[nodiscard]] constexpr bool isActive(LoadingState state)
{
    return state != LoadingState::Idle;
}

} // namespace tanvex::common::vpn
