#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// What the loading overlay asks of a loading (a common::text::LoadingInfo in a QVariant, or
// null for none), as the QML singleton `Loading`.
class LoadingSupport : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Loading)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static bool present(const QVariant& loadingInfo);
    // Equal by value (message and start), both absent included.
    Q_INVOKABLE static bool same(const QVariant& a, const QVariant& b);
    // The loading's message (a TextData), null without one.
    Q_INVOKABLE static QVariant message(const QVariant& loadingInfo);
    // Takes the keyboard focus from whatever item of `item`'s window holds it, even one that
    // keeps it for itself.
    Q_INVOKABLE static void clearFocus(QQuickItem* item);
};

} // namespace tanvex::app
