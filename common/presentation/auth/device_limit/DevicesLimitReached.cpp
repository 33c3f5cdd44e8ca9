#include "common/presentation/auth/device_limit/DevicesLimitReached.h"

namespace tanvex::common::auth {

QString toString(DevicesLimitReachedAction action)
{
    switch (action) {
    case DevicesLimitReachedAction::OpenWebSignIn: return QStringLiteral("OpenWebSignIn");
    case DevicesLimitReachedAction::ManageDevices: return QStringLiteral("ManageDevices");
    case DevicesLimitReachedAction::Retry: return QStringLiteral("Retry");
    case DevicesLimitReachedAction::Close: return QStringLiteral("Close");
    }
    return QString();
}

DevicesLimitReachedState DevicesLimitReachedState::create()
{
    return DevicesLimitReachedState{text::textResource(QStringLiteral("devices_limit_reached_description"))};
}

QString toString(const DevicesLimitReachedState& state)
{
    return QStringLiteral("DevicesLimitReachedState(description=") + text::toString(state.description) + u')';
}

DevicesLimitReachedVM::DevicesLimitReachedVM(std::shared_ptr<component::ComponentContext> componentContext)
    : StateVM<DevicesLimitReachedState>(std::move(componentContext), &DevicesLimitReachedState::create)
{
}

DevicesLimitReachedVMPreview::DevicesLimitReachedVMPreview() : DevicesLimitReachedVM(component::contextStub())
{
}

const std::shared_ptr<DevicesLimitReachedVMPreview>& DevicesLimitReachedVMPreview::instance()
{
    static const std::shared_ptr<DevicesLimitReachedVMPreview> preview =
        presentation::makeViewModel<DevicesLimitReachedVMPreview>();
    return preview;
}

DevicesLimitReachedVMImpl::DevicesLimitReachedVMImpl(std::shared_ptr<component::ComponentContext> componentContext,
                                                     std::shared_ptr<utils::AppWebLauncher> webSignIn,
                                                     std::shared_ptr<AuthFlowDependencies> deps)
    : DevicesLimitReachedVM(std::move(componentContext)), m_webSignIn(std::move(webSignIn)), m_deps(std::move(deps))
{
}

void DevicesLimitReachedVMImpl::sendAction(DevicesLimitReachedAction action)
{
    // Manage and Close end this view model on the way: the call holds its own reference to what
    // it goes through.
    const std::shared_ptr<AuthFlowDependencies> deps = m_deps;
    switch (action) {
    case DevicesLimitReachedAction::OpenWebSignIn:
        viewModelScope().launch([web = m_webSignIn]() { return web->invoke(); });
        return;
    case DevicesLimitReachedAction::ManageDevices: deps->navigator().openDeviceLimitManage(); return;
    case DevicesLimitReachedAction::Retry:
        // The navigator closes this pop-up (and so this view model) before it signs in again;
        // the coroutine holds its own reference to it.
        viewModelScope().launch([deps]() { return deps->navigator().retrySignIn(); });
        return;
    case DevicesLimitReachedAction::Close: deps->navigator().dismissDevicesLimitReachedPopUp(); return;
    }
}

} // namespace tanvex::common::auth
