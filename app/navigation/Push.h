#pragma once

#include "app/navigation/screen/NavigationArgsProvider.h"
#include "common/core/coroutines/Task.h"
#include "common/presentation/model/AnyValue.h"
#include "common/presentation/navigation/Navigation.h"
#include "common/presentation/toolbar/ToolbarState.h"

namespace tanvex::app::navigation {

// The stack change that opens `config`: every entry equal to it leaves (so an equal screen moves
// to the top, the screens above it keeping their order), then `config` is appended.
[[nodiscard]] common::navigation::StackNavigation<ScreenVMArgs>::Transformer pushTransformer(ScreenConfig config);

// Asks `provider` for the configuration (with `params`) and, when it gives one, opens it with
// pushTransformer, applied to the stack of the moment the change is made. None: nothing
// changes. A failure of the provider passes to the caller and the stack stays; cancelled while
// the provider works, nothing is pushed. `navigator` and `provider` must outlive the call.
common::coroutines::Task<void> push(common::navigation::StackNavigation<ScreenVMArgs>& navigator,
                                    NavigationArgsProvider& provider, common::presentation::AnyValue params = {});

// The toolbar's back button: the Back icon in the default tint, running `onClick`.
[[nodiscard]] common::presentation::ToolbarAction backToolbarAction(common::presentation::Callback onClick);

} // namespace tanvex::app::navigation
