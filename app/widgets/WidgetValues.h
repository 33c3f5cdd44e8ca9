#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// Small value rules of the app's widgets, as the QML singleton `WidgetValues`.
class WidgetValues : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A progress fraction the activity indicator accepts: within 0..1, NaN as 0 (an over-pulled
    // refresh or a broken computation still draws).
    Q_INVOKABLE static double clampedProgress(double progress);
};

} // namespace tanvex::app
