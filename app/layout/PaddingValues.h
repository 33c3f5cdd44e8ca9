#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// Room on each side of a content area, in dp: the bars that lie over it.
//   Item { required property paddingValues innerPadding; ListView { topMargin: innerPadding.top } }
class PaddingValues {
    Q_GADGET
    QML_VALUE_TYPE(paddingValues)
    Q_PROPERTY(double start MEMBER start)
    Q_PROPERTY(double top MEMBER top)
    Q_PROPERTY(double end MEMBER end)
    Q_PROPERTY(double bottom MEMBER bottom)

public:
    double start = 0;
    double top = 0;
    double end = 0;
    double bottom = 0;

    friend bool operator==(const PaddingValues&, const PaddingValues&) = default;
};

// Makes paddings in QML: `Padding.values(0, top, 0, bottom)`.
class PaddingQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Padding)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static tanvex::app::PaddingValues values(double start, double top, double end, double bottom)
    {
        return {start, top, end, bottom};
    }
};

} // namespace tanvex::app
