#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Task.h"
#include "common/presentation/animation/Spring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace tanvex::app {

// The where-to of an opening panel; nothing reads it yet.
namespace AnchorNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(Anchor)
enum class Anchor { Open, Closed };
Q_ENUM_NS(Anchor)
} // namespace AnchorNs
using AnchorNs::Anchor;
// "open", "closed".
[[nodiscard]] QString id(Anchor anchor);

// The model of the draggable bottom panel: how far it is pulled up (`offset`, 0 closed,
// `heightLimit` fully open), how far it can go (NaN until the panel has measured itself), its
// logical state and whether a drag is under way. Lengths are the panel's item units; release
// velocities are units per second, positive while opening.
//
// The offset has one mutation at a time: a snap or a spring (damping 0.78, stiffness 250) that
// starts while another runs cancels it, and the operation that was waiting for the cancelled
// one ends with CancelledError; `state` keeps the value written last. Operations that need the
// limit (settle, pullUp, snapTo(Expanded), a fling open) wait until it is a number; a movement
// while the limit is NaN or negative changes nothing.
//
// QML keeps one as its panel's model and uses the request forms, which run in the state's own
// scope: `BottomSheetState { id: sheet }`, `sheet.requestPullUp()`.
class BottomSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double heightLimit READ heightLimit WRITE setHeightLimit NOTIFY heightLimitChanged)
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isScrollInProgress READ isScrollInProgress NOTIFY isScrollInProgressChanged)
    Q_PROPERTY(double pullingPercent READ pullingPercent NOTIFY pullingPercentChanged)
    Q_PROPERTY(double pullingValue READ pullingValue NOTIFY offsetChanged)

public:
    enum class State { Closed, Expanded, Scrolling };
    Q_ENUM(State)

    static constexpr double SmallestMovement = 0.01;
    static constexpr double FlingThreshold = 500.0;
    static constexpr double MaxFlingVelocity = 2000.0;
    static constexpr double SettleThreshold = 0.5;
    static constexpr common::animation::Spring OffsetSpring{0.78, 250.0, 0.01};

    explicit BottomSheetState(QObject* parent = nullptr);
    ~BottomSheetState() override;

    [[nodiscard]] double heightLimit() const { return m_heightLimit.value(); }
    void setHeightLimit(double limit);
    // Writes the limit only when it differs (a NaN always differs).
    Q_INVOKABLE void setHeight(double limit);
    [[nodiscard]] double offset() const { return m_offset; }
    [[nodiscard]] double velocity() const { return m_velocity; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isScrollInProgress() const { return m_scrollInProgress; }
    // offset / heightLimit (/ 1 while the limit is NaN; 0 for a limit of 0 or below), within 0..1.
    [[nodiscard]] double pullingPercent() const;
    // The offset, 0 or above, in dp (the panel's units are dp).
    [[nodiscard]] double pullingValue() const;

    // A press on the panel: Scrolling, a drag under way.
    Q_INVOKABLE void onMoveDown();
    // The end of a gesture: no drag under way; nothing else changes.
    Q_INVOKABLE void onMoveUp();
    // Moves the offset by `delta` at once, within 0..limit; below 0.01 in size nothing moves.
    common::coroutines::Task<void> onMove(double delta);
    // A release: flings open (velocity >= 500) or shut (<= -500), else settles from rest.
    common::coroutines::Task<void> onMoveUp(double velocity);
    // Springs to the nearer end: open when more than half pulled.
    common::coroutines::Task<void> settle(double velocity);
    common::coroutines::Task<void> pullUp();
    common::coroutines::Task<void> pullDown();
    // Jumps to an end; Scrolling changes nothing.
    common::coroutines::Task<void> snapTo(State state);
    // Sets the state at once, then pulls up or down towards it (Scrolling: nothing more).
    common::coroutines::Task<void> moveTo(State state);

    // The operations for QML, each started in the state's own scope.
    Q_INVOKABLE void requestMove(double delta);
    Q_INVOKABLE void requestRelease(double velocity);
    Q_INVOKABLE void requestSettle(double velocity);
    Q_INVOKABLE void requestPullUp();
    Q_INVOKABLE void requestPullDown();
    Q_INVOKABLE void requestSnapTo(tanvex::app::BottomSheetState::State state);
    Q_INVOKABLE void requestMoveTo(tanvex::app::BottomSheetState::State state);

    [[nodiscard]] const common::coroutines::CoroutineScope& scope() const { return m_scope.scope(); }

Q_SIGNALS:
    void heightLimitChanged();
    void offsetChanged();
    void stateChanged();
    void isScrollInProgressChanged();
    void pullingPercentChanged();

private:
    // The limit once it is a number.
    common::coroutines::Task<double> numericLimit();
    // Runs `body` as the offset's one mutation, cancelling the running one.
    common::coroutines::Task<void> mutate(std::function<common::coroutines::Task<void>()> body);
    common::coroutines::Task<void> snapOffset(double value);
    common::coroutines::Task<void> animateOffset(double target, double initialVelocity);
    void setOffset(double value, double velocity);
    void setState(State state);
    void notifyPercent(double before);

    common::coroutines::OwnedScope m_scope;
    common::coroutines::Job m_mutation;
    common::coroutines::MutableStateFlow<double> m_heightLimit{std::numeric_limits<double>::quiet_NaN()};
    double m_offset = 0.0;
    double m_velocity = 0.0;
    State m_state = State::Closed;
    bool m_scrollInProgress = false;
};

} // namespace tanvex::app
