#pragma once

#include "common/presentation/uikit/ContentTransform.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::servers {

// How long the countries screen's tab switch takes, and how far its contents slide (a fraction
// of the width, rounded to whole pixels).
inline constexpr int TabSwitchMs = 450;
inline constexpr double TabSlideFraction = 0.2;

// The tab switch when the tab that becomes visible lies to the left (General): the new content
// fades in from a fifth of the width to the left, the old one fades out a fifth to the right;
// moves and fades on the iOS-style curve over 450 ms.
[[nodiscard]] common::uikit::ContentTransform serversSlideToLeftTransition();
// The same towards the VIP tab: the new content comes from a fifth to the right, the old one
// leaves a fifth to the left.
[[nodiscard]] common::uikit::ContentTransform serversSlideToRightTransition();

// The two for QML: `ServersTransitions.slideToLeft()`.
class ServersTransitionsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ServersTransitions)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform slideToLeft() { return serversSlideToLeftTransition(); }
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform slideToRight()
    {
        return serversSlideToRightTransition();
    }
};

} // namespace tanvex::app::ui::servers
