/*
 * Exposes the kit's easing, shapes, typography, colour schemes and tween settings to QML through a
 * singleton without state. Values that take no choice are constant properties, while the schemes,
 * tweens and theme specs are invokable functions. The members are static, so C++ can call them
 * without an instance.
 */
#pragma once

#include "common/presentation/animation/Tween.h"
#include "common/presentation/cupertino/AdaptiveTheme.h"
#include "common/presentation/cupertino/ColorScheme.h"
#include "common/presentation/cupertino/Shapes.h"
#include "common/presentation/cupertino/Typography.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

// QML access to the kit's tokens: `CupertinoTokens.darkColorScheme()`, `CupertinoTokens.iosTweenSpec(300)`.
class CupertinoTokens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tanvex::common::animation::CubicBezierEasing iosStandardEasing READ iosStandardEasing CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::Shapes shapes READ shapes CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::Typography typography READ typography CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static animation::CubicBezierEasing iosStandardEasing();
    // The same shapes that CupertinoTheme's attached object reports outside any theme.
    [[nodiscard]] static Shapes shapes() { return ShapeDefaults; }
    [[nodiscard]] static Typography typography() { return {}; }

    // Asks for the light scheme by name, so unlike an unset CupertinoTheme the result does not
    // follow the desktop.
    Q_INVOKABLE static tanvex::common::cupertino::ColorScheme lightColorScheme();
    Q_INVOKABLE static tanvex::common::cupertino::ColorScheme darkColorScheme();
    // Called without an argument, it uses 400 ms.
    Q_INVOKABLE static tanvex::common::animation::Tween iosTweenSpec(int durationMs = 400);
    Q_INVOKABLE static tanvex::common::cupertino::CupertinoThemeSpec cupertinoThemeSpec(
        const tanvex::common::cupertino::ColorScheme& colorScheme, const tanvex::common::cupertino::Shapes& shapes,
        const tanvex::common::cupertino::Typography& typography);
};

} // namespace tanvex::common::cupertino
