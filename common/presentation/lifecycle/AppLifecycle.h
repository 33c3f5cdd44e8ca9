#pragma once

#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/presentation/component/Lifecycle.h"

#include <QObject>

#include <memory>

namespace tanvex::common::lifecycle {

enum class AppLifecycleEvent { Create, Start, Resume, Pause, Stop, Destroy };

[[nodiscard]] QString toString(AppLifecycleEvent event);

// The application's life cycle for code that holds no component: the current state and a
// stream of events. Attach the root component's life cycle with provide(); until then the state
// is Destroyed. Events reach the collectors present when they happen; none waits for them.
class AppLifecycle {
public:
    using State = component::Lifecycle::State;

    AppLifecycle();
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Follows `lifecycle` from its next callback on (the last call wins). The state is not read
    // here: it changes when the life cycle calls back.
    void provide(std::shared_ptr<component::Lifecycle> lifecycle);

    [[nodiscard]] coroutines::StateFlow<State> appLifecycleState() const { return m_state.asStateFlow(); }
    [[nodiscard]] coroutines::SharedFlow<AppLifecycleEvent> events() const { return m_events.asSharedFlow(); }

    // Returns once the state is Started or Resumed (at once when it already is).
    [[nodiscard]] coroutines::Task<void> suspendWhileBackground() const;

private:
    class Callbacks;

    coroutines::MutableStateFlow<State> m_state{State::Destroyed};
    // Room for bursts so that offering never fails while collectors catch up.
    coroutines::MutableSharedFlow<AppLifecycleEvent> m_events{0, 256};
    std::unique_ptr<Callbacks> m_callbacks;
    std::shared_ptr<component::Lifecycle> m_lifecycle;
};

// A life cycle driven by the application's state: active is Resumed, inactive Started, hidden
// or suspended Created. It starts at the state the application has now and is destroyed with
// this object.
class ApplicationStateLifecycle : public QObject {
public:
    explicit ApplicationStateLifecycle(QObject* parent = nullptr);
    ~ApplicationStateLifecycle() override;

    [[nodiscard]] std::shared_ptr<component::Lifecycle> lifecycle() const { return m_registry; }
    // Applies an application state (what the application reports).
    void apply(Qt::ApplicationState state);

private:
    std::shared_ptr<component::LifecycleRegistry> m_registry;
};

} // namespace tanvex::common::lifecycle
