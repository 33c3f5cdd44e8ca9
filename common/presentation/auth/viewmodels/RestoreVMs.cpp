#include "common/presentation/auth/viewmodels/RestoreVMs.h"

namespace tanvex::common::auth {

namespace {

using Group = tracking::UserActionAnalytics::Group;

AuthVMImpl::Collaborators collaboratorsOf(std::shared_ptr<account::AccountRepository> account,
                                          std::shared_ptr<support::SupportNavigator> support,
                                          std::shared_ptr<const remote_config::ConfigStore> configs,
                                          std::shared_ptr<presentation::SnackBarManager> snackBar,
                                          std::shared_ptr<utils::LoadingIndicationManager> loading)
{
    return {std::move(account), std::move(support), std::move(configs), std::move(snackBar), std::move(loading)};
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
    : AuthVMImpl(
          std::move(deps),
          [method](Action back, Action trailing, Checker checker) {
              return AuthStateVM::restore(method, std::move(back), std::move(trailing), std::move(checker));
          },
          std::move(componentContext), std::move(validator),
          collaboratorsOf(std::move(authRepository), std::move(support), std::move(configs), std::move(snackBar),
                          std::move(loadingIndicationManager)),
          groupedMetricSender(std::move(tracking), Group::Restore)),
      m_manager(std::move(manager))
{
}

coroutines::Task<AuthResult> RestoreVMImpl::authAction(std::shared_ptr<account::AccountRepository>, AuthState state)
{
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::RestoreFlowManager> manager, AuthState s) -> coroutines::Task<Result<void>> {
            manager->init(s.login(), s.method());
            co_return co_await manager->startFlow();
        }(m_manager, std::move(state)));
}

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
    : AuthVMImpl(
          std::move(deps),
          // The login and the method of the restoration, read when the screen is made.
          [login = manager->currentLogin(), method = manager->currentMethod()](Action back, Action trailing,
                                                                               Checker checker) {
              return AuthStateVM::restoreCode(login, method, std::move(back), std::move(trailing), std::move(checker));
          },
          std::move(componentContext), std::move(validator),
          collaboratorsOf(std::move(authRepository), std::move(support), std::move(configs), std::move(snackBar),
                          std::move(loadingIndicationManager)),
          groupedMetricSender(std::move(tracking), Group::Restore)),
      m_manager(std::move(manager))
{
}

coroutines::Task<AuthResult> RestoreCodeVMImpl::authAction(std::shared_ptr<account::AccountRepository>, AuthState state)
{
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::RestoreFlowManager> manager, AuthState s) -> coroutines::Task<Result<void>> {
            co_return co_await manager->validateCode(s.confirmCode());
        }(m_manager, std::move(state)));
}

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
    : AuthVMImpl(
          std::move(deps),
          [method = manager->currentMethod()](Action back, Action trailing, Checker checker) {
              return AuthStateVM::restoreNewPassword(method, std::move(back), std::move(trailing), std::move(checker));
          },
          std::move(componentContext), std::move(validator),
          collaboratorsOf(std::move(authRepository), std::move(support), std::move(configs), std::move(snackBar),
                          std::move(loadingIndicationManager)),
          groupedMetricSender(std::move(tracking), Group::Restore)),
      m_manager(std::move(manager))
{
}

coroutines::Task<AuthResult> RestoreNewPasswordVMImpl::authAction(std::shared_ptr<account::AccountRepository>,
                                                                  AuthState state)
{
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::RestoreFlowManager> manager, AuthState s) -> coroutines::Task<Result<void>> {
            co_return co_await manager->setNewPassword(s.password());
        }(m_manager, std::move(state)));
}

void RestoreNewPasswordVMImpl::success(AuthValue)
{
    viewModelScope().launch([deps = deps(), method = m_manager->currentMethod()]() -> coroutines::Task<void> {
        deps->navigator().showSuccessfulRestorationPopUp(method);
        deps->navigator().popToMain();
        co_return;
    });
}

} // namespace tanvex::common::auth
