/*
 * Feeds one component life cycle into an event stream and a state flow, and builds such a life
 * cycle from Qt's application state. A nested subscriber receives each callback, emits the
 * matching event and then copies the state, so collectors and waiters see both through the owner's
 * flows. The subscriber is registered by raw pointer, so it has to be unsubscribed before it is
 * freed.
 */
#include "common/presentation/lifecycle/AppLifecycle.h"

#include <QGuiApplication>

namespace tanvex::common::lifecycle {

QString toString(AppLifecycleEvent event)
{
    switch (event) {
    case AppLifecycleEvent::Create: return QStringLiteral("Create");
    case AppLifecycleEvent::Start: return QStringLiteral("Start");
    case AppLifecycleEvent::Resume: return QStringLiteral("Resume");
    case AppLifecycleEvent::Pause: return QStringLiteral("Pause");
    case AppLifecycleEvent::Stop: return QStringLiteral("Stop");
    case AppLifecycleEvent::Destroy: return QStringLiteral("Destroy");
    }
    // Reached just for a value outside the enumerators; without a default branch, compilers can
    // warn when a new event lacks a name.
    return {};
}

// Offers each event, then takes the state the life cycle reports at that moment.
class AppLifecycle::Callbacks final : public component::LifecycleCallbacks {
public:
    Callbacks(AppLifecycle& owner, component::Lifecycle& lifecycle) : m_owner(owner), m_lifecycle(lifecycle) {}

    void onCreate() override { handle(AppLifecycleEvent::Create); }
    void onStart() override { handle(AppLifecycleEvent::Start); }
    void onResume() override { handle(AppLifecycleEvent::Resume); }
    void onPause() override { handle(AppLifecycleEvent::Pause); }
    void onStop() override { handle(AppLifecycleEvent::Stop); }
    void onDestroy() override { handle(AppLifecycleEvent::Destroy); }

private:
    void handle(AppLifecycleEvent event)
    {
        m_owner.m_events.tryEmit(event);
        m_owner.m_state.setValue(m_lifecycle.state());
    }

    AppLifecycle& m_owner;
    component::Lifecycle& m_lifecycle;
};

AppLifecycle::AppLifecycle() = default;

AppLifecycle::~AppLifecycle()
{
    // The life cycle is shared and may outlive this object, so the raw pointer is withdrawn before
    // m_callbacks frees the subscriber.
    if (m_callbacks && m_lifecycle) {
        m_lifecycle->unsubscribe(m_callbacks.get());
    }
}

void AppLifecycle::provide(std::shared_ptr<component::Lifecycle> lifecycle)
{
    // Must come before both members are replaced: m_lifecycle still names the old source here, and
    // the assignment to m_callbacks frees the old subscriber.
    if (m_callbacks && m_lifecycle) {
        m_lifecycle->unsubscribe(m_callbacks.get());
    }
    m_lifecycle = std::move(lifecycle);
    m_callbacks = std::make_unique<Callbacks>(*this, *m_lifecycle);
    m_lifecycle->subscribe(m_callbacks.get());
}

coroutines::Task<void> AppLifecycle::suspendWhileBackground() const
{
    // Relies on State being ordered, with Started and Resumed at or above Started.
    co_await m_state.asStateFlow().waitUntil([](State s) { return s >= State::Started; });
}

ApplicationStateLifecycle::ApplicationStateLifecycle(QObject* parent)
    : QObject(parent), m_registry(std::make_shared<component::LifecycleRegistry>())
{
    // The signal reports only changes, so the present state is applied by hand first.
    apply(QGuiApplication::applicationState());
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) { apply(s); });
}

ApplicationStateLifecycle::~ApplicationStateLifecycle()
{
    // Holders of lifecycle() can keep the registry alive after this object, so they are told that
    // it has ended.
    m_registry->onDestroy();
}

void ApplicationStateLifecycle::apply(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: m_registry->moveTo(component::Lifecycle::State::Resumed); break;
    case Qt::ApplicationInactive: m_registry->moveTo(component::Lifecycle::State::Started); break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended: m_registry->moveTo(component::Lifecycle::State::Created); break;
    }
}

} // namespace tanvex::common::lifecycle
