#pragma once

#include "common/core/coroutines/Task.h"
#include "common/presentation/model/AnyValue.h"

#include <vector>

namespace tanvex::common::presentation {

// A screen's navigation configuration (the app's ScreenVMArgs), carried without knowing its type.
using ScreenConfiguration = AnyValue;

// The start-up set-up the splash screen runs once: it waits (bounded) until texts, the remote
// configuration and the account are ready and chooses the first screens.
class InitialSetup {
public:
    virtual ~InitialSetup() = default;
    // Returns once setUp has chosen the screens (at once when it already has).
    virtual coroutines::Task<void> awaitInitialization() = 0;
    // Stores a destination for the next setUp (the last entry of its result).
    virtual void setInitialDestination(ScreenConfiguration destination) = 0;
    virtual coroutines::Task<std::vector<ScreenConfiguration>> setUp() = 0;
};

// Made by the app: the configurations of the first screens.
class CNSetupNavigator {
public:
    virtual ~CNSetupNavigator() = default;
    // The main connect screen; always present.
    virtual coroutines::Task<ScreenConfiguration> mainArgs() = 0;
    // The entry that stands for a stored destination.
    [[nodiscard]] virtual ScreenConfiguration remoteArgs(const ScreenConfiguration& destination) = 0;
    // The sign-in screen, or none.
    [[nodiscard]] virtual std::optional<ScreenConfiguration> signInArgs() = 0;
    // The first screen of the other product flavour; always present.
    virtual coroutines::Task<ScreenConfiguration> wwArgs() = 0;
};

} // namespace tanvex::common::presentation
