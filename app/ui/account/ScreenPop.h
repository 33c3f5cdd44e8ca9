#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "common/presentation/navigation/Navigation.h"

namespace tanvex::app::ui::account {

// The stack navigation's plain pop: the top screen leaves when more than one is stacked,
// otherwise nothing changes.
inline void popScreen(common::navigation::StackNavigation<navigation::ScreenVMArgs>& navigator)
{
    using Configs = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;
    navigator.navigate(
        [](const Configs& stack) { return stack.size() > 1 ? Configs(stack.begin(), stack.end() - 1) : stack; }, {});
}

} // namespace tanvex::app::ui::account
