#pragma once

#include "common/presentation/animation/Spring.h"
#include "common/presentation/animation/Tween.h"
#include "common/presentation/uikit/Transitions.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanvex::common::uikit {

// How AnimatedContent swaps one content for the next: a slide with a spring fade, a slide whose
// move and fade both follow one timed curve (`timed`, with `tween`), or a timed cross-fade. A
// spring slide may also scale both contents (the new one grows from `initialScale`, the old one
// shrinks to it, about their centres), fade between 1 and `initialAlpha` instead of 0, drive every
// part by one spring of its own instead of the default slide and fade springs, and keep both
// contents on one layer. Made by the Transitions singleton.
class ContentTransform {
    Q_GADGET
    QML_VALUE_TYPE(contentTransform)
    Q_PROPERTY(int kind READ kindValue CONSTANT)
    Q_PROPERTY(double fraction MEMBER fraction CONSTANT)
    Q_PROPERTY(int durationMs MEMBER durationMs CONSTANT)
    Q_PROPERTY(bool crossFade READ crossFade CONSTANT)
    Q_PROPERTY(bool timed MEMBER timed CONSTANT)
    Q_PROPERTY(tanvex::common::animation::Tween tween MEMBER tween CONSTANT)
    Q_PROPERTY(double initialScale MEMBER initialScale CONSTANT)
    Q_PROPERTY(double initialAlpha MEMBER initialAlpha CONSTANT)
    Q_PROPERTY(bool hasSpring READ hasSpring CONSTANT)
    Q_PROPERTY(tanvex::common::animation::Spring spring READ springValue CONSTANT)
    Q_PROPERTY(bool sameLayer MEMBER sameLayer CONSTANT)

public:
    transitions::ContentKind kind = transitions::ContentKind::CrossFade;
    double fraction = 0.0;
    int durationMs = 300;
    bool timed = false;
    animation::Tween tween;
    double initialScale = 1.0;
    double initialAlpha = 0.0;
    std::optional<animation::Spring> spring;
    bool sameLayer = false; // else the new content is drawn above the old one

    [[nodiscard]] int kindValue() const { return static_cast<int>(kind); }
    [[nodiscard]] bool crossFade() const { return kind == transitions::ContentKind::CrossFade; }
    [[nodiscard]] bool hasSpring() const { return spring.has_value(); }
    [[nodiscard]] animation::Spring springValue() const { return spring.value_or(animation::Spring()); }
    friend bool operator==(const ContentTransform&, const ContentTransform&) = default;
};

// QML access to the transition helpers:
//   AnimatedContent { transform: Transitions.leftRightTransition(0.04) }
//   item.x = Transitions.offsetForFactor(width, factor)
class TransitionsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Transitions)
    QML_SINGLETON
    Q_PROPERTY(tanvex::common::animation::Spring fadeSpring READ fadeSpring CONSTANT)
    Q_PROPERTY(tanvex::common::animation::Spring slideSpring READ slideSpring CONSTANT)
    Q_PROPERTY(tanvex::common::animation::Spring sizeSpring READ sizeSpring CONSTANT)

public:
    using QObject::QObject;

    static constexpr animation::Spring FadeSpring{1.0, 400.0, 0.01};
    static constexpr animation::Spring SlideSpring{1.0, 1500.0, 1.0};
    static constexpr animation::Spring SizeSpring{1.0, 400.0, 1.0};
    static constexpr animation::Spring TabSpring{1.0, animation::Spring::StiffnessLow, 0.001};
    static constexpr double TabInitialScale = 0.85;
    static constexpr double TabInitialAlpha = 0.3;

    [[nodiscard]] static animation::Spring fadeSpring() { return FadeSpring; }
    [[nodiscard]] static animation::Spring slideSpring() { return SlideSpring; }
    [[nodiscard]] static animation::Spring sizeSpring() { return SizeSpring; }

    Q_INVOKABLE static tanvex::common::uikit::ContentTransform upDownTransition();
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform downUpTransition();
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform leftRightTransition(double fraction);
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform rightLeftTransition(double fraction);
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform crossFadeTransition(int durationMs = 300);
    // The slides by `fraction` whose move and fade both follow `tween`.
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform timedLeftRightTransition(
        double fraction, const tanvex::common::animation::Tween& tween);
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform timedRightLeftTransition(
        double fraction, const tanvex::common::animation::Tween& tween);
    // The switch between the contents of two tabs: both slide a full width (towards the left when
    // `forward`, towards the right otherwise) while the new one grows from 0.85 and fades in from
    // 0.3 and the old one shrinks to 0.85 and fades to 0.3, all on one critically damped spring of
    // stiffness 200, on one layer; the container's size follows the new content.
    Q_INVOKABLE static tanvex::common::uikit::ContentTransform tabContentTransform(bool forward);

    // Start of the new content and end of the old one, relative to their place.
    Q_INVOKABLE static QPointF enterOffset(const tanvex::common::uikit::ContentTransform& t, QSizeF container,
                                           QSizeF content);
    Q_INVOKABLE static QPointF exitOffset(const tanvex::common::uikit::ContentTransform& t, QSizeF container,
                                          QSizeF content);
    // The linear fades of a cross-fade.
    Q_INVOKABLE static tanvex::common::animation::Tween fadeInTween(const tanvex::common::uikit::ContentTransform& t);
    Q_INVOKABLE static tanvex::common::animation::Tween fadeOutTween(const tanvex::common::uikit::ContentTransform& t);

    // Screen transitions: the shift by `factor` of an extent, and the veil alpha of fade(factor).
    Q_INVOKABLE static int offsetForFactor(double extent, double factor)
    {
        return transitions::offsetForFactor(extent, factor);
    }
    Q_INVOKABLE static double fadeVeilAlpha(double factor) { return transitions::fadeVeilAlpha(factor); }
};

} // namespace tanvex::common::uikit
