#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/presentation/animation/Spring.h"
#include "common/presentation/animation/SpringNumber.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::common::lifecycle {
class AppLifecycle;
}

namespace tanvex::app::ui::vpn {

// The opacity of the halo behind the state art. While `connecting` it rises to 0.7 and then
// pulses 0.3 <-> 0.7 (springs of damping 1, stiffness 200); each cycle starts only while the
// application is in the foreground, so in the background it rests at 0.7. Otherwise it falls to
// 0 (stiffness 1500). A change of `connecting` stops the running motion at once.
//   HaloPulse { id: halo; connecting: root.isConnecting }   DataImage { opacity: halo.value }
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

    explicit HaloPulse(QObject* parent = nullptr);
    ~HaloPulse() override;

    [[nodiscard]] bool connecting() const { return m_connecting; }
    void setConnecting(bool connecting);
    [[nodiscard]] double value() const { return m_spring->value(); }

    // The life cycle whose foreground the pulse waits for (tests; the registry's by default).
    void setLifecycle(std::shared_ptr<const common::lifecycle::AppLifecycle> lifecycle);

Q_SIGNALS:
    void connectingChanged();
    void valueChanged();

private:
    void restart();
    common::coroutines::Task<void> pulse();
    common::coroutines::Task<void> moveTo(double target, common::animation::Spring spec);

    bool m_connecting = false;
    common::animation::SpringNumber* m_spring;
    common::coroutines::MutableStateFlow<bool> m_running{false};
    std::shared_ptr<const common::lifecycle::AppLifecycle> m_lifecycle;
    common::coroutines::OwnedScope m_scope;
    common::coroutines::Job m_job;
};

} // namespace tanvex::app::ui::vpn
