#pragma once

#include "common/core/di/Module.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tanvex::common::di {

// A request that no definition and no parameter answers.
class NoDefinitionError : public std::runtime_error {
public:
    NoDefinitionError(std::type_index type, const QString& qualifier);
    [[nodiscard]] std::type_index type() const { return m_type; }
    [[nodiscard]] const QString& qualifier() const { return m_qualifier; }

private:
    std::type_index m_type;
    QString m_qualifier;
};

// A creation function failed; cause() is what it threw.
class InstanceCreationError : public std::runtime_error {
public:
    InstanceCreationError(const QString& definition, std::exception_ptr cause, const QString& causeText);
    [[nodiscard]] std::exception_ptr cause() const { return m_cause; }

private:
    std::exception_ptr m_cause;
};

// A repeated key while the registry was started with overriding disallowed.
class DefinitionOverrideError : public std::runtime_error {
public:
    explicit DefinitionOverrideError(const QString& definition);
};

// The service registry: definitions from modules, one root scope.
//
// - start() flattens the modules depth-first (a module before its includes, includes in list
//   order, each module once), loads them in that order and creates the created-at-start
//   singletons in the order they were declared.
// - A later definition of a key replaces an earlier one; the key keeps its first position.
// - get() answers from the request's parameters first, then (for a request without qualifier)
//   from the parameters of the innermost request with parameters running on this thread, then
//   from the index. Singletons are created once per registry (concurrent first requests create
//   one instance); factories on every request.
// - getAll() walks the index in insertion order and returns one object per distinct definition
//   registered under the type (primary or bound).
class Registry {
public:
    // Told, on the building thread, when a definition starts building an object (before its
    // creation function runs) and when that build ends: singletons once, factories on every
    // request, the created-at-start singletons while start() runs. The builds a creation function
    // starts are told between its own Started and end. Must not look anything up in the registry.
    enum class CreationStep { Started, Built, Failed };
    using CreationListener = std::function<void(const Definition&, CreationStep)>;

    [[nodiscard]] static std::shared_ptr<Registry> start(const std::vector<std::shared_ptr<const Module>>& modules,
                                                         bool allowOverride = true);
    [[nodiscard]] static std::shared_ptr<Registry> start(const std::vector<std::shared_ptr<const Module>>& modules,
                                                         bool allowOverride, CreationListener onCreate);

    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry();

    template <class T>
    [[nodiscard]] std::shared_ptr<T> get(const Qualifier& qualifier = {}, const Parameters& params = {})
    {
        return std::static_pointer_cast<T>(resolve(std::type_index(typeid(T)), qualifier.name, params));
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> get(const Parameters& params)
    {
        return get<T>(Qualifier{}, params);
    }

    template <class T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> getAll()
    {
        std::vector<std::shared_ptr<T>> out;
        for (auto& object : resolveAll(std::type_index(typeid(T)))) {
            out.push_back(std::static_pointer_cast<T>(std::move(object)));
        }
        return out;
    }

    // The modules in the order they were loaded.
    [[nodiscard]] const std::vector<std::shared_ptr<const Module>>& loadOrder() const { return m_loadOrder; }

private:
    struct Slot;

    explicit Registry(bool allowOverride);
    void load(const Module& module);
    void createAtStart();
    [[nodiscard]] std::shared_ptr<const Definition> lookup(const Key& key) const;
    [[nodiscard]] std::shared_ptr<void> resolve(std::type_index type, const QString& qualifier,
                                                const Parameters& params);
    [[nodiscard]] std::vector<std::shared_ptr<void>> resolveAll(std::type_index type);
    [[nodiscard]] std::shared_ptr<void> instance(const std::shared_ptr<const Definition>& def,
                                                 const Parameters& params);

    bool m_allowOverride;
    CreationListener m_onCreate;
    mutable std::mutex m_lock;
    std::vector<std::pair<Key, std::shared_ptr<const Definition>>> m_index;
    std::unordered_map<Key, std::size_t, KeyHash> m_positions;
    std::vector<std::shared_ptr<const Definition>> m_atStart;
    std::unordered_map<const Definition*, std::unique_ptr<Slot>> m_slots;
    std::vector<std::shared_ptr<const Module>> m_loadOrder;
};

} // namespace tanvex::common::di
