#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// What the tab row asks of its list of TabInfo values, as the QML singleton `Tabs`.
class TabsSupport : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tabs)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The index of the first tab marked selected; -1 when none is (or a value is no TabInfo).
    Q_INVOKABLE static int selectedIndex(const QVariantList& tabs);
};

} // namespace tanvex::app
