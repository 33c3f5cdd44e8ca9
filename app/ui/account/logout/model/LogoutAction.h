#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::account {

// What the sign-out pop-up is asked to do.
namespace LogoutActionNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(LogoutAction)

enum class LogoutAction {
    Cancel, // close the pop-up without signing out
    Confirm, // sign out
};
Q_ENUM_NS(LogoutAction)

} // namespace LogoutActionNs
using LogoutActionNs::LogoutAction;

// "Cancel", "Confirm".
[[nodiscard]] inline QString toString(LogoutAction action)
{
    return action == LogoutAction::Cancel ? QStringLiteral("Cancel") : QStringLiteral("Confirm");
}

} // namespace tanvex::app::ui::account
