#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

// Five rounded-rectangle shapes, each given by its corner radius in dp (the same on all four
// corners).
class Shapes {
    Q_GADGET
    QML_VALUE_TYPE(shapes)
    Q_PROPERTY(double extraSmall MEMBER extraSmall CONSTANT)
    Q_PROPERTY(double small MEMBER small CONSTANT)
    Q_PROPERTY(double medium MEMBER medium CONSTANT)
    Q_PROPERTY(double large MEMBER large CONSTANT)
    Q_PROPERTY(double extraLarge MEMBER extraLarge CONSTANT)

public:
    double extraSmall = 4.0;
    double small = 8.0;
    double medium = 12.0;
    double large = 16.0;
    double extraLarge = 24.0;

    friend bool operator==(const Shapes&, const Shapes&) = default;
};

// The default shapes (every Shapes built without arguments holds them).
inline const Shapes ShapeDefaults{};

} // namespace tanvex::common::cupertino
