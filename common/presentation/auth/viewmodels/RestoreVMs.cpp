/*
 * Leads a password restoration through login, code and new password, one view model per step. Each
 * constructor combines a form factory, the shared analytics group and a request on the
 * RestoreFlowManager, and each success method moves on to the next screen. The manager is the only
 * link between the steps, so they must run in order and on the same instance: step 1's request
 * sets the login and method that the later constructors read.
 */
#include "common/presentation/auth/viewmodels/RestoreVMs.h"

namespace tanvex::common::auth {

namespace {

using account::RestoreFlowManager;

// The braces fill Collaborators by position, so the order here must follow the order of its
// fields; the parameters are named so that the constructors below can't mix them up unnoticed.
AuthVMImpl::Collaborators collaboratorsOf(std::shared_ptr<account::AccountRepository> account,
                                          std::shared_ptr<support::SupportNavigator> support,
                                          std::shared_ptr<const remote_config::ConfigStore> configs,
                                          std::shared_ptr<presentation::SnackBarManager> snackBar,
                                          std::shared_ptr<utils::LoadingIndicationManager> loading)
{
    return {std::move(account), std::move(support), std::move(configs), std::move(snackBar), std::move(loading)};
}

// The three constructors all get their metric sender here, which keeps the steps in one analytics
// group.
AuthVMImpl::MetricSender restoreMetrics(std::shared_ptr<const tracking::UserActionAnalytics> tracking)
{
    return groupedMetricSender(std::move(tracking), tracking::UserActionAnalytics::Group::Restore);
}

// init must come before startFlow, which takes no arguments and so depends on the login and method
// set just before. Submitting step 1 again runs init again, with whatever the form holds then.
coroutines::Task<Result<void>> startRestoration(std::shared_ptr<RestoreFlowManager> manager, AuthState state)
{
    manager->init(state.login(), state.method());
    co_return co_await manager->startFlow();
}

// Sends the code alone; the login it belongs to isn't passed, as the manager keeps it from step 1.
coroutines::Task<Result<void>> validateCode(std::shared_ptr<RestoreFlowManager> manager, AuthState state)
{
    co_return co_await manager->validateCode(state.confirmCode());
}

// Only the password goes to the manager; the confirmation typed beside it isn't part of the call.
coroutines::Task<Result<void>> setNewPassword(std::shared_ptr<RestoreFlowManager> manager, AuthState state)
{
    co_return co_await manager->setNewPassword(state.password());
}

} // namespace

// --- step 1 ---

RestoreVMImpl::RestoreVMImpl(account::AuthMethod method, std::shared_ptr<AuthFlowDependencies> deps,
                             std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                             std::shared_ptr<account::AccountRepository> authRepository,
                             std::shared_ptr<account::RestoreFlowManager> manager,
                             std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                             std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                             std::shared_ptr<const remote_config::ConfigStore> configs,
                             std::shared_ptr<support::SupportNavigator> support,
                             std::shared_ptr<presentation::SnackBarManager> snackBar)
    : RequestFormVMImpl(
          std::move(deps),
          [method](Action back, Action trailing, Checker checker) {
              // Here the method comes from the constructor's argument, not from the manager, whose
              // values are set only once this form's request runs. The manager is needed for
              // nothing but the request, so it can be moved into it.
              return AuthStateVM::restore(method, std::move(back), std::move(trailing), std::move(checker));
          },
          std::move(componentContext), std::move(validator),
          collaboratorsOf(std::move(authRepository), std::move(support), std::move(configs), std::move(snackBar),
                          std::move(loadingIndicationManager)),
          restoreMetrics(std::move(tracking)), requestOn(std::move(manager), &startRestoration))
{
}

// The result's value is ignored and the next screen gets no arguments: it finds the login and
// method in the manager.
void RestoreVMImpl::success(AuthValue)
{
    deps()->navigator().goToRestoreCode();
}

// --- step 2 ---

RestoreCodeVMImpl::RestoreCodeVMImpl(std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                                     std::shared_ptr<AuthFlowDependencies> deps,
                                     std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                                     std::shared_ptr<account::AccountRepository> authRepository,
                                     std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                                     std::shared_ptr<account::RestoreFlowManager> manager,
                                     std::shared_ptr<const remote_config::ConfigStore> configs,
                                     std::shared_ptr<support::SupportNavigator> support,
                                     std::shared_ptr<presentation::SnackBarManager> snackBar)
    : RequestFormVMImpl(
          std::move(deps),
          // The login and the method of the restoration, read when the screen is made.
          [login = manager->currentLogin(), method = manager->currentMethod()](Action back, Action trailing,
                                                                               Checker checker) {
              // Both captures are copies, so a later init on the manager doesn't alter this form.
              // The manager is passed to requestOn without a move, because the arguments are
              // evaluated in no fixed order and a move could empty the pointer before currentLogin
              // and currentMethod are called on it.
              return AuthStateVM::restoreCode(login, method, std::move(back), std::move(trailing), std::move(checker));
          },
          std::move(componentContext), std::move(validator),
          collaboratorsOf(std::move(authRepository), std::move(support), std::move(configs), std::move(snackBar),
                          std::move(loadingIndicationManager)),
          restoreMetrics(std::move(tracking)), requestOn(manager, &validateCode))
{
}

// Moves to the last step without handing on the code; the manager is what connects the two
// requests.
void RestoreCodeVMImpl::success(AuthValue)
{
    deps()->navigator().goToRestoreNewPassword();
}

// --- step 3 ---

RestoreNewPasswordVMImpl::RestoreNewPasswordVMImpl(
    std::shared_ptr<AuthFlowDependencies> deps, std::shared_ptr<component::ComponentContext> componentContext,
    Checker validator, std::shared_ptr<account::AccountRepository> authRepository,
    std::shared_ptr<account::RestoreFlowManager> manager,
    std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
    std::shared_ptr<const tracking::UserActionAnalytics> tracking,
    std::shared_ptr<const remote_config::ConfigStore> configs, std::shared_ptr<support::SupportNavigator> support,
    std::shared_ptr<presentation::SnackBarManager> snackBar)
    : RequestFormVMImpl(
          std::move(deps),
          [method = manager->currentMethod()](Action back, Action trailing, Checker checker) {
              // The manager is read for the method, copied into the request and then moved into
              // m_manager. That last move is harmless to the others, since members are initialised
              // after the base class constructor has finished.
              return AuthStateVM::restoreNewPassword(method, std::move(back), std::move(trailing), std::move(checker));
          },
          std::move(componentContext), std::move(validator),
          collaboratorsOf(std::move(authRepository), std::move(support), std::move(configs), std::move(snackBar),
                          std::move(loadingIndicationManager)),
          restoreMetrics(std::move(tracking)), requestOn(manager, &setNewPassword)),
      m_manager(std::move(manager))
{
}

// The method is read from the manager now, before the launch, and captured together with the
// dependencies, so the coroutine's body needs nothing from this object while it leaves the screen.
void RestoreNewPasswordVMImpl::success(AuthValue)
{
    viewModelScope().launch([deps = deps(), method = m_manager->currentMethod()]() -> coroutines::Task<void> {
        // The pop-up is requested first and the stack is popped to the main screen second. Both
        // calls are plain functions, so nothing suspends between them; the closing co_return is
        // what makes the lambda a coroutine.
        deps->navigator().showSuccessfulRestorationPopUp(method);
        deps->navigator().popToMain();
        co_return;
    });
}

} // namespace tanvex::common::auth
