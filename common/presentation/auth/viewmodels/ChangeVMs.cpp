#include "common/presentation/auth/viewmodels/ChangeVMs.h"

namespace tanvex::common::auth {

namespace {

using Group = tracking::UserActionAnalytics::Group;

template <class F>
AuthVM::HolderBuilder holderOf(F form)
{
    return [form](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return form(std::move(back), std::move(trailing), std::move(checker));
    };
}

} // namespace

ChangeVMImpl::ChangeVMImpl(const Kind& kind, std::shared_ptr<AuthFlowDependencies> deps,
                           std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                           std::shared_ptr<account::AccountRepository> authRepository,
                           std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                           std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                           std::shared_ptr<const remote_config::ConfigStore> configs,
                           std::shared_ptr<support::SupportNavigator> support,
                           std::shared_ptr<presentation::SnackBarManager> snackBar)
    : AuthVMImpl(std::move(deps), kind.holderBuilder, std::move(componentContext), std::move(validator),
                 Collaborators{std::move(authRepository), std::move(support), std::move(configs), std::move(snackBar),
                               std::move(loadingIndicationManager)},
                 groupedMetricSender(std::move(tracking), kind.group)),
      m_successRequest{text::textResource(QStringLiteral("success")), text::textResource(kind.descriptionKey)}
{
}

ChangeEmailVMImpl::ChangeEmailVMImpl(std::shared_ptr<AuthFlowDependencies> deps,
                                     std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                                     std::shared_ptr<account::AccountRepository> authRepository,
                                     std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                                     std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                                     std::shared_ptr<const remote_config::ConfigStore> configs,
                                     std::shared_ptr<support::SupportNavigator> support,
                                     std::shared_ptr<presentation::SnackBarManager> snackBar)
    : ChangeVMImpl(Kind{holderOf(&AuthStateVM::changeEmail), Group::ChangeEmail,
                        QStringLiteral("change_email_success_description")},
                   std::move(deps), std::move(componentContext), std::move(validator), std::move(authRepository),
                   std::move(loadingIndicationManager), std::move(tracking), std::move(configs), std::move(support),
                   std::move(snackBar))
{
}

coroutines::Task<AuthResult> ChangeEmailVMImpl::authAction(std::shared_ptr<account::AccountRepository> account,
                                                           AuthState state)
{
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::AccountRepository> repository, AuthState s) -> coroutines::Task<Result<void>> {
            co_return co_await repository->changeEmail(s.login());
        }(std::move(account), std::move(state)));
}

ChangePhoneVMImpl::ChangePhoneVMImpl(std::shared_ptr<AuthFlowDependencies> deps,
                                     std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                                     std::shared_ptr<account::AccountRepository> authRepository,
                                     std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                                     std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                                     std::shared_ptr<const remote_config::ConfigStore> configs,
                                     std::shared_ptr<support::SupportNavigator> support,
                                     std::shared_ptr<presentation::SnackBarManager> snackBar)
    : ChangeVMImpl(Kind{holderOf(&AuthStateVM::changePhone), Group::ChangePhone,
                        QStringLiteral("change_phone_success_description")},
                   std::move(deps), std::move(componentContext), std::move(validator), std::move(authRepository),
                   std::move(loadingIndicationManager), std::move(tracking), std::move(configs), std::move(support),
                   std::move(snackBar))
{
}

coroutines::Task<AuthResult> ChangePhoneVMImpl::authAction(std::shared_ptr<account::AccountRepository> account,
                                                           AuthState state)
{
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::AccountRepository> repository, AuthState s) -> coroutines::Task<Result<void>> {
            co_return co_await repository->changePhone(s.login());
        }(std::move(account), std::move(state)));
}

ChangePasswordVMImpl::ChangePasswordVMImpl(std::shared_ptr<AuthFlowDependencies> deps,
                                           std::shared_ptr<component::ComponentContext> componentContext,
                                           Checker validator,
                                           std::shared_ptr<account::AccountRepository> authRepository,
                                           std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                                           std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                                           std::shared_ptr<const remote_config::ConfigStore> configs,
                                           std::shared_ptr<support::SupportNavigator> support,
                                           std::shared_ptr<presentation::SnackBarManager> snackBar)
    : ChangeVMImpl(Kind{holderOf(&AuthStateVM::changePassword), Group::ChangePassword,
                        QStringLiteral("change_password_success_description")},
                   std::move(deps), std::move(componentContext), std::move(validator), std::move(authRepository),
                   std::move(loadingIndicationManager), std::move(tracking), std::move(configs), std::move(support),
                   std::move(snackBar))
{
}

coroutines::Task<AuthResult> ChangePasswordVMImpl::authAction(std::shared_ptr<account::AccountRepository> account,
                                                              AuthState state)
{
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::AccountRepository> repository, AuthState s) -> coroutines::Task<Result<void>> {
            co_return co_await repository->changePassword(s.oldPassword(), s.password());
        }(std::move(account), std::move(state)));
}

} // namespace tanvex::common::auth
