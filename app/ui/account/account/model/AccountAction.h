#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::account {

// What a row of the account screen asks for. The rows carry their action as data, so QML hands
// the value back unchanged (`vm.send(action)`).
namespace AccountActionNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AccountAction)

enum class AccountAction {
    Logout, // the sign-out pop-up
    Devices, // the devices list
    ChangeLogin, // the change-e-mail or change-phone screen
    CopyLogin,
    ChangePassword, // the change-password screen
    CopyPassword,
    ToggleVisibilityPassword,
    SignIn, // the sign-in screen
    SignUp, // the sign-up screen
    ChangeLanguage, // the language screen
    CopyDeviceId,
    SendLogs, // uploads the VPN logs
};
Q_ENUM_NS(AccountAction)

} // namespace AccountActionNs
using AccountActionNs::AccountAction;

// The member's name ("Logout", "CopyDeviceId").
[[nodiscard]] QString toString(AccountAction action);

} // namespace tanvex::app::ui::account
