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
// limit (settle, pullUp, snapTo(Expanded), a fling open) wait for it as part of their mutation,
// so a later operation takes over from one still waiting; a movement while the limit is NaN or
// negative changes nothing. A negative limit leaves no room: the open end is then 0.
//
// An open sheet at rest stays at its end: when the limit changes while no drag and no mutation
// runs, an Expanded sheet whose offset was at the old open end (or that was never measured)
// takes the new one at once, and a spring towards the open end follows the limit as it changes.
// (A panel measures itself after it is made and may measure again as its content lays out.)
//
// An owner that keeps the position elsewhere (a view model) writes it to `wantedState` and
// hears `moved` for every state the sheet comes to that differs from it (never Scrolling).
// The sheet follows a new wanted state unless a drag is under way (its result wins): before
// the panel has measured itself at once, since nothing of it was seen yet, afterwards by a
// spring, as moveTo does.
//
// QML keeps one as its panel's model and uses the request forms, which run in the state's own
// scope: `BottomSheetState { id: sheet; wantedState: vm.sheet; onMoved: (s) => vm.moved(s) }`,
// `sheet.requestPullUp()`.
class BottomSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double heightLimit READ heightLimit WRITE setHeightLimit NOTIFY heightLimitChanged)
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isScrollInProgress READ isScrollInProgress NOTIFY isScrollInProgressChanged)
    Q_PROPERTY(double pullingPercent READ pullingPercent NOTIFY pullingPercentChanged)
    Q_PROPERTY(double pullingValue READ pullingValue NOTIFY offsetChanged)
    Q_PROPERTY(State wantedState READ wantedState WRITE setWantedState NOTIFY wantedStateChanged)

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
    [[nodiscard]] State wantedState() const { return m_wanted; }
    // The owner's position; the sheet follows it (see above). Scrolling is kept but not followed.
    void setWantedState(State state);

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
    void wantedStateChanged();
    // The sheet came to `state`, which is not the wanted one.
    void moved(tanvex::app::BottomSheetState::State state);

private:
    // The limit once it is a number.
    common::coroutines::Task<double> numericLimit();
    // The offset of the end that `state` names: 0 closed, the limit (at least 0) open.
    [[nodiscard]] double endOf(State state) const;
    // Runs `body` as the offset's one mutation, cancelling the running one.
    common::coroutines::Task<void> mutate(std::function<common::coroutines::Task<void>()> body);
    common::coroutines::Task<void> snapOffset(double value);
    // Springs to the end of `end` (the limit is awaited first) as the offset's one mutation.
    common::coroutines::Task<void> animateOffset(State end, double initialVelocity);
    // The spring itself, inside a mutation: towards the end of `end` as it is at each frame.
    common::coroutines::Task<void> spring(State end, double initialVelocity);
    // Keeps an open sheet that rests at its end there after the limit changed from `oldLimit`.
    void keepAtItsEnd(double oldLimit);
    // Moves towards the wanted state (see setWantedState).
    void follow();
    void setOffset(double value, double velocity);
    void setState(State state);
    void notifyPercent(double before);

    common::coroutines::OwnedScope m_scope;
    common::coroutines::Job m_mutation;
    common::coroutines::MutableStateFlow<double> m_heightLimit{std::numeric_limits<double>::quiet_NaN()};
    double m_offset = 0.0;
    double m_velocity = 0.0;
    State m_state = State::Closed;
    State m_wanted = State::Closed;
    bool m_scrollInProgress = false;
};

} // namespace tanvex::app
