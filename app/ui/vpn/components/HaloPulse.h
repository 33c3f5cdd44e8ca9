#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/animation/FrameTimer.h"
#include "common/presentation/animation/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace tanvex::common::lifecycle {
class AppLifecycle;
}

namespace tanvex::app::ui::vpn {

// The opacity of the halo behind the state art. While `connecting` it rises to 0.7 and then
// pulses 0.3 <-> 0.7 (springs of damping 1, stiffness 200); each cycle starts only while the
// application is in the foreground, so in the background it rests at 0.7. Otherwise it falls to
// 0 (stiffness 1500). A change of `connecting` stops the running motion at once; the next one
// starts where it stood, at its speed.
//   HaloPulse { id: halo; connecting: root.isConnecting }   DataImage { opacity: halo.value }
//
// Every new value redraws the whole window, and on a software GL (Mesa's llvmpipe) a frame of the
// connect screen costs some 20 ms of processor time: at every frame the pulse alone took most of
// a core. So the pulse does not move every frame but in steps of about PulseStepMs along the
// springs' path (two a leg, some five a second: half way, then at the end), each leg still ending
// where the spring comes to rest; the halo lies under the state art, which covers all of it but
// its faint outer edge. The fall to 0, a short transition, moves every frame.
// The application's life cycle comes from the registry; without one it counts as foreground.
class HaloPulse : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool connecting READ connecting WRITE setConnecting NOTIFY connectingChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    static constexpr double High = 0.7;
    static constexpr double Low = 0.3;
    static constexpr common::animation::Spring PulseSpring{1.0, 200.0};
    static constexpr common::animation::Spring FadeSpring{1.0, 1500.0};
    static constexpr qint64 PulseStepMs = 200;

    explicit HaloPulse(QObject* parent = nullptr);
    ~HaloPulse() override;

    [[nodiscard]] bool connecting() const { return m_connecting; }
    void setConnecting(bool connecting);
    [[nodiscard]] double value() const { return m_state.value; }

    // The life cycle whose foreground the pulse waits for (tests; the registry's by default).
    void setLifecycle(std::shared_ptr<const common::lifecycle::AppLifecycle> lifecycle);

Q_SIGNALS:
    void connectingChanged();
    void valueChanged();

private:
    // How long a spring motion from `from` to `to` runs when it is looked at every frame: the
    // first whole frame at which it is at rest (at most 10 s).
    [[nodiscard]] static qint64 restingMs(const common::animation::Spring& spec,
                                          const common::animation::SpringState& from, double to);
    // The frames (counted from the start of that motion) at which its value is set when it moves
    // in steps of about `stepMs`: every frame for a step of one frame; otherwise as many steps as
    // fit in its time, each at the first frame that has covered its even share of the way, the
    // last one at rest.
    [[nodiscard]] static std::vector<qint64> stepFrames(const common::animation::Spring& spec,
                                                        const common::animation::SpringState& from, double to,
                                                        qint64 stepMs);
    void restart();
    void setState(common::animation::SpringState state);
    common::coroutines::Task<void> pulse();
    // The motion to `target` on `spec`, its value set at the frames of stepFrames: the spring's
    // value then, and the target at the last one.
    common::coroutines::Task<void> moveTo(double target, common::animation::Spring spec, qint64 stepMs);

    bool m_connecting = false;
    common::animation::SpringState m_state;
    std::shared_ptr<const common::lifecycle::AppLifecycle> m_lifecycle;
    common::coroutines::OwnedScope m_scope;
    common::coroutines::Job m_job;
};

} // namespace tanvex::app::ui::vpn
