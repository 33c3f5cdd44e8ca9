/*
 * Hands out previously saved values once each and collects new ones from suppliers. The two maps
 * are separate, so save() does not carry over values nobody consumed.
 */
#include "common/presentation/component/StateKeeper.h"

namespace tanvex::common::component {

std::optional<QVariant> StateKeeper::consume(const QString& key)
{
    auto it = m_saved.find(key);
    if (it == m_saved.end()) {
        return std::nullopt;
    }
    QVariant v = std::move(it->second);
    m_saved.erase(it);
    return v;
}

void StateKeeper::registerSupplier(const QString& key, Supplier supplier)
{
    // A second supplier under the same key replaces the first.
    m_suppliers[key] = std::move(supplier);
}

void StateKeeper::unregister(const QString& key)
{
    m_suppliers.erase(key);
}

std::map<QString, QVariant> StateKeeper::save() const
{
    std::map<QString, QVariant> out;
    for (const auto& [key, supplier] : m_suppliers) {
        out[key] = supplier();
    }
    return out;
}

} // namespace tanvex::common::component
