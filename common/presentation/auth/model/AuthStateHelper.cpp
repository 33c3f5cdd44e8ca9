/*
 * Builds the starting AuthState of the sign-in, sign-up, restore and change forms out of small
 * file-local builders. Each public function picks a mode and a login method, gets its header from
 * toolbar(), collects field items through mapOf(), and hands everything to the AuthState
 * constructor, which works out the visible items, texts and button label from them. Forms with a
 * choice of login also pass tabOptions() for the same method. Nothing is shared between calls, so
 * they can be made in any order.
 */
#include "common/presentation/auth/model/AuthStateHelper.h"

#include "common/core/utils/AuthFormsChecker.h"

namespace tanvex::common::auth::AuthStateHelper {

using account::AuthMethod;
using account::AuthMode;
using Type = AuthInputItem::Type;

namespace {

// The back and trailing actions are taken by value and moved on; an empty optional is passed
// through as it is.
presentation::ToolbarState toolbar(const QString& titleKey, Action back, Action trailing)
{
    const text::TextData title = text::textResource(titleKey);
    // The title goes in twice, as the toolbar's title and as its iosBackTitle, so it is copied
    // rather than moved.
    return presentation::ToolbarState(title, std::move(back), std::move(trailing), title);
}

// Without a hintKey the item gets no hint at all, which differs from a text resource with an empty
// key. The text starts as an empty QString.
AuthInputItem item(const QString& id, const std::optional<QString>& hintKey, const QString& placeHolderKey, Type type)
{
    return AuthInputItem(id, QString(),
                         hintKey ? std::optional<text::TextData>(text::textResource(*hintKey)) : std::nullopt,
                         text::textResource(placeHolderKey), std::nullopt, type);
}

AuthInputItem signInPhone()
{
    return item(utils::PHONE_ID, QStringLiteral("phone"), QStringLiteral("enter_your_phone"), Type::Phone);
}
AuthInputItem signInEmail()
{
    return item(utils::EMAIL_ID, QStringLiteral("email"), QStringLiteral("enter_your_email"), Type::Email);
}
AuthInputItem password()
{
    return item(utils::PASSWORD_ID, QStringLiteral("password"), QStringLiteral("enter_your_password"), Type::Password);
}
AuthInputItem passwordConfirmation()
{
    return item(utils::CONFIRM_PASSWORD_ID, QStringLiteral("password_confirmation"),
                QStringLiteral("enter_your_password_confirmation"), Type::Password);
}
AuthInputItem code()
{
    return item(utils::CODE_ID, std::nullopt, QStringLiteral("enter_code"), Type::Code);
}
// Keeps the id of the sign-in e-mail field, so AuthState::email() and login() read it unchanged;
// the hint and placeholder keys are what differ.
AuthInputItem newEmail()
{
    return item(utils::EMAIL_ID, QStringLiteral("new_email"), QStringLiteral("enter_new_email"), Type::Email);
}
AuthInputItem newPhone()
{
    return item(utils::PHONE_ID, QStringLiteral("new_phone"), QStringLiteral("enter_new_phone"), Type::Phone);
}
AuthInputItem oldPassword()
{
    return item(utils::OLD_PASSWORD_ID, QStringLiteral("old_password"), QStringLiteral("enter_old_password"),
                Type::Password);
}
// Shares PASSWORD_ID with password(), so a form should hold one of the two; the old password has
// an id of its own and can stand beside it.
AuthInputItem newPassword()
{
    return item(utils::PASSWORD_ID, QStringLiteral("new_password"), QStringLiteral("enter_new_password"),
                Type::Password);
}

// The order of the list becomes the display order. Ids are not checked for duplicates: two items
// with the same id would both be appended.
ItemsMap mapOf(std::initializer_list<AuthInputItem> items)
{
    ItemsMap out;
    for (const AuthInputItem& i : items) {
        out.append({i.id, i});
    }
    return out;
}

} // namespace

QList<presentation::TabInfo> tabOptions(AuthMethod selected)
{
    presentation::TabInfo phone;
    phone.text = text::textResource(QStringLiteral("phone"));
    phone.type = AuthMethod::Phone;
    phone.selected = selected == AuthMethod::Phone;
    presentation::TabInfo email;
    email.text = text::textResource(QStringLiteral("email"));
    email.type = AuthMethod::Email;
    email.selected = selected == AuthMethod::Email;
    return {phone, email};
}

// Both login items go in whatever `type` is; AuthState leaves the other method's item out of
// items(), which lets selectTab() switch without building a new form.
AuthState signIn(AuthMethod type, Action backAction, Action trailingAction, bool showForgotPassword, bool showSignUp)
{
    QList<ModeOption> options;
    if (showForgotPassword) {
        options.append(ModeOption(text::textResource(QStringLiteral("sign_in_forgot_password")), AuthMode::Restore));
    }
    // Text and action are filled together or both stay empty, so a button label never comes
    // without its action.
    std::optional<text::TextData> secondaryText;
    std::optional<AuthAction> secondaryAction;
    if (showSignUp) {
        secondaryText = text::textResource(QStringLiteral("sign_in_sign_up"));
        secondaryAction = ChangeAuthMode{AuthMode::SignUp};
    }
    return AuthState(AuthMode::SignIn, type,
                     toolbar(QStringLiteral("action_sign_in"), std::move(backAction), std::move(trailingAction)),
                     mapOf({signInPhone(), signInEmail(), password()}), std::move(options), tabOptions(type),
                     std::move(secondaryText), std::move(secondaryAction));
}

// `hasAccount` decides two things at once: the mode, and whether the link back to SignIn exists.
AuthState signUp(bool hasAccount, AuthMethod method, Action backAction, Action trailingAction)
{
    std::optional<text::TextData> secondaryText;
    std::optional<AuthAction> secondaryAction;
    if (!hasAccount) {
        secondaryText = text::textResource(QStringLiteral("sign_up_sign_in"));
        secondaryAction = ChangeAuthMode{AuthMode::SignIn};
    }
    return AuthState(hasAccount ? AuthMode::SignUpSampleMail : AuthMode::SignUp, method,
                     toolbar(QStringLiteral("sign_up_toolbar"), std::move(backAction), std::move(trailingAction)),
                     mapOf({signInPhone(), signInEmail(), password()}), {}, tabOptions(method),
                     std::move(secondaryText), std::move(secondaryAction));
}

AuthState restore(AuthMethod type, Action backAction, Action trailingAction)
{
    return AuthState(AuthMode::Restore, type,
                     toolbar(QStringLiteral("reset_password_toolbar"), std::move(backAction),
                             std::move(trailingAction)),
                     mapOf({signInPhone(), signInEmail()}), {}, tabOptions(type));
}

// `login` is kept as pendingLogin, the last constructor argument, which is why the empty links,
// tabs and secondary button are written out before it.
AuthState restoreCode(QString login, AuthMethod type, Action backAction, Action trailingAction)
{
    return AuthState(AuthMode::ConfirmCode, type,
                     toolbar(QStringLiteral("reset_password_toolbar"), std::move(backAction),
                             std::move(trailingAction)),
                     mapOf({code()}), {}, {}, std::nullopt, std::nullopt, std::move(login));
}

AuthState restoreNewPassword(AuthMethod type, Action backAction, Action trailingAction)
{
    return AuthState(AuthMode::SetNewPassword, type,
                     toolbar(QStringLiteral("reset_password_toolbar"), std::move(backAction),
                             std::move(trailingAction)),
                     mapOf({password(), passwordConfirmation()}));
}

// The method has to match the item: with Phone, the Email item would count as the unused login
// field and the form would show nothing.
AuthState changeEmail(Action backAction, Action trailingAction)
{
    return AuthState(AuthMode::Change, AuthMethod::Email,
                     toolbar(QStringLiteral("change_email_toolbar"), std::move(backAction), std::move(trailingAction)),
                     mapOf({newEmail()}));
}

AuthState changePhone(Action backAction, Action trailingAction)
{
    return AuthState(AuthMode::Change, AuthMethod::Phone,
                     toolbar(QStringLiteral("change_phone_toolbar"), std::move(backAction), std::move(trailingAction)),
                     mapOf({newPhone()}));
}

// Neither item is a login field, so the Email method hides nothing here.
AuthState changePassword(Action backAction, Action trailingAction)
{
    return AuthState(AuthMode::ChangePassword, AuthMethod::Email,
                     toolbar(QStringLiteral("change_password_toolbar"), std::move(backAction),
                             std::move(trailingAction)),
                     mapOf({oldPassword(), newPassword()}));
}

} // namespace tanvex::common::auth::AuthStateHelper
