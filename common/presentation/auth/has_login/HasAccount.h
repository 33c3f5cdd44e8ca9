#pragma once

#include "common/presentation/auth/viewmodels/AuthFlowDependencies.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::common::auth {

// What the account-exists pop-up offers.
enum class HasAccountAction { SignUp, SignIn, Close };

// "SignUp", "SignIn", "Close".
[[nodiscard]] QString toString(HasAccountAction action);

class HasAccountVMPreview;

// The account-exists pop-up: sign in instead, sign up anyway, or close. It holds no state.
class HasAccountVM : public presentation::BaseVM, public presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")

public:
    explicit HasAccountVM(std::shared_ptr<component::ComponentContext> componentContext);

    virtual void sendAction(HasAccountAction action) = 0;

    Q_INVOKABLE void signUp() { sendAction(HasAccountAction::SignUp); }
    Q_INVOKABLE void signIn() { sendAction(HasAccountAction::SignIn); }
    Q_INVOKABLE void close() { sendAction(HasAccountAction::Close); }

    using Preview = HasAccountVMPreview;
};

// The design-time variant: does nothing.
class HasAccountVMPreview final : public HasAccountVM {
    Q_OBJECT

public:
    HasAccountVMPreview();
    void sendAction(HasAccountAction) override {}
    [[nodiscard]] static const std::shared_ptr<HasAccountVMPreview>& instance();
};

class HasAccountVMImpl final : public HasAccountVM {
    Q_OBJECT

public:
    HasAccountVMImpl(std::shared_ptr<component::ComponentContext> componentContext,
                     std::shared_ptr<AuthFlowDependencies> deps);

    // Close closes the pop-up at once. SignIn and SignUp close it first and then open the
    // sign-in form or send the waiting registration, on the application's scope, since closing
    // the pop-up ends this view model.
    void sendAction(HasAccountAction action) override;

private:
    std::shared_ptr<AuthFlowDependencies> m_deps;
};

} // namespace tanvex::common::auth
