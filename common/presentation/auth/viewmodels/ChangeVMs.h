#pragma once

#include "common/presentation/auth/viewmodels/AuthVMImpl.h"

namespace tanvex::common::auth {

// The three changes of the signed-in account's credentials. Success sends the success event,
// shows the success pop-up with the class's texts and closes the screen (the base's handling).
class ChangeVMImpl : public AuthVMImpl {
    Q_OBJECT

public:
    struct Kind {
        HolderBuilder holderBuilder;
        tracking::UserActionAnalytics::Group group;
        QString descriptionKey;
    };

    ChangeVMImpl(const Kind& kind, std::shared_ptr<AuthFlowDependencies> deps,
                 std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                 std::shared_ptr<account::AccountRepository> authRepository,
                 std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                 std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                 std::shared_ptr<const remote_config::ConfigStore> configs,
                 std::shared_ptr<support::SupportNavigator> support,
                 std::shared_ptr<presentation::SnackBarManager> snackBar);

    // Title "success" and the class's description.
    [[nodiscard]] std::optional<AuthFlowDependencies::SuccessPopUpData> successRequest() const override
    {
        return m_successRequest;
    }

private:
    AuthFlowDependencies::SuccessPopUpData m_successRequest;
};

// The e-mail: the request is changeEmail with the trimmed e-mail.
class ChangeEmailVMImpl : public ChangeVMImpl {
    Q_OBJECT

public:
    ChangeEmailVMImpl(std::shared_ptr<AuthFlowDependencies> deps,
                      std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                      std::shared_ptr<account::AccountRepository> authRepository,
                      std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                      std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                      std::shared_ptr<const remote_config::ConfigStore> configs,
                      std::shared_ptr<support::SupportNavigator> support,
                      std::shared_ptr<presentation::SnackBarManager> snackBar);

    coroutines::Task<AuthResult> authAction(std::shared_ptr<account::AccountRepository> account,
                                            AuthState state) override;
    using AuthVMImpl::authAction;
};

// The phone: the request is changePhone with "86" and the trimmed digits.
class ChangePhoneVMImpl : public ChangeVMImpl {
    Q_OBJECT

public:
    ChangePhoneVMImpl(std::shared_ptr<AuthFlowDependencies> deps,
                      std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                      std::shared_ptr<account::AccountRepository> authRepository,
                      std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                      std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                      std::shared_ptr<const remote_config::ConfigStore> configs,
                      std::shared_ptr<support::SupportNavigator> support,
                      std::shared_ptr<presentation::SnackBarManager> snackBar);

    coroutines::Task<AuthResult> authAction(std::shared_ptr<account::AccountRepository> account,
                                            AuthState state) override;
    using AuthVMImpl::authAction;
};

// The password: the request is changePassword with the old and the new password as typed.
class ChangePasswordVMImpl : public ChangeVMImpl {
    Q_OBJECT

public:
    ChangePasswordVMImpl(std::shared_ptr<AuthFlowDependencies> deps,
                         std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                         std::shared_ptr<account::AccountRepository> authRepository,
                         std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                         std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                         std::shared_ptr<const remote_config::ConfigStore> configs,
                         std::shared_ptr<support::SupportNavigator> support,
                         std::shared_ptr<presentation::SnackBarManager> snackBar);

    coroutines::Task<AuthResult> authAction(std::shared_ptr<account::AccountRepository> account,
                                            AuthState state) override;
    using AuthVMImpl::authAction;
};

} // namespace tanvex::common::auth
