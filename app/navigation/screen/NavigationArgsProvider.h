#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "common/core/coroutines/Task.h"
#include "common/presentation/model/AnyValue.h"

#include <memory>

namespace tanvex::app::navigation {

using ScreenConfig = std::shared_ptr<const ScreenVMArgs>;

// Builds a screen's configuration from the data of this moment; push() asks it when the screen
// opens, so every way of opening the screen gets the same, fresh arguments.
class NavigationArgsProvider {
public:
    virtual ~NavigationArgsProvider() = default;
    // The configuration, or null when the screen cannot open now. `params` means what the
    // provider says (absent unless given). Failures of the reads pass to the caller.
    virtual common::coroutines::Task<ScreenConfig> get(common::presentation::AnyValue params) = 0;
    common::coroutines::Task<ScreenConfig> get() { return get(common::presentation::AnyValue()); }
};

// A provider that takes no parameter: get with one ignores it and answers what get() answers.
// Implementations override get() (and say `using SimpleNavigationArgsProvider::get;`).
class SimpleNavigationArgsProvider : public NavigationArgsProvider {
public:
    using NavigationArgsProvider::get;
    common::coroutines::Task<ScreenConfig> get(common::presentation::AnyValue) final { return get(); }
    virtual common::coroutines::Task<ScreenConfig> get() = 0;
};

} // namespace tanvex::app::navigation
