#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::menu {

// The e-mail support pop-up's state: the support address it shows and copies. It has no
// toolbar.
class EmailSupportState {
    Q_GADGET
    QML_VALUE_TYPE(emailSupportState)
    Q_PROPERTY(QString emailLink MEMBER emailLink CONSTANT)

public:
    QString emailLink;

    // "EmailSupportState(emailLink=<address>)".
    [[nodiscard]] QString toString() const { return QStringLiteral("EmailSupportState(emailLink=%1)").arg(emailLink); }

    friend bool operator==(const EmailSupportState&, const EmailSupportState&) = default;
};

// What the pop-up sends.
enum class EmailSupportAction { OpenEmail, Copy, Close };

// "OpenEmail", "Copy", "Close".
[[nodiscard]] QString toString(EmailSupportAction action);

} // namespace tanvex::app::ui::menu
