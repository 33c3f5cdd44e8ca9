#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/di/Registry.h"
#include "common/presentation/component/ComponentContext.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tanvex::common::presentation {

// The base of every view model: a component of one stack entry, pop-up slot, modal slot or
// parent view model, living as long as its component context's life cycle.
//
// - viewModelScope: a supervisor scope on the main thread whose failures are reported as
//   non-fatal (app::tanvexScope); work launched there ends with the view model.
// - When the life cycle is destroyed, viewModelScope is cancelled first, then cleanUp() runs,
//   once. A context already destroyed at construction cancels the scope at once, and
//   makeViewModel runs cleanUp as soon as the object is complete (a constructor cannot call an
//   override). A view model constructed some other way cleans up when the event loop turns.
// - A view model deleted before its life cycle ends abandons its scope: no code of its
//   coroutines runs after that (their frames are destroyed, never resumed), since the
//   subclass's members are already gone.
// - The view model is a QObject so QML can hold it; screen view models add their state as a
//   Q_PROPERTY notified by stateChanged().
class BaseVM : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("View models are made by the registry")

public:
    explicit BaseVM(std::shared_ptr<component::ComponentContext> componentContext, QObject* parent = nullptr);
    ~BaseVM() override;

    [[nodiscard]] const std::shared_ptr<component::ComponentContext>& componentContext() const { return m_context; }
    [[nodiscard]] virtual std::shared_ptr<component::BackHandler> backHandler() const
    {
        return m_context->backHandler();
    }
    [[nodiscard]] virtual component::ComponentContextFactory& componentContextFactory() const
    {
        return m_context->componentContextFactory();
    }
    [[nodiscard]] virtual std::shared_ptr<component::InstanceKeeper> instanceKeeper() const
    {
        return m_context->instanceKeeper();
    }
    [[nodiscard]] virtual std::shared_ptr<component::Lifecycle> lifecycle() const { return m_context->lifecycle(); }
    [[nodiscard]] virtual std::shared_ptr<component::StateKeeper> stateKeeper() const
    {
        return m_context->stateKeeper();
    }

    [[nodiscard]] const coroutines::CoroutineScope& viewModelScope() const { return m_scope; }

    // Asks the registry for a T made with a child context of this view model under `name` (its
    // life cycle follows this one) and then `extraArgs`, as definition parameters in that order.
    template <class T, class... A>
    [[nodiscard]] std::shared_ptr<T> getChild(const QString& name, std::shared_ptr<A>... extraArgs)
    {
        di::Parameters params;
        params.add<component::ComponentContext>(component::childContext(*m_context, name));
        (params.add<A>(std::move(extraArgs)), ...);
        return app::koin().get<T>(params);
    }

protected:
    // Runs once when the life cycle is destroyed, after viewModelScope was cancelled.
    virtual void cleanUp() {}

Q_SIGNALS:
    // The state changed (screen view models' Q_PROPERTY state).
    void stateChanged();

private:
    template <class T, class... A>
    friend std::shared_ptr<T> makeViewModel(A&&... args);

    // The object is complete: a context destroyed before it was made is handled now.
    void constructed();
    void onLifecycleDestroyed();

    std::shared_ptr<component::ComponentContext> m_context;
    coroutines::CoroutineScope m_scope;
    bool m_cleanedUp = false;
};

// Makes a view model of type T from `args`. When its context is already destroyed, its scope is
// cancelled and its cleanUp has run by the time this returns.
template <class T, class... A>
[[nodiscard]] std::shared_ptr<T> makeViewModel(A&&... args)
{
    static_assert(std::is_base_of_v<BaseVM, T>, "makeViewModel makes view models");
    auto vm = std::make_shared<T>(std::forward<A>(args)...);
    static_cast<BaseVM&>(*vm).constructed();
    return vm;
}

// A pop-up's view model: told when the pop-up is dismissed (by default nothing happens).
class PopUpVM {
public:
    virtual ~PopUpVM() = default;
    virtual void onDismiss() {}
};

// The mark of a screen's view model.
class ScreenVM {
public:
    virtual ~ScreenVM() = default;
};

// A stream that, when collected, waits 500 ms, then collects `flow` and runs `block` on each
// value before passing it on. Callers collect it in viewModelScope.
template <class T, class F>
[[nodiscard]] coroutines::Flow<T> onEachVM(coroutines::Flow<T> flow, F block)
{
    return coroutines::Flow<T>([flow = std::move(flow), block = std::move(block)](coroutines::Collector<T> down) {
        return [](coroutines::Flow<T> f, F b, coroutines::Collector<T> d) -> coroutines::Task<void> {
            co_await coroutines::delay(500);
            co_await f.collect([b, d](T v) -> coroutines::Task<void> {
                if constexpr (std::is_same_v<std::invoke_result_t<const F&, T>, coroutines::Task<void>>) {
                    co_await b(v);
                } else {
                    b(v);
                }
                co_await d(std::move(v));
            });
        }(flow, block, std::move(down));
    });
}

// Registers with the view model's back handler an enabled callback of `priority` whose back
// action runs `block` (screens and pop-ups use priority 0, the root view model the largest).
// The returned callback can be disabled later.
std::shared_ptr<component::BackCallback> onBackPressed(BaseVM& owner, int priority, std::function<void()> block);
// The same with a suspending block, launched in the view model's scope on each back event.
std::shared_ptr<component::BackCallback> onBackPressed(BaseVM& owner, int priority,
                                                       std::function<coroutines::Task<void>()> block);

} // namespace tanvex::common::presentation
