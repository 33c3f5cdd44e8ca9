/*
 * Files shared instances under string keys until destroy(), which the destructor also runs, tells
 * them of the end; from then on nothing is stored.
 */
#include "common/presentation/component/InstanceKeeper.h"

namespace tanvex::common::component {

InstanceKeeper::~InstanceKeeper()
{
    destroy();
}

std::shared_ptr<InstanceKeeper::Instance> InstanceKeeper::get(const QString& key) const
{
    auto it = m_instances.find(key);
    return it == m_instances.end() ? nullptr : it->second;
}

bool InstanceKeeper::put(const QString& key, std::shared_ptr<Instance> instance)
{
    // After destroy() no later call would tell a newcomer, so it gets its onDestroy here.
    if (m_destroyed) {
        instance->onDestroy();
        return false;
    }
    return m_instances.emplace(key, std::move(instance)).second;
}

std::shared_ptr<InstanceKeeper::Instance> InstanceKeeper::remove(const QString& key)
{
    auto node = m_instances.extract(key);
    return node.empty() ? nullptr : node.mapped();
}

void InstanceKeeper::destroy()
{
    if (m_destroyed) {
        return;
    }
    m_destroyed = true;
    // The map is emptied before the calls, so an onDestroy that uses this keeper cannot disturb
    // the loop.
    auto instances = std::move(m_instances);
    m_instances.clear();
    for (auto& [key, instance] : instances) {
        instance->onDestroy();
    }
}

} // namespace tanvex::common::component
