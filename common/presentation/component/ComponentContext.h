#pragma once

#include "common/presentation/component/BackHandler.h"
#include "common/presentation/component/InstanceKeeper.h"
#include "common/presentation/component/Lifecycle.h"
#include "common/presentation/component/StateKeeper.h"

#include <QString>

#include <memory>

namespace tanvex::common::component {

class ComponentContext;

// Makes the contexts of child components.
class ComponentContextFactory {
public:
    virtual ~ComponentContextFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<ComponentContext> create(std::shared_ptr<Lifecycle> lifecycle,
                                                                   std::shared_ptr<StateKeeper> stateKeeper,
                                                                   std::shared_ptr<InstanceKeeper> instanceKeeper,
                                                                   std::shared_ptr<BackHandler> backHandler) = 0;
};

// What a component (a view model) is given by the stack, slot or parent that holds it: its life
// cycle, its saved state, its retained instances, its back handler and a factory of contexts
// for its children.
class ComponentContext {
public:
    virtual ~ComponentContext() = default;
    [[nodiscard]] virtual std::shared_ptr<Lifecycle> lifecycle() const = 0;
    [[nodiscard]] virtual std::shared_ptr<StateKeeper> stateKeeper() const = 0;
    [[nodiscard]] virtual std::shared_ptr<InstanceKeeper> instanceKeeper() const = 0;
    [[nodiscard]] virtual std::shared_ptr<BackHandler> backHandler() const = 0;
    [[nodiscard]] virtual ComponentContextFactory& componentContextFactory() const = 0;
};

// A context of the given parts; missing parts are made fresh.
class DefaultComponentContext final : public ComponentContext {
public:
    explicit DefaultComponentContext(std::shared_ptr<Lifecycle> lifecycle,
                                     std::shared_ptr<StateKeeper> stateKeeper = nullptr,
                                     std::shared_ptr<InstanceKeeper> instanceKeeper = nullptr,
                                     std::shared_ptr<BackHandler> backHandler = nullptr);

    [[nodiscard]] std::shared_ptr<Lifecycle> lifecycle() const override { return m_lifecycle; }
    [[nodiscard]] std::shared_ptr<StateKeeper> stateKeeper() const override { return m_stateKeeper; }
    [[nodiscard]] std::shared_ptr<InstanceKeeper> instanceKeeper() const override { return m_instanceKeeper; }
    [[nodiscard]] std::shared_ptr<BackHandler> backHandler() const override { return m_backHandler; }
    [[nodiscard]] ComponentContextFactory& componentContextFactory() const override;

    // The factory of DefaultComponentContext.
    [[nodiscard]] static ComponentContextFactory& factory();

private:
    std::shared_ptr<Lifecycle> m_lifecycle;
    std::shared_ptr<StateKeeper> m_stateKeeper;
    std::shared_ptr<InstanceKeeper> m_instanceKeeper;
    std::shared_ptr<BackHandler> m_backHandler;
};

// The context of a child of `parent` under `key`. Its life cycle follows the parent's, and
// also `own` when given (the lower of the two states; destroyed when either is). Its saved
// state is kept in the parent's under `key`, its instances in the parent's instance keeper
// under `key` (the same keeper again for the same key while the parent lives), and its back
// handler sits inside the parent's. When it is destroyed, all three leave the parent.
// A key that already has a living child in the parent's state keeper is a logic error.
[[nodiscard]] std::shared_ptr<ComponentContext> childContext(const ComponentContext& parent, const QString& key,
                                                             std::shared_ptr<Lifecycle> own = nullptr);

// The process-wide context of components that belong to no stack (preview view models): a
// life cycle left in its initial state, empty keepers and back handler. Made on first use.
[[nodiscard]] const std::shared_ptr<ComponentContext>& contextStub();

} // namespace tanvex::common::component
