/*
 * Turns a screen configuration into a change of the navigator's stack, and makes the toolbar's
 * back button; push awaits the configuration first and hands the change over only after that.
 */
#include "app/navigation/Push.h"

#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::app::navigation {

using Configs = std::vector<ScreenConfig>;

common::navigation::StackNavigation<ScreenVMArgs>::Transformer pushTransformer(ScreenConfig config)
{
    // The configuration is captured by value, so the transformer can run after this call has
    // returned. With the stack [A, B, C] and a configuration equal to A it gives [B, C, A].
    return [config = std::move(config)](const Configs& stack) {
        Configs out;
        out.reserve(stack.size() + 1);
        for (const auto& entry : stack) {
            if (!common::navigation::sameConfig(entry, config)) {
                out.push_back(entry);
            }
        }
        out.push_back(config);
        return out;
    };
}

common::coroutines::Task<void> push(common::navigation::StackNavigation<ScreenVMArgs>& navigator,
                                    NavigationArgsProvider& provider, common::presentation::AnyValue params)
{
    ScreenConfig config = co_await provider.get(std::move(params));
    if (!config) {
        co_return;
    }
    navigator.navigate(pushTransformer(std::move(config)), {});
}

common::presentation::ToolbarAction backToolbarAction(common::presentation::Callback onClick)
{
    const common::images::ImageData back = common::icons::imageData(common::icons::AppVectorIcons::Back);
    return common::presentation::ToolbarAction(common::presentation::AnyValue(back), std::move(onClick));
}

} // namespace tanvex::app::navigation
