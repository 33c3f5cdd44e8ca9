/*
 * Feeds the devices screen and turns a chosen device into a sign-out or a pop-up, according to the
 * mode fixed at construction. The first state comes from the arguments; in Profile mode a
 * collector then replaces the rows as the stored account changes, so signing a device out needs no
 * edit of the state here. In SignInLimit mode nothing follows the account, and the token of the
 * arguments is handed to the pop-up.
 */
#include "app/ui/account/devices/viewmodels/DevicesVMImpl.h"

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/ui/account/ScreenPop.h"
#include "common/core/coroutines/Flow.h"
#include "common/features/account/ApiError.h"

#include <algorithm>

namespace tanvex::app::ui::account {

using common::account::AccountModel;
using common::account::AccountModelPtr;
using common::coroutines::Task;
using DeviceModels = QList<AccountModel::DeviceModel>;

namespace {

// Called for the base class, before the members of DevicesVMImpl exist, so everything it needs
// comes in as arguments. The handlers it stores in the state capture no view model.
DevicesState initialState(const navigation::DevicesArgs& args,
                          const std::shared_ptr<navigation::TanvexNavigator>& navigator,
                          const std::shared_ptr<common::support::SupportNavigator>& support,
                          const common::coroutines::CoroutineScope& scope)
{
    return DevicesState::initial(
        args.devices, args.mode,
        [weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
            // The state does not keep the navigator alive; once that is gone, going back does
            // nothing.
            if (auto nav = weak.lock()) {
                popScreen(*nav);
            }
        },
        // Support opens whether or not the screen is still there.
        [support, scope] {
            scope.launch([support]() -> Task<void> { co_await support->navigateToSupport(std::nullopt); });
        });
}

} // namespace

// The lambda borrows the constructor's parameters, so it is valid only during construction.
// `navigator` is still whole when the base is built, because it is moved into its member
// afterwards.
DevicesVMImpl::DevicesVMImpl(std::shared_ptr<const navigation::DevicesArgs> args,
                             std::shared_ptr<navigation::TanvexNavigator> navigator,
                             std::shared_ptr<common::component::ComponentContext> componentContext,
                             std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                             std::shared_ptr<common::account::AccountRepository> accountRepository,
                             std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider,
                             std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                             std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                             const common::coroutines::CoroutineScope& scope)
    : DevicesVM(std::move(componentContext), [&] { return initialState(*args, navigator, supportNavigator, scope); }),
      m_loadingIndicationManager(std::move(loadingIndicationManager)),
      m_accountRepository(std::move(accountRepository)),
      m_appInfoProvider(std::move(appInfoProvider)),
      m_navigator(std::move(navigator)),
      m_snackBarManager(std::move(snackBarManager)),
      m_mode(args->mode),
      m_token(args->token)
{
    // Last step, because the collector uses `this` and the members.
    if (m_mode == DevicesState::Mode::Profile) {
        followAccount();
    }
}

void DevicesVMImpl::followAccount()
{
    // The stored account's device lists, equal lists once. The first list is applied too: it
    // equals the arguments' rows unless the account changed since they were made.
    auto accounts = common::coroutines::filter(m_accountRepository->account()->flow(),
                                               [](const AccountModelPtr& account) { return account != nullptr; });
    // Each list is compared with the one before it only: A, A, B, A gives A, B, A. An account
    // change that leaves the devices alone does not rebuild the rows.
    auto lists = common::coroutines::distinctUntilChanged(
        common::coroutines::map(std::move(accounts), [](const AccountModelPtr& account) { return account->devices; }));
    auto updates = common::presentation::onEachVM(std::move(lists), [this](const DeviceModels& devices) -> Task<void> {
        // Awaited before stateValue() is read, so newDevices() works on the state as it is after
        // the wait, not on an older copy.
        const QString deviceId = co_await m_appInfoProvider->deviceId();
        setStateValue(stateValue().newDevices(toDevices(devices, deviceId)));
    });
    // The rows are set in the step above, so the collector has an empty body; collecting is what
    // drives that step.
    viewModelScope().launch([updates]() -> Task<void> { co_await updates.collect([](const DeviceModels&) {}); });
}

void DevicesVMImpl::sendAction(DevicesAction action)
{
    // std::get throws for any other alternative, so a new kind of action has to be told apart
    // before this line.
    const QString id = std::get<DevicesAction::Delete>(action.kind).id;
    if (m_mode == DevicesState::Mode::SignInLimit) {
        showSignOutPopUp(id);
    } else {
        signOut(id);
    }
}

void DevicesVMImpl::showSignOutPopUp(const QString& id)
{
    // The pop-up's arguments need the token, which is dereferenced below.
    if (!m_token) {
        return;
    }
    const auto& rows = stateValue().devices;
    const auto row =
        std::find_if(rows.cbegin(), rows.cend(), [&](const DevicesState::Device& d) { return d.id == id; });
    // The rows may have no such id; then there is no name or model to show, and the request is
    // dropped.
    if (row == rows.cend()) {
        return;
    }
    m_navigator->showPopUp(
        std::make_shared<const navigation::DeviceSignOutArgs>(row->displayName, row->model, row->id, *m_token));
}

void DevicesVMImpl::signOut(const QString& id)
{
    // `id` is captured by value because the reference ends with the call, while the coroutine goes
    // on.
    viewModelScope().launch([this, id]() -> Task<void> {
        const common::Result<void> result =
            co_await m_loadingIndicationManager->withLoading(std::nullopt, m_accountRepository->logoutDevice(id));
        // On success the stored account changes and the row leaves with it.
        if (!result) {
            // Null when the error carries no API error; the text is then that of UnknownError.
            const auto* apiError = common::account::apiErrorOf(result.error());
            m_snackBarManager->showMessage(common::presentation::SnackBarInfo::error(common::account::errorText(
                apiError ? apiError->errorType : common::account::ApiErrorType::UnknownError)));
        }
    });
}

} // namespace tanvex::app::ui::account
