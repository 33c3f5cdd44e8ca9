#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

// The haptic feedback codes of the kit, handed to the haptic service as feedback types.
namespace CupertinoHapticFeedback {
Q_NAMESPACE
QML_ELEMENT

enum Code {
    SelectionChanged = 1001,
    NotificationSuccess = 2001,
    NotificationWarning = 2002,
    NotificationError = 2003,
    ImpactLight = 3001,
    ImpactMedium = 3002,
    ImpactHeavy = 3003,
    ImpactSoft = 3004,
    ImpactRigid = 3005,
};
Q_ENUM_NS(Code)

} // namespace CupertinoHapticFeedback

// The haptic service the theme hands down. The desktop has no haptics: the default service
// performs nothing and reports nothing.
class HapticFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The haptic service comes from the theme")

public:
    using QObject::QObject;
    Q_INVOKABLE virtual void performHapticFeedback(int type);

    // The process-wide service that does nothing.
    [[nodiscard]] static HapticFeedback* none();
};

} // namespace tanvex::common::cupertino
