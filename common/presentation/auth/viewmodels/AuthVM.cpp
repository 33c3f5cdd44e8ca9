/*
 * Turns screen actions into calls on the form's state holder or into a request, and reports the
 * outcome as events or through virtual handlers. QML entry points check their input and then go
 * through sendAction(), so taps and code follow the same path. A request runs as a coroutine on
 * the view model's scope: validation, the concrete form's authAction(), then one of three
 * handlers. The holder owns the form's state; the toolbar flow and the stateChanged signal are
 * derived from it.
 */
#include "common/presentation/auth/viewmodels/AuthVM.h"

#include "common/core/coroutines/Flow.h"

namespace tanvex::common::auth {

namespace {

std::shared_ptr<AuthStateVM> buildHolder(AuthFlowDependencies& deps, const AuthVM::HolderBuilder& holderBuilder,
                                         AuthVM::Checker checker)
{
    presentation::ToolbarAction back = deps.toolbarActionProvider().back();
    presentation::ToolbarAction support = deps.toolbarActionProvider().support();
    return holderBuilder(std::move(back), std::move(support), std::move(checker));
}

} // namespace

// The order of the members matters: `deps` has been moved from, so the holder is built from
// *m_deps, and the toolbar flow needs the finished holder. The current toolbar is its starting
// value until the mapped flow delivers one.
AuthVM::AuthVM(std::shared_ptr<AuthFlowDependencies> deps, const HolderBuilder& holderBuilder,
               std::shared_ptr<component::ComponentContext> componentContext, Checker authFormsChecker)
    : EventsVM<AuthEvent>(std::move(componentContext)),
      m_deps(std::move(deps)),
      m_holder(buildHolder(*m_deps, holderBuilder, std::move(authFormsChecker))),
      m_toolbarState(coroutines::stateIn(coroutines::map(m_holder->state().asFlow(),
                                                         [](const AuthState& s) { return s.toolbar(); }),
                                         viewModelScope(), m_holder->currentState().toolbar()))
{
    m_stateNotifier =
        viewModelScope().launch(m_holder->state().collect([this](const AuthState&) { Q_EMIT stateChanged(); }));
}

AuthVM::~AuthVM()
{
    // The notifier must not outlive the object it signals through.
    m_stateNotifier.cancel();
}

void AuthVM::sendAction(const AuthAction& action)
{
    // std::visit needs an overload for each alternative, so a new AuthAction does not compile
    // until it is handled here.
    struct Handle {
        AuthVM* vm;
        void operator()(const AuthRequest&) const
        {
            if (vm->requestRunning()) {
                return;
            }
            vm->viewModelScope().launch([vm = vm]() { return vm->performAuthRequest(); });
        }
        void operator()(const Close&) const { vm->pop(); }
        void operator()(const FocusChanged&) const { vm->m_holder->handleFocusChanged(); }
        void operator()(const ChangeAuthMode& a) const { vm->changeAuthMode(a.mode); }
        void operator()(const SelectTab& a) const { vm->m_holder->selectTab(a.method); }
    };
    std::visit(Handle{this}, action);
}

coroutines::Task<void> AuthVM::performAuthRequest()
{
    // Held in the coroutine's frame, so the flag falls on each way out, the early return for an
    // invalid form included.
    const RequestGuard running(m_requestRunning);
    emitEvent(HideKeyboard{});
    if (!m_holder->validate()) {
        co_return;
    }
    AuthResult result = co_await authAction();
    if (!result) {
        // A null result means the error did not come from the back end, and handleFailure() takes
        // it.
        if (const account::ApiError* api = account::apiErrorOf(result.error())) {
            handleApiError(*api);
        } else {
            handleFailure(result.error());
        }
        co_return;
    }
    // The guard is still alive here, so an AuthRequest sent from inside success() is ignored.
    success(std::move(*result));
}

void AuthVM::handleApiError(const account::ApiError& error)
{
    emitEvent(ApiFailure{utils::errorMessage<account::ApiErrorType>(error.toError())});
}

void AuthVM::handleFailure(const Error& error)
{
    emitEvent(ApiFailure{utils::errorMessage<account::ApiErrorType>(error)});
}

void AuthVM::cleanUp()
{
    // Only the watchers stop; the holder and its last state stay readable through this object.
    m_holder->onDestroy();
}

QVariantMap AuthVM::fieldsForQml() const
{
    QVariantMap out;
    for (const auto& [id, value] : m_holder->fields()) {
        // The map holds plain pointers that stay valid as long as the holder's fields. It is
        // sorted by id, so the order of fields() is lost.
        out.insert(id, QVariant::fromValue(static_cast<QObject*>(value.get())));
    }
    return out;
}

void AuthVM::selectTabAt(int index)
{
    const auto tabs = stateValue().tabOptions();
    // With two tabs, 0 and 1 pass, while -1 and 2 are ignored.
    if (index < 0 || index >= tabs.size()) {
        return;
    }
    if (const auto* method = tabs.at(index).type.as<account::AuthMethod>()) {
        sendAction(SelectTab{*method});
    }
}

void AuthVM::selectTabOf(const QVariant& tab)
{
    // Without this test a foreign value would convert to a default-made TabInfo instead of being
    // ignored.
    if (!tab.canConvert<presentation::TabInfo>()) {
        return;
    }
    if (const auto* method = tab.value<presentation::TabInfo>().type.as<account::AuthMethod>()) {
        sendAction(SelectTab{*method});
    }
}

void AuthVM::changeAuthModeAt(int index)
{
    const auto options = stateValue().modeOptions();
    if (index < 0 || index >= options.size()) {
        return;
    }
    // The base changeAuthMode() does nothing, so only forms that override it react.
    sendAction(ChangeAuthMode{options.at(index).mode});
}

void AuthVM::secondaryAction()
{
    if (const auto action = stateValue().secondaryButtonModeAction()) {
        sendAction(*action);
    }
}

} // namespace tanvex::common::auth
