#pragma once

#include "common/core/di/Parameters.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tanvex::common::di {

class Registry;

// Demangled name of a type, for error messages.
[[nodiscard]] QString typeName(std::type_index type);

// Where a definition is registered: (type, qualifier); every key lives in the root scope.
struct Key {
    std::type_index type;
    QString qualifier;

    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
};

enum class DefinitionKind { Singleton, Factory };

// One entry of a module. Immutable once its module is built; the registry keeps singleton
// instances per registry, not here.
class Definition {
public:
    using Creator = std::function<std::shared_ptr<void>(Registry&, const Parameters&)>;
    using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

    Definition(std::type_index primary, QString qualifier, DefinitionKind kind, bool createdAtStart, Creator create)
        : m_primary(primary),
          m_qualifier(std::move(qualifier)),
          m_kind(kind),
          m_createdAtStart(createdAtStart),
          m_create(std::move(create))
    {
    }

    [[nodiscard]] std::type_index primaryType() const { return m_primary; }
    [[nodiscard]] const QString& qualifier() const { return m_qualifier; }
    [[nodiscard]] DefinitionKind kind() const { return m_kind; }
    [[nodiscard]] bool isSingleton() const { return m_kind == DefinitionKind::Singleton; }
    // Created while the registry starts (singletons only; a factory so marked is not).
    [[nodiscard]] bool createdAtStart() const { return m_createdAtStart && isSingleton(); }
    // The definition's identity: its primary key.
    [[nodiscard]] Key identity() const { return Key{m_primary, m_qualifier}; }
    [[nodiscard]] const std::vector<std::pair<std::type_index, Caster>>& boundTypes() const { return m_bound; }
    [[nodiscard]] bool registersAs(std::type_index type) const;
    // "[Singleton: 'Type']" or "[Factory: 'Type', qualifier: 'q']".
    [[nodiscard]] QString describe() const;

    // Builds a new object (a pointer to the primary type).
    [[nodiscard]] std::shared_ptr<void> create(Registry& registry, const Parameters& params) const
    {
        return m_create(registry, params);
    }
    // The object seen as `type` (the primary type or a bound type).
    [[nodiscard]] std::shared_ptr<void> viewAs(std::type_index type, const std::shared_ptr<void>& object) const;

private:
    friend class Module;
    std::type_index m_primary;
    QString m_qualifier;
    DefinitionKind m_kind;
    bool m_createdAtStart;
    Creator m_create;
    std::vector<std::pair<std::type_index, Caster>> m_bound;
};

// Options of a definition, given when it is declared.
struct DefinitionOptions {
    Qualifier qualifier;
    bool createdAtStart = false;
};

// A group of definitions and included modules. A module value is built once by create() and
// then only read:
//
//   static const auto module = Module::create([](Module& m) {
//       m.single<LoadingIndicationManager>([] { return std::make_shared<LoadingIndicationManager>(); });
//       m.factory<AppUtilsImpl>([](Registry& r) { return std::make_shared<AppUtilsImpl>(r.get<DeviceUtils>()); })
//           .bind<AppUtils>();
//       m.includes(otherModule());
//   });
//
// Keys are written as the body runs: a definition writes its primary type, then each bound type
// in binding order. A second definition of a key in the same module replaces the first in place.
class Module {
public:
    template <class T>
    class Binder {
    public:
        Binder(Module& module, std::shared_ptr<Definition> def) : m_module(module), m_def(std::move(def)) {}

        // Registers the definition under I too (with the same qualifier).
        template <class I>
        Binder& bind()
        {
            static_assert(std::is_convertible_v<T*, I*>, "a definition can only be bound to a base of its type");
            const std::type_index type(typeid(I));
            m_def->m_bound.emplace_back(type, [](const std::shared_ptr<void>& object) -> std::shared_ptr<void> {
                return std::static_pointer_cast<I>(std::static_pointer_cast<T>(object));
            });
            m_module.write(Key{type, m_def->qualifier()}, m_def);
            return *this;
        }

    private:
        Module& m_module;
        std::shared_ptr<Definition> m_def;
    };

    [[nodiscard]] static std::shared_ptr<const Module> create(const std::function<void(Module&)>& body);

    // `create` is callable as (Registry&, const Parameters&), (Registry&) or (), returning a
    // std::shared_ptr to T (or to a type derived from T).
    template <class T, class F>
    Binder<T> single(F&& create, DefinitionOptions options = {})
    {
        return declare<T>(DefinitionKind::Singleton, std::forward<F>(create), std::move(options));
    }
    template <class T, class F>
    Binder<T> factory(F&& create, DefinitionOptions options = {})
    {
        return declare<T>(DefinitionKind::Factory, std::forward<F>(create), std::move(options));
    }

    // Appends included modules (where in the body does not matter).
    void includes(std::shared_ptr<const Module> module) { m_includes.push_back(std::move(module)); }
    template <class... M>
    void includes(std::shared_ptr<const Module> first, M... rest)
    {
        includes(std::move(first));
        (includes(std::move(rest)), ...);
    }

    [[nodiscard]] const std::vector<std::pair<Key, std::shared_ptr<const Definition>>>& index() const
    {
        return m_index;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<const Module>>& included() const { return m_includes; }
    // This module's created-at-start singletons, in definition order.
    [[nodiscard]] const std::vector<std::shared_ptr<const Definition>>& createdAtStart() const { return m_atStart; }

private:
    Module() = default;

    template <class T, class F>
    Binder<T> declare(DefinitionKind kind, F&& create, DefinitionOptions options)
    {
        Definition::Creator creator =
            [fn = std::forward<F>(create)](Registry& r, const Parameters& p) mutable -> std::shared_ptr<void> {
            std::shared_ptr<T> object;
            if constexpr (std::invocable<F&, Registry&, const Parameters&>) {
                object = fn(r, p);
            } else if constexpr (std::invocable<F&, Registry&>) {
                object = fn(r);
            } else {
                static_assert(std::invocable<F&>,
                              "a creation function takes (Registry&, const Parameters&), (Registry&) or ()");
                object = fn();
            }
            return object;
        };
        auto def = std::make_shared<Definition>(std::type_index(typeid(T)), options.qualifier.name, kind,
                                                options.createdAtStart, std::move(creator));
        write(def->identity(), def);
        if (def->createdAtStart()) {
            m_atStart.push_back(def);
        }
        return Binder<T>(*this, std::move(def));
    }

    void write(const Key& key, const std::shared_ptr<const Definition>& def);

    std::vector<std::pair<Key, std::shared_ptr<const Definition>>> m_index;
    std::unordered_map<Key, std::size_t, KeyHash> m_positions;
    std::vector<std::shared_ptr<const Module>> m_includes;
    std::vector<std::shared_ptr<const Definition>> m_atStart;
};

} // namespace tanvex::common::di
