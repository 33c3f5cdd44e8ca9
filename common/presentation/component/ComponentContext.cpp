/*
 * Builds the context of a component and ties a child's context to its parent's. childContext()
 * derives each part from the parent's: a life cycle that follows it, a state keeper filled from
 * its saved state, an instance keeper it retains, and a back handler nested in its own. The
 * parent's factory then joins the parts. The subscriptions are made before the life cycle starts
 * to follow, and destruction takes the child's entries out of the parent again.
 */
#include "common/presentation/component/ComponentContext.h"

#include <QVariantMap>

#include <stdexcept>

namespace tanvex::common::component {

namespace {

class DefaultFactory final : public ComponentContextFactory {
public:
    std::shared_ptr<ComponentContext> create(std::shared_ptr<Lifecycle> lifecycle,
                                             std::shared_ptr<StateKeeper> stateKeeper,
                                             std::shared_ptr<InstanceKeeper> instanceKeeper,
                                             std::shared_ptr<BackHandler> backHandler) override
    {
        return std::make_shared<DefaultComponentContext>(std::move(lifecycle), std::move(stateKeeper),
                                                         std::move(instanceKeeper), std::move(backHandler));
    }
};

// A life cycle that follows one or two others: the lower state of the two, destroyed with
// either.
class FollowingLifecycle final : public LifecycleRegistry, public std::enable_shared_from_this<FollowingLifecycle> {
public:
    FollowingLifecycle(std::shared_ptr<Lifecycle> a, std::shared_ptr<Lifecycle> b)
        : m_a(std::move(a)), m_b(std::move(b))
    {
    }

    // The sources hold plain pointers to the followers owned here, so they must be unsubscribed
    // before m_followers is released.
    ~FollowingLifecycle() override
    {
        for (auto& [source, follower] : m_followers) {
            source->unsubscribe(follower.get());
        }
    }

    // Separate from the constructor because weak_from_this() is empty until a shared_ptr owns the
    // object. Call it once, after the subscribers that need the first transitions are in place.
    void follow()
    {
        for (const auto& source : {m_a, m_b}) {
            if (!source) {
                continue;
            }
            auto follower = std::make_shared<LambdaLifecycleCallbacks>();
            std::weak_ptr<FollowingLifecycle> weak = weak_from_this();
            auto recompute = [weak]() {
                if (auto self = weak.lock()) {
                    self->recompute();
                }
            };
            // Every event leads to the same recalculation from both states, so it does not matter
            // which source moved.
            follower->create = follower->start = follower->resume = follower->pause = follower->stop =
                follower->destroy = recompute;
            m_followers.emplace_back(source, follower);
            source->subscribe(follower.get());
        }
        recompute();
    }

private:
    void recompute()
    {
        const State a = m_a->state();
        // A missing second source counts as Resumed, which leaves the minimum to the first:
        // Started with none gives Started, while Resumed with a Created one gives Created.
        const State b = m_b ? m_b->state() : State::Resumed;
        if (a == State::Destroyed || b == State::Destroyed) {
            onDestroy();
            return;
        }
        const State target = std::min(a, b);
        if (target != State::Initialized) {
            moveTo(target);
        }
    }

