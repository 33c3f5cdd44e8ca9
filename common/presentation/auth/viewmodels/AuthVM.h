#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/result/Error.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/features/account/ApiError.h"
#include "common/presentation/auth/model/AuthAction.h"
#include "common/presentation/auth/model/AuthState.h"
#include "common/presentation/auth/viewmodels/AuthFlowDependencies.h"
#include "common/presentation/auth/viewmodels/AuthStateVM.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <any>
#include <functional>
#include <memory>

namespace tanvex::common::auth {

// The success value of a form's request: of any kind, often none.
class AuthValue {
public:
    AuthValue() = default;
    template <class T>
    [[nodiscard]] static AuthValue of(T value)
    {
        AuthValue v;
        v.m_value = std::make_shared<const std::any>(std::move(value));
        return v;
    }
    [[nodiscard]] bool hasValue() const { return m_value && m_value->has_value(); }
    template <class T>
    [[nodiscard]] const T* as() const
    {
        return m_value ? std::any_cast<T>(m_value.get()) : nullptr;
    }

private:
    std::shared_ptr<const std::any> m_value;
};
// What a form's request gives: its success value, or a failure.
using AuthResult = Result<AuthValue>;

// The view model of every auth form. It turns the screen's actions into behaviour and runs the
// request pipeline: hide the keyboard, validate, send the form's request, hand the outcome to
// the failure or success handling of the concrete form. One request per form runs at a time: a
// request asked for while one runs is ignored.
//
// In QML: `vm.state` (an AuthState), `vm.fields` (field id to EditableTextValue), and the
// actions `authRequest()`, `selectTabAt(index)`, `changeAuthModeAt(index)`, `secondaryAction()`.
class AuthVM : public presentation::EventsVM<AuthEvent>, public presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::common::auth::AuthState state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap fields READ fieldsForQml CONSTANT)

public:
    using Action = std::optional<presentation::ToolbarAction>;
    using Checker = std::shared_ptr<const utils::AuthFormsChecker>;
    // Builds the form's state holder from the back button, the trailing (support) button and the
    // form checker.
    using HolderBuilder = std::function<std::shared_ptr<AuthStateVM>(Action back, Action trailing, Checker checker)>;

    AuthVM(std::shared_ptr<AuthFlowDependencies> deps, const HolderBuilder& holderBuilder,
           std::shared_ptr<component::ComponentContext> componentContext, Checker authFormsChecker);
    ~AuthVM() override;

    // The single entry of the screen's actions; returns at once.
    void sendAction(const AuthAction& action);

    [[nodiscard]] coroutines::StateFlow<AuthState> state() const { return m_holder->state(); }
    [[nodiscard]] AuthState stateValue() const { return m_holder->currentState(); }
    [[nodiscard]] const AuthStateVM::Fields& fields() const { return m_holder->fields(); }
    [[nodiscard]] coroutines::StateFlow<presentation::ToolbarState> toolbarState() const { return m_toolbarState; }
    [[nodiscard]] const std::shared_ptr<AuthStateVM>& holder() const { return m_holder; }
    // A request of this form is running.
    [[nodiscard]] bool requestRunning() const { return *m_requestRunning; }

    // --- QML ---
    [[nodiscard]] QVariantMap fieldsForQml() const;
    Q_INVOKABLE void authRequest() { sendAction(AuthRequest{}); }
    // The login tab at `index` of the state's tabs.
    Q_INVOKABLE void selectTabAt(int index);
    // The login tab a tab row reported (a TabInfo of the state's tabs).
    Q_INVOKABLE void selectTabOf(const QVariant& tab);
    // The mode link at `index` of the state's mode options.
    Q_INVOKABLE void changeAuthModeAt(int index);
    // What the secondary button sends (nothing when the state has no such action).
    Q_INVOKABLE void secondaryAction();
    Q_INVOKABLE void close() { sendAction(Close{}); }
    Q_INVOKABLE void focusChanged() { sendAction(FocusChanged{}); }

    // --- the pipeline and its handlers ---
    // Hides the keyboard, validates (stopping at the first invalid form), sends the request and
    // dispatches its outcome.
    virtual coroutines::Task<void> performAuthRequest();
    // The form's request.
    virtual coroutines::Task<AuthResult> authAction() = 0;
    virtual void changeAuthMode(account::AuthMode) {}
    // Emits ApiFailure with the error's text.
    virtual void handleApiError(const account::ApiError& error);
    virtual void handleFailure(const Error& error);
    virtual void openSupport() {}
    virtual void pop() {}
    virtual void success(AuthValue) {}

protected:
    // Marks a request of this form as running while it lives (also when its coroutine ends
    // after the view model).
    class RequestGuard {
    public:
        explicit RequestGuard(std::shared_ptr<bool> flag) : m_flag(std::move(flag)) { *m_flag = true; }
        ~RequestGuard() { *m_flag = false; }
        RequestGuard(const RequestGuard&) = delete;
        RequestGuard& operator=(const RequestGuard&) = delete;

    private:
        std::shared_ptr<bool> m_flag;
    };
    [[nodiscard]] const std::shared_ptr<bool>& requestFlag() const { return m_requestRunning; }

    [[nodiscard]] const std::shared_ptr<AuthFlowDependencies>& deps() const { return m_deps; }
    void cleanUp() override;
    [[nodiscard]] QVariant eventForQml(const AuthEvent& event) const override
    {
        return QVariant::fromValue(AuthEventValue(event));
    }

private:
    std::shared_ptr<AuthFlowDependencies> m_deps;
    std::shared_ptr<AuthStateVM> m_holder;
    coroutines::StateFlow<presentation::ToolbarState> m_toolbarState;
    std::shared_ptr<bool> m_requestRunning = std::make_shared<bool>(false);
    coroutines::Job m_stateNotifier;
};

} // namespace tanvex::common::auth
