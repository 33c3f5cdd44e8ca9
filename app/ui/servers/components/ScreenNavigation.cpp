/*
 * Replaces the stack with a copy that lacks its last entry, or with the same stack when that would
 * leave it empty.
 */
#include "app/ui/servers/components/ScreenNavigation.h"

namespace tanvex::app::ui::servers {

void popScreen(common::navigation::StackNavigation<navigation::ScreenVMArgs>& navigator)
{
    using Configs = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;
    navigator.navigate(
        [](const Configs& stack) { return stack.size() > 1 ? Configs(stack.begin(), stack.end() - 1) : stack; }, {});
}

} // namespace tanvex::app::ui::servers
