/*
 * Sends a back event to one chosen callback and passes news of a possible change of that choice
 * upwards. A handler listens to its registered callbacks and forwards their changes to its own
 * listener. A child handler uses that listener to keep a proxy callback in its parent up to date,
 * so nested handlers form a chain: changes travel up through the proxies and a back event travels
 * down through them.
 */
#include "common/presentation/component/BackHandler.h"

#include <algorithm>

namespace tanvex::common::component {

void BackCallback::setEnabled(bool enabled)
{
    // Stopping at an equal value keeps an unchanged proxy from waking the handlers above it.
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (m_listener) {
        m_listener();
    }
}

void BackCallback::setPriority(int priority)
{
    if (priority == m_priority) {
        return;
    }
    m_priority = priority;
    if (m_listener) {
        m_listener();
    }
}

void BackHandler::registerCallback(const std::shared_ptr<BackCallback>& callback)
{
    if (isRegistered(callback)) {
        return;
    }
    m_callbacks.push_back(callback);
    callback->setChangeListener([this]() { changed(); });
    changed();
}

void BackHandler::unregisterCallback(const std::shared_ptr<BackCallback>& callback)
{
    auto it = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
    if (it == m_callbacks.end()) {
        return;
    }
    (*it)->setChangeListener({});
    m_callbacks.erase(it);
    changed();
}

bool BackHandler::isRegistered(const std::shared_ptr<BackCallback>& callback) const
{
    return std::find(m_callbacks.begin(), m_callbacks.end(), callback) != m_callbacks.end();
}

std::shared_ptr<BackCallback> BackHandler::chosen() const
{
    std::shared_ptr<BackCallback> best;
    for (const auto& c : m_callbacks) {
        // With >= a later callback wins a tie: for enabled priorities 0, 5, 5 the third is chosen.
        if (c->isEnabled() && (!best || c->priority() >= best->priority())) {
            best = c;
        }
    }
    return best;
}

bool BackHandler::isEnabled() const
{
    return chosen() != nullptr;
}

int BackHandler::topPriority() const
{
    auto c = chosen();
    return c ? c->priority() : BackCallback::PriorityDefault;
}

bool BackHandler::back()
{
    // This copy keeps the callback alive even if its action unregisters it.
    auto c = chosen();
    if (!c) {
        return false;
    }
    c->onBack();
    return true;
}

void BackHandler::changed()
{
    if (m_listener) {
        m_listener();
    }
}

ChildBackHandler::ChildBackHandler(std::shared_ptr<BackHandler> parent) : m_parent(std::move(parent))
{
    m_proxy = std::make_shared<BackCallback>([this]() { back(); }, false);
    m_parent->registerCallback(m_proxy);
    // Takes the handler's one listener slot; setting another listener on a child would cut it off
    // from its parent.
    setChangeListener([this]() { sync(); });
}

ChildBackHandler::~ChildBackHandler()
{
    detach();
}

// Clearing m_parent makes a second call do nothing, so the destructor may follow an explicit
// detach.
void ChildBackHandler::detach()
{
    if (m_parent) {
        m_parent->unregisterCallback(m_proxy);
        m_parent.reset();
    }
}

void ChildBackHandler::setStarted(bool started)
{
    m_started = started;
    sync();
}

void ChildBackHandler::sync()
{
    m_proxy->setPriority(topPriority());
    m_proxy->setEnabled(m_started && isEnabled());
}

} // namespace tanvex::common::component
