#pragma once

#include "common/features/account/AuthMethod.h"
#include "common/presentation/auth/model/AuthState.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::common::auth {

// Builds the initial state of every form of the sign-in flow: its mode, login kind, toolbar
// (the form's title, the back and trailing buttons), items with their labels and placeholders,
// tabs, links and secondary button. Every call returns a fresh form with empty fields.
namespace AuthStateHelper {

using Action = std::optional<presentation::ToolbarAction>;

[[nodiscard]] AuthState signIn(account::AuthMethod type, Action backAction, Action trailingAction,
                               bool showForgotPassword, bool showSignUp);
// `hasAccount`: an account was stored when the screen opened (the sample-mail form, no link to
// sign in).
[[nodiscard]] AuthState signUp(bool hasAccount, account::AuthMethod method, Action backAction, Action trailingAction);
[[nodiscard]] AuthState restore(account::AuthMethod type, Action backAction, Action trailingAction);
[[nodiscard]] AuthState restoreCode(QString login, account::AuthMethod type, Action backAction, Action trailingAction);
[[nodiscard]] AuthState restoreNewPassword(account::AuthMethod type, Action backAction, Action trailingAction);
[[nodiscard]] AuthState changeEmail(Action backAction, Action trailingAction);
[[nodiscard]] AuthState changePhone(Action backAction, Action trailingAction);
[[nodiscard]] AuthState changePassword(Action backAction, Action trailingAction);

// The phone tab and the e-mail tab, in this order, the one of `selected` selected.
[[nodiscard]] QList<presentation::TabInfo> tabOptions(account::AuthMethod selected);

} // namespace AuthStateHelper

} // namespace tanvex::common::auth
