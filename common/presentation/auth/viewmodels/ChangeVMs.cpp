/*
 * Runs the change of an e-mail, phone or password through one view model class that a Kind
 * configures. A Kind joins the form's factory, the analytics group, the key of the success text
 * and the account call; the ChangeVMImpl constructor hands the first two and the call to
 * RequestFormVMImpl and turns the key into the pop-up's text.
 */
#include "common/presentation/auth/viewmodels/ChangeVMs.h"

namespace tanvex::common::auth {

namespace {

using account::AccountRepository;
using Group = tracking::UserActionAnalytics::Group;

// Adapts a form factory to the holder builder's signature; the factory must accept exactly these
// three arguments.
template <class F>
AuthVM::HolderBuilder holderOf(F form)
{
    return [form](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return form(std::move(back), std::move(trailing), std::move(checker));
    };
}

coroutines::Task<Result<void>> changeEmail(std::shared_ptr<AccountRepository> account, AuthState state)
{
    co_return co_await account->changeEmail(state.login());
}

coroutines::Task<Result<void>> changePhone(std::shared_ptr<AccountRepository> account, AuthState state)
{
    co_return co_await account->changePhone(state.login());
}

// The one request here that doesn't read the login: with "a1" as the old and "b2" as the new
// password it calls changePassword("a1", "b2").
coroutines::Task<Result<void>> changePassword(std::shared_ptr<AccountRepository> account, AuthState state)
{
    co_return co_await account->changePassword(state.oldPassword(), state.password());
}

} // namespace

// authRepository is copied into both the collaborators and the request, not moved: the order in
// which constructor arguments are evaluated is unspecified, so a move in one could leave the other
// a null pointer.
ChangeVMImpl::ChangeVMImpl(const Kind& kind, std::shared_ptr<AuthFlowDependencies> deps,
                           std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                           std::shared_ptr<account::AccountRepository> authRepository,
                           std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                           std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                           std::shared_ptr<const remote_config::ConfigStore> configs,
                           std::shared_ptr<support::SupportNavigator> support,
                           std::shared_ptr<presentation::SnackBarManager> snackBar)
    : RequestFormVMImpl(std::move(deps), kind.holderBuilder, std::move(componentContext), std::move(validator),
                        Collaborators{authRepository, std::move(support), std::move(configs), std::move(snackBar),
                                      std::move(loadingIndicationManager)},
                        groupedMetricSender(std::move(tracking), kind.group), requestOn(authRepository, kind.call)),
      m_successRequest{text::textResource(QStringLiteral("success")), text::textResource(kind.descriptionKey)}
{
}

namespace change {

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid for its users. Two functions named changeEmail meet here: the AuthStateVM
// one makes the form, the one above makes the request.
const ChangeVMImpl::Kind& email()
{
    static const ChangeVMImpl::Kind kind{holderOf(&AuthStateVM::changeEmail), Group::ChangeEmail,
                                         QStringLiteral("change_email_success_description"), &changeEmail};
    return kind;
}

const ChangeVMImpl::Kind& phone()
{
    static const ChangeVMImpl::Kind kind{holderOf(&AuthStateVM::changePhone), Group::ChangePhone,
                                         QStringLiteral("change_phone_success_description"), &changePhone};
    return kind;
}

const ChangeVMImpl::Kind& password()
{
    static const ChangeVMImpl::Kind kind{holderOf(&AuthStateVM::changePassword), Group::ChangePassword,
                                         QStringLiteral("change_password_success_description"), &changePassword};
    return kind;
}

} // namespace change

} // namespace tanvex::common::auth
