#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tanvex::common::component {

// One way of handling "back": a priority (higher first) and an enabled flag that may change.
class BackCallback {
public:
    static constexpr int PriorityDefault = 0;
    static constexpr int PriorityMax = std::numeric_limits<int>::max();

    explicit BackCallback(std::function<void()> onBack, bool enabled = true, int priority = PriorityDefault)
        : m_onBack(std::move(onBack)), m_enabled(enabled), m_priority(priority)
    {
    }
    virtual ~BackCallback() = default;

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] int priority() const { return m_priority; }
    void setPriority(int priority);
    virtual void onBack() { m_onBack(); }

    // Called when the enabled flag or the priority changes.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    std::function<void()> m_onBack;
    std::function<void()> m_listener;
    bool m_enabled;
    int m_priority;
};

// The back callbacks of a component. A back event goes to the enabled callback with the highest
// priority; among equal priorities the one registered last.
class BackHandler {
public:
    virtual ~BackHandler() = default;

    void registerCallback(const std::shared_ptr<BackCallback>& callback);
    void unregisterCallback(const std::shared_ptr<BackCallback>& callback);
    [[nodiscard]] bool isRegistered(const std::shared_ptr<BackCallback>& callback) const;

    // True when some enabled callback would take a back event.
    [[nodiscard]] bool isEnabled() const;
    // The highest priority among the enabled callbacks (PriorityDefault when none).
    [[nodiscard]] int topPriority() const;
    // Gives the event to the chosen callback; false when no callback is enabled.
    bool back();

    // Called whenever isEnabled() or topPriority() may have changed.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    [[nodiscard]] std::shared_ptr<BackCallback> chosen() const;
    void changed();

    std::vector<std::shared_ptr<BackCallback>> m_callbacks;
    std::function<void()> m_listener;
};

// A component's own back handler inside its parent's: registered in the parent as one callback
// that is enabled while this handler is and the component is started (a screen under another
// takes no back), with this handler's top priority.
class ChildBackHandler : public BackHandler {
public:
    explicit ChildBackHandler(std::shared_ptr<BackHandler> parent);
    ~ChildBackHandler() override;
    ChildBackHandler(const ChildBackHandler&) = delete;
    ChildBackHandler& operator=(const ChildBackHandler&) = delete;

    // Whether the component is started; a new handler counts as started.
    void setStarted(bool started);
    // Leaves the parent (the component is destroyed).
    void detach();

private:
    void sync();

    std::shared_ptr<BackHandler> m_parent;
    std::shared_ptr<BackCallback> m_proxy;
    bool m_started = true;
};

} // namespace tanvex::common::component
