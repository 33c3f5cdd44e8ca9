/*
 * Turns the numbers QML passes for a tapped row into typed actions, so implementations of
 * sendAction deal only with real editions. Both taps go the same way: look the number up, then
 * send Copy or Share, or drop the tap if it fits no edition.
 */
#include "app/ui/other_platforms/OtherPlatformsVM.h"

namespace tanvex::app::ui::other_platforms {

namespace {

std::optional<AppPlatform> platformOf(int value)
{
    // Searches the known editions instead of casting: 5 gives TV, while -1 or 6 gives nullopt and
    // no action is sent.
    for (const AppPlatform platform : allPlatforms()) {
        if (int(platform) == value) {
            return platform;
        }
    }
    return std::nullopt;
}

} // namespace

OtherPlatformsVM::OtherPlatformsVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                                   OtherPlatformsState initial)
    : StateAndEventsVM([initial] { return initial; }, std::move(componentContext))
{
}

void OtherPlatformsVM::copy(int platform)
{
    if (const std::optional<AppPlatform> p = platformOf(platform)) {
        sendAction(OtherPlatformsAction::Copy{*p});
    }
}

void OtherPlatformsVM::share(int platform)
{
    if (const std::optional<AppPlatform> p = platformOf(platform)) {
        sendAction(OtherPlatformsAction::Share{*p});
    }
}

OtherPlatformsVMPreview::OtherPlatformsVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : OtherPlatformsVM(std::move(componentContext), OtherPlatformsState::initial(common::presentation::Callback([] {})))
{
}

} // namespace tanvex::app::ui::other_platforms
