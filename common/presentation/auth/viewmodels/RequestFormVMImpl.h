#pragma once

#include "common/presentation/auth/viewmodels/AuthVMImpl.h"

#include <functional>
#include <memory>

namespace tanvex::common::auth {

// A form whose request is one back-end call with the form's state, its failures caught as the
// form's result: the changes of the account's credentials (a call of the account) and the steps
// of a password restoration (a call of the restoration's flow manager). A concrete form gives
// its holder, its analytics and its call, and keeps the constructor it is made with.
class RequestFormVMImpl : public AuthVMImpl {
    Q_OBJECT

public:
    // The form's back-end call with the form's state at the moment of the request.
    using Request = std::function<coroutines::Task<Result<void>>(AuthState state)>;

    RequestFormVMImpl(std::shared_ptr<AuthFlowDependencies> deps, const HolderBuilder& holderBuilder,
                      std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                      Collaborators collaborators, MetricSender metricSender, Request request);

    coroutines::Task<AuthResult> authAction(std::shared_ptr<account::AccountRepository> account,
                                            AuthState state) override;
    using AuthVMImpl::authAction;

private:
    Request m_request;
};

// The request that makes `call` on `target` with the form's state. The call takes both by value:
// a request under way keeps them, whatever becomes of the form.
template <class Target>
[[nodiscard]] RequestFormVMImpl::Request requestOn(
    std::shared_ptr<Target> target,
    coroutines::Task<Result<void>> (*call)(std::shared_ptr<Target> target, AuthState state))
{
    return [target = std::move(target), call](AuthState state) { return call(target, std::move(state)); };
}

} // namespace tanvex::common::auth
