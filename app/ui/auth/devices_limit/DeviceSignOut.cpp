#include "app/ui/auth/devices_limit/DeviceSignOut.h"

#include "common/core/text/RecordForms.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"

namespace tanvex::app::ui::auth {

QString toString(const DeviceSignOutState& state)
{
    return QStringLiteral("DeviceSignOutState(deviceType=") + state.deviceType + QStringLiteral(", deviceName=") +
           state.deviceName + u')';
}

size_t qHash(const DeviceSignOutState& state, size_t seed)
{
    return ::qHash(static_cast<quint32>(common::text::combineHash(common::text::textHash(state.deviceType),
                                                                  common::text::textHash(state.deviceName))),
                   seed);
}

DeviceSignOutVM::DeviceSignOutVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                                 const std::function<DeviceSignOutState()>& initialState)
    : StateVM<DeviceSignOutState>(std::move(componentContext), initialState)
{
}

DeviceSignOutVMPreview::DeviceSignOutVMPreview()
    : DeviceSignOutVM(common::component::contextStub(),
                      [] { return DeviceSignOutState{QStringLiteral("MacOS"), QStringLiteral("MacBookPro18,3")}; })
{
}

const std::shared_ptr<DeviceSignOutVMPreview>& DeviceSignOutVMPreview::instance()
{
    static const std::shared_ptr<DeviceSignOutVMPreview> preview =
        common::presentation::makeViewModel<DeviceSignOutVMPreview>();
    return preview;
}

DeviceSignOutVMImpl::DeviceSignOutVMImpl(const navigation::DeviceSignOutArgs& args,
                                         std::shared_ptr<navigation::TanvexNavigator> navigator,
                                         std::shared_ptr<common::component::ComponentContext> componentContext,
                                         std::shared_ptr<common::utils::LoadingIndicationManager> loading,
                                         std::shared_ptr<common::account::AccountRepository> account)
    : DeviceSignOutVM(std::move(componentContext),
                      [type = args.deviceType, name = args.deviceName] { return DeviceSignOutState{type, name}; }),
      m_loading(std::move(loading)),
      m_account(std::move(account)),
      m_navigator(std::move(navigator)),
      m_deviceId(args.deviceId),
      m_token(args.token)
{
}

void DeviceSignOutVMImpl::sendAction(DeviceSignOutAction action)
{
    if (action == DeviceSignOutAction::Cancel) {
        // Closing ends this view model: nothing of it is used after.
        const std::shared_ptr<navigation::TanvexNavigator> navigator = m_navigator;
        navigator->dismissPopUp();
        return;
    }
    // Closing the pop-up ends this view model: everything the steps after it need is in the
    // coroutine's own frame.
    viewModelScope().launch([loading = m_loading, account = m_account, navigator = m_navigator, id = m_deviceId,
                             token = m_token]() -> common::coroutines::Task<void> {
        const common::Result<void> result =
            co_await loading->withLoading(std::nullopt, account->logoutDeviceWithToken(id, token));
        navigator->dismissPopUp();
        if (!result) {
            co_return;
        }
        std::shared_ptr<common::auth::SignInVMImpl> signIn;
        for (const auto& item : navigator->stack().current().items) {
            if (auto vm = std::dynamic_pointer_cast<common::auth::SignInVMImpl>(item.instance)) {
                signIn = std::move(vm);
            }
        }
        if (signIn) {
            signIn->sendAction(common::auth::AuthRequest{});
        }
    });
}

} // namespace tanvex::app::ui::auth
