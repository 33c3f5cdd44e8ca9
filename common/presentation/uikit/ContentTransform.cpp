#include "common/presentation/uikit/ContentTransform.h"

#include <cmath>

namespace tanvex::common::uikit {

using transitions::ContentKind;

namespace {

QSize whole(QSizeF s)
{
    return {static_cast<int>(std::lround(s.width())), static_cast<int>(std::lround(s.height()))};
}

QPointF toPoint(transitions::Offset o)
{
    return {static_cast<double>(o.x), static_cast<double>(o.y)};
}

} // namespace

ContentTransform TransitionsQml::upDownTransition()
{
    return {ContentKind::UpDown, 0.0, 0};
}
ContentTransform TransitionsQml::downUpTransition()
{
    return {ContentKind::DownUp, 0.0, 0};
}
ContentTransform TransitionsQml::leftRightTransition(double fraction)
{
    return {ContentKind::LeftRight, fraction, 0};
}
ContentTransform TransitionsQml::rightLeftTransition(double fraction)
{
    return {ContentKind::RightLeft, fraction, 0};
}
ContentTransform TransitionsQml::crossFadeTransition(int durationMs)
{
    return {ContentKind::CrossFade, 0.0, durationMs};
}
ContentTransform TransitionsQml::timedLeftRightTransition(double fraction, const animation::Tween& tween)
{
    return {ContentKind::LeftRight, fraction, tween.durationMs(), true, tween};
}
ContentTransform TransitionsQml::timedRightLeftTransition(double fraction, const animation::Tween& tween)
{
    return {ContentKind::RightLeft, fraction, tween.durationMs(), true, tween};
}

ContentTransform TransitionsQml::tabContentTransform(bool forward)
{
    // A full-width slide: towards the left, the new content comes in from the right.
    ContentTransform t{forward ? ContentKind::RightLeft : ContentKind::LeftRight, 1.0, 0};
    t.initialScale = TabInitialScale;
    t.initialAlpha = TabInitialAlpha;
    t.spring = TabSpring;
    t.sameLayer = true;
    return t;
}

QPointF TransitionsQml::enterOffset(const ContentTransform& t, QSizeF container, QSizeF content)
{
    return toPoint(transitions::enterOffset(t.kind, t.fraction, whole(container), whole(content)));
}

QPointF TransitionsQml::exitOffset(const ContentTransform& t, QSizeF container, QSizeF content)
{
    return toPoint(transitions::exitOffset(t.kind, t.fraction, whole(container), whole(content)));
}

animation::Tween TransitionsQml::fadeInTween(const ContentTransform& t)
{
    return {transitions::crossFadeTiming(t.durationMs).fadeInMs, animation::LinearEasing};
}

animation::Tween TransitionsQml::fadeOutTween(const ContentTransform& t)
{
    const auto timing = transitions::crossFadeTiming(t.durationMs);
    return {timing.fadeOutMs, animation::LinearEasing, timing.fadeOutDelayMs};
}

} // namespace tanvex::common::uikit
