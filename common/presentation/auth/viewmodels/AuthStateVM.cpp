/*
 * Builds a form's state together with one editable value per field, and carries typed text from
 * the fields into the state. Each change replaces the whole state value: typing does so through
 * the watchers, tab changes and validation results through update(). The static factories choose
 * the starting state and the field ids and hand both to the constructor, which makes the fields
 * before it starts their watchers. Text flows one way only, from field to state, so emptying a
 * form has to be done on the fields.
 */
#include "common/presentation/auth/viewmodels/AuthStateVM.h"

#include "common/presentation/auth/model/AuthStateHelper.h"
#include "common/presentation/auth/viewmodels/SignUpSetup.h"

#include <QQmlEngine>

namespace tanvex::common::auth {

AuthStateVM::AuthStateVM(AuthState state, const QStringList& fieldIds, Checker authFormsChecker)
    : m_state(std::move(state)),
      m_checker(std::move(authFormsChecker)),
      m_scope(coroutines::CoroutineScope::create(true))
{
    for (const QString& id : fieldIds) {
        auto value = std::make_shared<EditableTextValue>();
        // QML reads the values; they stay the holder's.
        QQmlEngine::setObjectOwnership(value.get(), QQmlEngine::CppOwnership);
        m_fields.append({id, std::move(value)});
    }
    // Each watcher captures a copy of the state flow and of its id, not the holder, so it never
    // reaches into m_fields while the list is in use elsewhere.
    for (const auto& [id, value] : m_fields) {
        // The watcher follows the text only: moving the cursor leaves the item's error alone.
        m_scope.launch(value->textFlow().collect(
            [state = m_state, id = id](QString text) { state.setValue(state.value().changeText(id, text)); }));
    }
}

AuthStateVM::~AuthStateVM()
{
    // An owner may have called onDestroy() already, as AuthVM::cleanUp() does, so the scope can be
    // cancelled twice.
    onDestroy();
}

// Searches in field order by exact id. An id the form was not built with gives null, so callers
// must test the result.
std::shared_ptr<EditableTextValue> AuthStateVM::field(const QString& id) const
{
    for (const auto& [key, value] : m_fields) {
        if (key == id) {
            return value;
        }
    }
    return nullptr;
}

// `change` gets the current state and must return the complete next one. It has run by the time
// this returns, so it may capture the caller's locals by reference, as validate() does.
void AuthStateVM::update(const std::function<AuthState(const AuthState&)>& change)
{
    // Every change is made on the main thread from the value of the moment, so nothing
    // overwrites a change made meanwhile.
    m_state.setValue(change(m_state.value()));
}

// The state moves to the new tab first, then each field is cleared, including those the tab does
// not show. Choosing the tab that is already open empties the form too.
void AuthStateVM::selectTab(account::AuthMethod method)
{
    update([method](const AuthState& s) { return s.selectTab(method); });
    for (const auto& [id, value] : m_fields) {
        value->clear();
    }
}

bool AuthStateVM::validate()
{
    const AuthState current = m_state.value();
    // The checker is used without a null test, so a holder needs one before validate() is called.
    // Texts and mode come from the same snapshot, so they belong together.
    const utils::FormErrors errors = m_checker->checkFields(current.texts(), current.mode());
    // Applied even when there are no errors, because that is what removes the marks of an earlier
    // check.
    update([&errors](const AuthState& s) { return s.applyValidationResult(errors); });
    return errors.isEmpty();
}

void AuthStateVM::doIfFieldsValid(const std::function<void()>& block)
{
    // With an invalid form the block is dropped, not postponed; the errors stay on the items and
    // the caller has to ask again.
    if (validate()) {
        block();
    }
}

void AuthStateVM::onDestroy()
{
    // After this, edits in the fields no longer reach the state, and validate() judges the last
    // texts that did.
    m_scope.cancel();
}

std::shared_ptr<AuthStateVM> AuthStateVM::signIn(account::AuthMethod type, Action backAction, Action trailingAction,
                                                 Checker authFormsChecker, bool showForgotPassword, bool showSignUp)
{
    AuthState state =
        AuthStateHelper::signIn(type, std::move(backAction), std::move(trailingAction), showForgotPassword, showSignUp);
    // The ids are read before the state is moved into the holder; after the move they would come
    // from a moved-from object.
    const QStringList ids = state.ids();
    return std::make_shared<AuthStateVM>(std::move(state), ids, std::move(authFormsChecker));
}

std::shared_ptr<AuthStateVM> AuthStateVM::signUp(const SignUpSetup& args, Action backAction, Action trailingAction,
                                                 Checker authFormsChecker)
{
    // Of the setup, only hasAccount and method are used for the form.
    AuthState state =
        AuthStateHelper::signUp(args.hasAccount, args.method, std::move(backAction), std::move(trailingAction));
    const QStringList ids = state.ids();
    return std::make_shared<AuthStateVM>(std::move(state), ids, std::move(authFormsChecker));
}

std::shared_ptr<AuthStateVM> AuthStateVM::restore(account::AuthMethod type, Action backAction, Action trailingAction,
                                                  Checker authFormsChecker)
{
    // The id list is fixed here instead of being taken from the state. A form opened for phone
    // therefore also has an email value, and field() finds it after a tab change.
    return std::make_shared<AuthStateVM>(AuthStateHelper::restore(type, std::move(backAction),
                                                                  std::move(trailingAction)),
                                         QStringList{utils::PHONE_ID, utils::EMAIL_ID}, std::move(authFormsChecker));
}

std::shared_ptr<AuthStateVM> AuthStateVM::restoreCode(QString login, account::AuthMethod type, Action backAction,
                                                      Action trailingAction, Checker authFormsChecker)
{
    AuthState state =
        AuthStateHelper::restoreCode(std::move(login), type, std::move(backAction), std::move(trailingAction));
    const QStringList ids = state.ids();
    return std::make_shared<AuthStateVM>(std::move(state), ids, std::move(authFormsChecker));
}

std::shared_ptr<AuthStateVM> AuthStateVM::restoreNewPassword(account::AuthMethod type, Action backAction,
                                                             Action trailingAction, Checker authFormsChecker)
{
    AuthState state = AuthStateHelper::restoreNewPassword(type, std::move(backAction), std::move(trailingAction));
    const QStringList ids = state.ids();
    return std::make_shared<AuthStateVM>(std::move(state), ids, std::move(authFormsChecker));
}

std::shared_ptr<AuthStateVM> AuthStateVM::changeEmail(Action backAction, Action trailingAction,
                                                      Checker authFormsChecker)
{
    // The change forms take no login method from the caller; the helper gets just the two buttons.
    AuthState state = AuthStateHelper::changeEmail(std::move(backAction), std::move(trailingAction));
    const QStringList ids = state.ids();
    return std::make_shared<AuthStateVM>(std::move(state), ids, std::move(authFormsChecker));
}

std::shared_ptr<AuthStateVM> AuthStateVM::changePhone(Action backAction, Action trailingAction,
                                                      Checker authFormsChecker)
{
    AuthState state = AuthStateHelper::changePhone(std::move(backAction), std::move(trailingAction));
    const QStringList ids = state.ids();
    // The holder shares ownership of the checker, which validate() calls later with the state's
    // mode, so one checker can serve different forms.
    return std::make_shared<AuthStateVM>(std::move(state), ids, std::move(authFormsChecker));
}

std::shared_ptr<AuthStateVM> AuthStateVM::changePassword(Action backAction, Action trailingAction,
                                                         Checker authFormsChecker)
{
    AuthState state = AuthStateHelper::changePassword(std::move(backAction), std::move(trailingAction));
    const QStringList ids = state.ids();
    return std::make_shared<AuthStateVM>(std::move(state), ids, std::move(authFormsChecker));
}

} // namespace tanvex::common::auth
