#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::uikit {

// The facts of the app identity that the UI reads, as the QML singleton `AppIdentity`:
//   readonly property bool tvFocusBlocked: AppIdentity.isTv && covered
class AppIdentityQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppIdentity)
    QML_SINGLETON
    Q_PROPERTY(bool isTv READ isTv CONSTANT)

public:
    using QObject::QObject;

    // The identity's isTv. Read before start-up has set the identity, it logs the
    // not-initialised error and answers false.
    [[nodiscard]] static bool isTv();
};

} // namespace tanvex::common::uikit
