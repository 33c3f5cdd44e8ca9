#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// What the toolbar asks of its model in QML, as the singleton `Toolbar`:
//   Crossfade { sameState: (a, b) => Toolbar.sameAction(a, b) }
class ToolbarSupport : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toolbar)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether two toolbar actions (or their absence: null, undefined) are equal by value.
    Q_INVOKABLE static bool sameAction(const QVariant& a, const QVariant& b);
    // The action of one button slot of `toolbarState` ("leading" or "trailing"), null when the
    // state or the action is absent.
    Q_INVOKABLE static QVariant action(const QVariant& toolbarState, const QString& slot);
    // The toolbar's title (a TextData), null when the state or its title is absent.
    Q_INVOKABLE static QVariant title(const QVariant& toolbarState);
};

} // namespace tanvex::app
