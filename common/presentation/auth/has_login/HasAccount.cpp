#include "common/presentation/auth/has_login/HasAccount.h"

#include "common/core/app/App.h"

namespace tanvex::common::auth {

QString toString(HasAccountAction action)
{
    switch (action) {
    case HasAccountAction::SignUp: return QStringLiteral("SignUp");
    case HasAccountAction::SignIn: return QStringLiteral("SignIn");
    case HasAccountAction::Close: return QStringLiteral("Close");
    }
    return QString();
}

HasAccountVM::HasAccountVM(std::shared_ptr<component::ComponentContext> componentContext)
    : BaseVM(std::move(componentContext))
{
}

HasAccountVMPreview::HasAccountVMPreview() : HasAccountVM(component::contextStub())
{
}

const std::shared_ptr<HasAccountVMPreview>& HasAccountVMPreview::instance()
{
    static const std::shared_ptr<HasAccountVMPreview> preview = presentation::makeViewModel<HasAccountVMPreview>();
    return preview;
}

HasAccountVMImpl::HasAccountVMImpl(std::shared_ptr<component::ComponentContext> componentContext,
                                   std::shared_ptr<AuthFlowDependencies> deps)
    : HasAccountVM(std::move(componentContext)), m_deps(std::move(deps))
{
}

void HasAccountVMImpl::sendAction(HasAccountAction action)
{
    // Every action closes the pop-up, which ends this view model: the call holds its own
    // reference to what it goes through.
    const std::shared_ptr<AuthFlowDependencies> deps = m_deps;
    switch (action) {
    case HasAccountAction::Close: deps->navigator().dismissHasAccountPopUp(); return;
    case HasAccountAction::SignIn:
        app::applicationScope().launch([deps]() -> coroutines::Task<void> {
            deps->navigator().dismissHasAccountPopUp();
            co_await deps->navigator().goToSignIn();
        });
        return;
    case HasAccountAction::SignUp:
        app::applicationScope().launch([deps]() -> coroutines::Task<void> {
            deps->navigator().dismissHasAccountPopUp();
            co_await deps->navigator().confirmPendingSignUp();
        });
        return;
    }
}

} // namespace tanvex::common::auth
