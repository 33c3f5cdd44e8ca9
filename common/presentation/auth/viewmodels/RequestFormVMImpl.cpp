/*
 * Holds the request given at construction and runs it when the form asks for its auth action.
 */
#include "common/presentation/auth/viewmodels/RequestFormVMImpl.h"

namespace tanvex::common::auth {

RequestFormVMImpl::RequestFormVMImpl(std::shared_ptr<AuthFlowDependencies> deps, const HolderBuilder& holderBuilder,
                                     std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                                     Collaborators collaborators, MetricSender metricSender, Request request)
    : AuthVMImpl(std::move(deps), holderBuilder, std::move(componentContext), std::move(validator),
                 std::move(collaborators), std::move(metricSender)),
      m_request(std::move(request))
{
}

// The account parameter is unused because the request already carries its target. This is no
// coroutine itself: it calls the request at once and returns the task that catches its failures.
coroutines::Task<AuthResult> RequestFormVMImpl::authAction(std::shared_ptr<account::AccountRepository>, AuthState state)
{
    return catchingAuthResult(m_request(std::move(state)));
}

} // namespace tanvex::common::auth
