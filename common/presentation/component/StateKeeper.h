#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>

namespace tanvex::common::component {

// Saved state of a component: what it restores from (consume) and what it will save (register).
// Values are QVariants the owner can store; this program does not keep navigation state across
// launches, so the saved map only lives as long as the process.
class StateKeeper {
public:
    using Supplier = std::function<QVariant()>;

    explicit StateKeeper(std::map<QString, QVariant> saved = {}) : m_saved(std::move(saved)) {}

    // The value saved under `key`, once: a second consume gives none.
    [[nodiscard]] std::optional<QVariant> consume(const QString& key);
    void registerSupplier(const QString& key, Supplier supplier);
    void unregister(const QString& key);
    [[nodiscard]] bool isRegistered(const QString& key) const { return m_suppliers.contains(key); }
    // What every registered supplier gives now.
    [[nodiscard]] std::map<QString, QVariant> save() const;

private:
    std::map<QString, QVariant> m_saved;
    std::map<QString, Supplier> m_suppliers;
};

} // namespace tanvex::common::component
