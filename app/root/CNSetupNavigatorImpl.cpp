/*
 * Wraps each answer in a ScreenConfiguration, the one type the shared set-up passes around. The
 * main and other-flavour answers are coroutines that finish when the injected provider or set-up
 * does; the other two are built at once.
 */
#include "app/root/CNSetupNavigatorImpl.h"

#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/RemoteArgs.h"

namespace tanvex::app::root {

using common::coroutines::Task;
using common::presentation::ScreenConfiguration;

CNSetupNavigatorImpl::CNSetupNavigatorImpl(std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider,
                                           std::shared_ptr<WWInitialSetUp> wwInitialSetUp)
    : m_mainArgsProvider(std::move(mainArgsProvider)), m_wwInitialSetUp(std::move(wwInitialSetUp))
{
}

Task<ScreenConfiguration> CNSetupNavigatorImpl::mainArgs()
{
    navigation::ScreenConfig main = co_await m_mainArgsProvider->get();
    co_return ScreenConfiguration(std::move(main));
}

ScreenConfiguration CNSetupNavigatorImpl::remoteArgs(const ScreenConfiguration& destination)
{
    // Null when the destination holds no QString; its toString() text is then used instead.
    const QString* text = destination.as<QString>();
    return ScreenConfiguration(navigation::RemoteArgs{text ? *text : destination.toString()});
}

// The optional is filled on every call, so a sign-in screen is always offered.
std::optional<ScreenConfiguration> CNSetupNavigatorImpl::signInArgs()
{
    return ScreenConfiguration(navigation::ScreenConfig(std::make_shared<const navigation::SignInArgs>()));
}

Task<ScreenConfiguration> CNSetupNavigatorImpl::wwArgs()
{
    std::shared_ptr<const navigation::WWRootArgs> root = co_await m_wwInitialSetUp->execute();
    co_return ScreenConfiguration(navigation::ScreenConfig(std::move(root)));
}

} // namespace tanvex::app::root
