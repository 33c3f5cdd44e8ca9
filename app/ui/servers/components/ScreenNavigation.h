#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "common/presentation/navigation/Navigation.h"

namespace tanvex::app::ui::servers {

// The back of the server screens' toolbars: the top screen leaves when the stack holds two or
// more; a stack of one stays as it is.
void popScreen(common::navigation::StackNavigation<navigation::ScreenVMArgs>& navigator);

} // namespace tanvex::app::ui::servers
