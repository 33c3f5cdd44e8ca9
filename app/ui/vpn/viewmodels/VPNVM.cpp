/*
 * Sends a pressed banner's stored action through sendAction(), and builds the Preview from a fixed
 * state that needs no repositories or VPN manager. Both Preview constructors end in the VPNVM one,
 * which takes the state as a function, not a value.
 */
#include "app/ui/vpn/viewmodels/VPNVM.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::app::ui::vpn {

VPNVM::VPNVM(const std::function<VPNUIState()>& initialState,
             std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext))
{
}

void VPNVM::bannerClick()
{
    // Copied out of the state, so the banner stays intact here even if sendAction() leads to a
    // state without it.
    if (const auto banner = stateValue().bannerState) {
        sendAction(banner->action);
    }
}

VPNVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : Preview(sampleState(), std::move(componentContext))
{
}

// The lambda holds its own copy of the state, as it can be called after the parameter is gone. A
// null context, the default, is replaced by the stub before the base sees it.
VPNVM::Preview::Preview(VPNUIState state, std::shared_ptr<common::component::ComponentContext> componentContext)
    : VPNVM([state] { return state; },
            componentContext ? std::move(componentContext) : common::component::contextStub())
{
}

VPNUIState VPNVM::Preview::sampleState()
{
    using common::icons::AppVectorIcons;
    using common::presentation::AnyValue;
    using common::presentation::Callback;
    using common::presentation::ToolbarAction;
    const common::presentation::ToolbarState
        toolbar(textData(AppString::app_name),
                ToolbarAction(AnyValue(common::images::ImageData(common::icons::imageData(AppVectorIcons::Menu))),
                              Callback([] {})),
                ToolbarAction(AnyValue(common::images::ImageData(common::icons::imageData(AppVectorIcons::Profile))),
                              Callback([] {})),
                std::nullopt);
    // The leading nullopt is the banner, so bannerClick() on this state sends nothing.
    return VPNUIState(std::nullopt, QStringLiteral("en"), toolbar, servers::ServerOptionItem::optimal(false));
}

common::coroutines::Flow<QString> VPNVM::Preview::region() const
{
    // The list of values is empty: a collector gets no region at all, not an empty string.
    return common::coroutines::flowOf<QString>({});
}

} // namespace tanvex::app::ui::vpn
