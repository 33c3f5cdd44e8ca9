#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// The update prompts' state: the unread support messages, shown on the forced prompt's support
// option.
class UpdateState {
    Q_GADGET
    QML_VALUE_TYPE(updateState)
    Q_PROPERTY(int unreadCount MEMBER unreadCount CONSTANT)

public:
    qint32 unreadCount = 0;

    // "UpdateState(unreadCount=3)".
    [[nodiscard]] QString toString() const { return QStringLiteral("UpdateState(unreadCount=%1)").arg(unreadCount); }

    friend bool operator==(const UpdateState&, const UpdateState&) = default;
};

// What the update prompts send.
enum class UpdateAction { Update, Later, Support, CopyEmailSupport };

} // namespace tanvex::app
