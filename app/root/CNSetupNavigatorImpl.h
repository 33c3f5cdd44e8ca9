#pragma once

#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/root/ww/WWRoot.h"
#include "common/presentation/setup/InitialSetup.h"

#include <memory>

namespace tanvex::app::root {

// What the shared initial set-up asks the app for: the main screen (MainArgsProvider's
// configuration), the sign-in screen (phone sign-in), the stand-in of a destination still to be
// resolved (a RemoteArgs of the destination's text) and the other flavour's root. Configurations
// travel as ScreenConfig values.
class CNSetupNavigatorImpl final : public common::presentation::CNSetupNavigator {
public:
    CNSetupNavigatorImpl(std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider,
                         std::shared_ptr<WWInitialSetUp> wwInitialSetUp);

    common::coroutines::Task<common::presentation::ScreenConfiguration> mainArgs() override;
    [[nodiscard]] common::presentation::ScreenConfiguration remoteArgs(
        const common::presentation::ScreenConfiguration& destination) override;
    [[nodiscard]] std::optional<common::presentation::ScreenConfiguration> signInArgs() override;
    common::coroutines::Task<common::presentation::ScreenConfiguration> wwArgs() override;

private:
    std::shared_ptr<navigation::NavigationArgsProvider> m_mainArgsProvider;
    std::shared_ptr<WWInitialSetUp> m_wwInitialSetUp;
};

} // namespace tanvex::app::root
