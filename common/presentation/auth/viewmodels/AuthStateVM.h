#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/presentation/auth/model/AuthState.h"
#include "common/presentation/auth/viewmodels/EditableTextValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tanvex::common::auth {

struct SignUpSetup;

// Holds one form's state with one editable value per field and keeps the two in step: a watcher
// per field (on the holder's own scope) carries each new text into the state. Validation writes
// the form checker's errors onto the items. Main thread only.
class AuthStateVM {
public:
    using Fields = QList<std::pair<QString, std::shared_ptr<EditableTextValue>>>;
    using Action = std::optional<presentation::ToolbarAction>;
    using Checker = std::shared_ptr<const utils::AuthFormsChecker>;

    AuthStateVM(AuthState state, const QStringList& fieldIds, Checker authFormsChecker);
    ~AuthStateVM();
    AuthStateVM(const AuthStateVM&) = delete;
    AuthStateVM& operator=(const AuthStateVM&) = delete;

    [[nodiscard]] coroutines::StateFlow<AuthState> state() const { return m_state.asStateFlow(); }
    [[nodiscard]] AuthState currentState() const { return m_state.value(); }
    // One value per field id, in the order of the ids.
    [[nodiscard]] const Fields& fields() const { return m_fields; }
    // The value of `id`, or null.
    [[nodiscard]] std::shared_ptr<EditableTextValue> field(const QString& id) const;
    [[nodiscard]] const Checker& authFormsChecker() const { return m_checker; }

    // Replaces the state by `change` of the current one.
    void update(const std::function<AuthState(const AuthState&)>& change);

    // The tab of `method`; every field goes back to empty text.
    void selectTab(account::AuthMethod method);
    // Writes the checker's errors (or none) onto the items; true when the form has none.
    bool validate();
    void doIfFieldsValid(const std::function<void()>& block);
    void handleFocusChanged() { (void)validate(); }
    // Stops the field watchers.
    void onDestroy();

    // --- the forms ---
    [[nodiscard]] static std::shared_ptr<AuthStateVM> signIn(account::AuthMethod type, Action backAction,
                                                             Action trailingAction, Checker authFormsChecker,
                                                             bool showForgotPassword, bool showSignUp);
    [[nodiscard]] static std::shared_ptr<AuthStateVM> signUp(const SignUpSetup& args, Action backAction,
                                                             Action trailingAction, Checker authFormsChecker);
    // Both login fields, whatever the tab.
    [[nodiscard]] static std::shared_ptr<AuthStateVM> restore(account::AuthMethod type, Action backAction,
                                                              Action trailingAction, Checker authFormsChecker);
    [[nodiscard]] static std::shared_ptr<AuthStateVM> restoreCode(QString login, account::AuthMethod type,
                                                                  Action backAction, Action trailingAction,
                                                                  Checker authFormsChecker);
    [[nodiscard]] static std::shared_ptr<AuthStateVM> restoreNewPassword(account::AuthMethod type, Action backAction,
                                                                         Action trailingAction,
                                                                         Checker authFormsChecker);
    [[nodiscard]] static std::shared_ptr<AuthStateVM> changeEmail(Action backAction, Action trailingAction,
                                                                  Checker authFormsChecker);
    [[nodiscard]] static std::shared_ptr<AuthStateVM> changePhone(Action backAction, Action trailingAction,
                                                                  Checker authFormsChecker);
    [[nodiscard]] static std::shared_ptr<AuthStateVM> changePassword(Action backAction, Action trailingAction,
                                                                     Checker authFormsChecker);

private:
    coroutines::MutableStateFlow<AuthState> m_state;
    Checker m_checker;
    coroutines::CoroutineScope m_scope;
    Fields m_fields;
};

} // namespace tanvex::common::auth
