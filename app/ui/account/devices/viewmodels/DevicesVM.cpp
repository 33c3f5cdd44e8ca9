/*
 * Passes the context and the maker of the first state on to the base view model, and builds the
 * preview from fixed sample devices, with no account behind it.
 */
#include "app/ui/account/devices/viewmodels/DevicesVM.h"

namespace tanvex::app::ui::account {

DevicesVM::DevicesVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                     const std::function<DevicesState()>& initialState)
    : StateVM(std::move(componentContext), initialState)
{
}

QList<DevicesState::Device> DevicesVM::Preview::sampleDevices()
{
    // The flag is true on one row only, the one that stands for this installation.
    return {{QStringLiteral("3f2a9c1e"), QStringLiteral("iPhone"), QStringLiteral("iPhone 15 Pro"), false},
            {QStringLiteral("7b41d0aa"), QStringLiteral("Mac"), QStringLiteral("MacBook Pro 14\""), true},
            {QStringLiteral("c9e0f522"), QStringLiteral("Android"), QStringLiteral("Pixel 8"), false},
            {QStringLiteral("0d6b8e47"), QStringLiteral("Windows"), QStringLiteral("Surface Laptop 5"), false}};
}

// `mode` is captured by value. The two empty lambdas take the places of the back and support
// handlers.
DevicesVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext,
                            DevicesState::Mode mode)
    : DevicesVM(std::move(componentContext),
                [mode] { return DevicesState::initial(sampleDevices(), mode, [] {}, [] {}); })
{
}

} // namespace tanvex::app::ui::account
