#include "app/ui/vpn/components/HaloPulse.h"

#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/presentation/lifecycle/AppLifecycle.h"

namespace tanvex::app::ui::vpn {

namespace co = common::coroutines;

HaloPulse::HaloPulse(QObject* parent)
    : QObject(parent), m_spring(new common::animation::SpringNumber(0.0, FadeSpring, this))
{
    connect(m_spring, &common::animation::SpringNumber::valueChanged, this, &HaloPulse::valueChanged);
    connect(m_spring, &common::animation::SpringNumber::runningChanged, this,
            [this] { m_running.setValue(m_spring->running()); });
    try {
        m_lifecycle = common::app::koin().get<common::lifecycle::AppLifecycle>();
    } catch (const std::exception&) {
        // No registry (previews, tests): always in the foreground.
    }
}

HaloPulse::~HaloPulse()
{
    m_job.cancel();
}

void HaloPulse::setConnecting(bool connecting)
{
    if (m_connecting == connecting) {
        return;
    }
    m_connecting = connecting;
    Q_EMIT connectingChanged();
    restart();
}

void HaloPulse::setLifecycle(std::shared_ptr<const common::lifecycle::AppLifecycle> lifecycle)
{
    m_lifecycle = std::move(lifecycle);
    restart();
}

void HaloPulse::restart()
{
    m_job.cancel();
    if (m_connecting) {
        m_job = m_scope->launch(pulse());
    } else {
        m_job = m_scope->launch(moveTo(0.0, FadeSpring));
    }
}

co::Task<void> HaloPulse::moveTo(double target, common::animation::Spring spec)
{
    m_spring->setSpec(spec);
    m_spring->setTarget(target);
    co_await m_running.waitUntil([](bool running) { return !running; });
}

co::Task<void> HaloPulse::pulse()
{
    co_await moveTo(High, PulseSpring);
    while (true) {
        // Only the start of a cycle waits: a cycle under way when the application leaves the
        // foreground still ends at 0.7.
        if (m_lifecycle) {
            co_await m_lifecycle->suspendWhileBackground();
        }
        co_await moveTo(Low, PulseSpring);
        co_await moveTo(High, PulseSpring);
    }
}

} // namespace tanvex::app::ui::vpn
