/*
 * Bridges the shell's window attachment to the shared core entry. On attach it builds a life cycle
 * registry that starts at the shell's current state, subscribes a follower that replays later
 * shell callbacks onto it, then repacks the shell's arguments into two bundles and passes them on
 * with the registry. The registry is shared with the core entry, while the follower refers to it
 * only weakly.
 */
#include "app/entry/TanvexMacOSEntry.h"

#include "app/entry/TanvexCommonMacOSEntry.h"
#include "app/entry/TanvexMacOSIdentity.h"
#include "common/presentation/component/Lifecycle.h"

namespace tanvex::app::entry {

namespace {

common::component::Lifecycle::State stateOf(shell::LifecycleState state)
{
    using State = common::component::Lifecycle::State;
    switch (state) {
    case shell::LifecycleState::Initialized: return State::Initialized;
    case shell::LifecycleState::Created: return State::Created;
    case shell::LifecycleState::Started: return State::Started;
    case shell::LifecycleState::Resumed: return State::Resumed;
    case shell::LifecycleState::Destroyed: return State::Destroyed;
    }
    // Reached only by a value outside the listed enumerators. With no default label, compilers can
    // warn when a new state is left unmapped.
    return State::Initialized;
}

} // namespace

// Moves the component life cycle with every callback of the shell's.
class TanvexMacOSEntry::Follower final : public shell::LifecycleCallbacks {
public:
    explicit Follower(std::weak_ptr<common::component::LifecycleRegistry> target) : m_target(std::move(target)) {}
    void onCreate() override
    {
        with([](auto& l) { l.onCreate(); });
    }
    void onStart() override
    {
        with([](auto& l) { l.onStart(); });
    }
    void onResume() override
    {
        with([](auto& l) { l.onResume(); });
    }
    void onPause() override
    {
        with([](auto& l) { l.onPause(); });
    }
    void onStop() override
    {
        with([](auto& l) { l.onStop(); });
    }
    void onDestroy() override
    {
        with([](auto& l) { l.onDestroy(); });
    }

private:
    template <class F>
    void with(F f)
    {
        // The lock keeps the registry alive for the whole call. Once the registry is gone, a late
        // shell callback does nothing.
        if (auto target = m_target.lock()) {
            f(*target);
        }
    }
    std::weak_ptr<common::component::LifecycleRegistry> m_target;
};

TanvexMacOSEntry::TanvexMacOSEntry(std::shared_ptr<TanvexCommonMacOSEntry> entry)
    : m_entry(entry ? std::move(entry) : TanvexCommonMacOSEntry::shared())
{
}

TanvexMacOSEntry::~TanvexMacOSEntry() = default;

void TanvexMacOSEntry::attachWindow(const shell::AttachArguments& arguments)
{
    // Seeding from the current state matters when the shell is already under way: attached at
    // Started, the registry begins at Started and the next onResume moves it on from there.
    m_lifecycle = std::make_shared<common::component::LifecycleRegistry>(stateOf(arguments.lifecycle->state()));
    m_follower = std::make_shared<Follower>(m_lifecycle);
    // Subscribed before the core attaches, so a move reported during attach already reaches the
    // registry.
    arguments.lifecycle->subscribe(m_follower);

    AttachObjects objects;
    objects.openVPN = arguments.openVPN;
    objects.firebase = arguments.firebase;
    objects.utils = arguments.appleUtils;
    objects.window = arguments.window;
    objects.identity = TanvexMacOSIdentity::instance();
    objects.macAppUpdateHelper = arguments.macAppUpdateHelper;
    DesktopServices desktop;
    desktop.mtls = arguments.mtls;
    desktop.keychain = arguments.keychain;
    desktop.readyUpdatePath = arguments.readyUpdatePath;
    m_entry->attach(std::move(objects), m_lifecycle, std::move(desktop));
}

} // namespace tanvex::app::entry
