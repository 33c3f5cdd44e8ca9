#pragma once

#include "app/navigation/modal/ModalVMArgs.h"
#include "app/navigation/popup/PopUpVMArgs.h"
#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "common/presentation/navigation/Navigator.h"

namespace tanvex::app::navigation {

// The app's navigator over its screen stack, pop-up slot and modal-sheet slot; the root view
// model makes it.
using TanvexNavigator = common::navigation::TanvexNavigator<ScreenVMArgs, PopUpVMArgs, ModalVMArgs>;

} // namespace tanvex::app::navigation