    std::shared_ptr<Lifecycle> m_a;
    std::shared_ptr<Lifecycle> m_b;
    std::vector<std::pair<std::shared_ptr<Lifecycle>, std::shared_ptr<LambdaLifecycleCallbacks>>> m_followers;
};

// A child's instance keeper, kept by the parent's.
class KeptKeeper final : public InstanceKeeper::Instance {
public:
    // Shared, so that a child context made again under the same key finds the instances of the
    // earlier one.
    std::shared_ptr<InstanceKeeper> keeper = std::make_shared<InstanceKeeper>();
    void onDestroy() override { keeper->destroy(); }
};

} // namespace

// Replacing null parts here means the getters return usable objects, which childContext() relies
// on when it dereferences them.
DefaultComponentContext::DefaultComponentContext(std::shared_ptr<Lifecycle> lifecycle,
                                                 std::shared_ptr<StateKeeper> stateKeeper,
                                                 std::shared_ptr<InstanceKeeper> instanceKeeper,
                                                 std::shared_ptr<BackHandler> backHandler)
    : m_lifecycle(lifecycle ? std::move(lifecycle) : std::make_shared<LifecycleRegistry>()),
      m_stateKeeper(stateKeeper ? std::move(stateKeeper) : std::make_shared<StateKeeper>()),
      m_instanceKeeper(instanceKeeper ? std::move(instanceKeeper) : std::make_shared<InstanceKeeper>()),
      m_backHandler(backHandler ? std::move(backHandler) : std::make_shared<BackHandler>())
{
}

ComponentContextFactory& DefaultComponentContext::componentContextFactory() const
{
    return factory();
}

ComponentContextFactory& DefaultComponentContext::factory()
{
    static DefaultFactory f;
    return f;
}

std::shared_ptr<ComponentContext> childContext(const ComponentContext& parent, const QString& key,
                                               std::shared_ptr<Lifecycle> own)
{
    auto parentState = parent.stateKeeper();
    // The registered supplier doubles as the mark of a living child. Checking first leaves the
    // parent untouched when this throws; the key is free again once the destroy callback below has
    // unregistered it.
    if (parentState->isRegistered(key)) {
        throw std::logic_error("A child component with the key '" + key.toStdString() + "' already exists");
    }
    auto lifecycle = std::make_shared<FollowingLifecycle>(parent.lifecycle(), std::move(own));

    // saved state
    std::map<QString, QVariant> saved;
    if (auto v = parentState->consume(key)) {
        const QVariantMap map = v->toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            saved[it.key()] = it.value();
        }
    }
    auto state = std::make_shared<StateKeeper>(std::move(saved));
    std::weak_ptr<StateKeeper> weakState = state;
    // The weak pointer keeps the parent from prolonging the life of the child's keeper. If that is
    // gone, an empty map is saved.
    parentState->registerSupplier(key, [weakState]() {
        QVariantMap map;
        if (auto s = weakState.lock()) {
            for (const auto& [k, v] : s->save()) {
                map.insert(k, v);
            }
        }
        return QVariant(map);
    });

    // retained instances
    auto parentInstances = parent.instanceKeeper();
    // The cast gives null both for an absent entry and for one of another type; in either case, or
    // when the keeper was already destroyed, a new one takes its place.
    auto kept = std::dynamic_pointer_cast<KeptKeeper>(parentInstances->get(key));
    if (!kept || kept->keeper->isDestroyed()) {
        parentInstances->remove(key);
        kept = std::make_shared<KeptKeeper>();
        parentInstances->put(key, kept);
    }

    auto back = std::make_shared<ChildBackHandler>(parent.backHandler());

    std::weak_ptr<StateKeeper> weakParentState = parentState;
    std::weak_ptr<InstanceKeeper> weakParentInstances = parentInstances;
    std::weak_ptr<ChildBackHandler> weakBack = back;
    auto keeper = kept->keeper;
    auto context = parent.componentContextFactory().create(lifecycle, state, keeper, back);
    // Parts are captured weakly so that this callback does not keep them alive. The child's keeper
    // is the exception: it must still exist for destroy() after the parent has dropped its entry.
    doOnDestroy(*lifecycle, [weakParentState, weakParentInstances, weakBack, key, keeper]() {
        if (auto s = weakParentState.lock()) {
            s->unregister(key);
        }
        if (auto i = weakParentInstances.lock()) {
            i->remove(key);
        }
        keeper->destroy();
        if (auto b = weakBack.lock()) {
            b->detach();
        }
    });
    // Back goes only to a started child: a screen under another in a stack is only created.
    auto started = std::make_shared<LambdaLifecycleCallbacks>();
    started->start = [weakBack]() {
        if (auto b = weakBack.lock()) {
            b->setStarted(true);
        }
    };
    started->stop = [weakBack]() {
        if (auto b = weakBack.lock()) {
            b->setStarted(false);
        }
    };
    lifecycle->subscribe(started);
    // A new back handler counts as started, so it has to be corrected here for a child that stays
    // below Started; the callbacks above handle later changes.
    back->setStarted(lifecycle->state() >= Lifecycle::State::Started);
    // Comes last because it can move the life cycle at once, and the callbacks above must already
    // be listening.
    lifecycle->follow();
    return context;
}

const std::shared_ptr<ComponentContext>& contextStub()
{
    // A function-local static is created once, even with concurrent first calls, so all callers
    // share the same keepers and back handler.
    static const std::shared_ptr<ComponentContext> stub = std::make_shared<DefaultComponentContext>(nullptr);
    return stub;
}

} // namespace tanvex::common::component
