#pragma once

#include "common/presentation/auth/viewmodels/RequestFormVMImpl.h"

namespace tanvex::common::auth {

// The three changes of the signed-in account's credentials: forms of one shape, told apart by
// their kind. Success sends the success event, shows the success pop-up with the kind's texts and
// closes the screen (the base's handling).
class ChangeVMImpl : public RequestFormVMImpl {
    Q_OBJECT

public:
    struct Kind {
        HolderBuilder holderBuilder;
        tracking::UserActionAnalytics::Group group;
        QString descriptionKey;
        // The request: a call of the account with the form's state.
        coroutines::Task<Result<void>> (*call)(std::shared_ptr<account::AccountRepository> account, AuthState state);
    };

    ChangeVMImpl(const Kind& kind, std::shared_ptr<AuthFlowDependencies> deps,
                 std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                 std::shared_ptr<account::AccountRepository> authRepository,
                 std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                 std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                 std::shared_ptr<const remote_config::ConfigStore> configs,
                 std::shared_ptr<support::SupportNavigator> support,
                 std::shared_ptr<presentation::SnackBarManager> snackBar);

    // Title "success" and the kind's description.
    [[nodiscard]] std::optional<AuthFlowDependencies::SuccessPopUpData> successRequest() const override
    {
        return m_successRequest;
    }

private:
    AuthFlowDependencies::SuccessPopUpData m_successRequest;
};

namespace change {

// The e-mail: the request is changeEmail with the trimmed e-mail.
[[nodiscard]] const ChangeVMImpl::Kind& email();
// The phone: the request is changePhone with "86" and the trimmed digits.
[[nodiscard]] const ChangeVMImpl::Kind& phone();
// The password: the request is changePassword with the old and the new password as typed.
[[nodiscard]] const ChangeVMImpl::Kind& password();

// The change form of the kind `kind` gives, with the constructor every change form has.
template <const ChangeVMImpl::Kind& (*kind)()>
class Form : public ChangeVMImpl {
public:
    Form(std::shared_ptr<AuthFlowDependencies> deps, std::shared_ptr<component::ComponentContext> componentContext,
         Checker validator, std::shared_ptr<account::AccountRepository> authRepository,
         std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
         std::shared_ptr<const tracking::UserActionAnalytics> tracking,
         std::shared_ptr<const remote_config::ConfigStore> configs, std::shared_ptr<support::SupportNavigator> support,
         std::shared_ptr<presentation::SnackBarManager> snackBar)
        : ChangeVMImpl(kind(), std::move(deps), std::move(componentContext), std::move(validator),
                       std::move(authRepository), std::move(loadingIndicationManager), std::move(tracking),
                       std::move(configs), std::move(support), std::move(snackBar))
    {
    }
};

} // namespace change

class ChangeEmailVMImpl : public change::Form<&change::email> {
    Q_OBJECT

public:
    using Form::Form;
};

class ChangePhoneVMImpl : public change::Form<&change::phone> {
    Q_OBJECT

public:
    using Form::Form;
};

class ChangePasswordVMImpl : public change::Form<&change::password> {
    Q_OBJECT

public:
    using Form::Form;
};

} // namespace tanvex::common::auth
