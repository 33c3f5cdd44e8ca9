/*
 * Turns a list of modules into one table of definitions and creates objects from it on request.
 * Starting flattens the module graph, loads each module's keys in that order and then creates the
 * singletons marked for start-up. A request is answered from parameters first and from the table
 * second, and creation functions call back into the registry for their own dependencies. The
 * registry lock guards only the tables and is released before any creation function runs; each
 * singleton has a lock of its own. Two thread-local stacks carry the parameters and the creations
 * in progress through nested requests.
 */
#include "common/core/di/Registry.h"

#include <QHash>

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <unordered_set>

namespace tanvex::common::di {

namespace {

// Parameters of the requests with parameters now being served on this thread, innermost last.
thread_local std::vector<const Parameters*> t_parameterStack;
// Singletons now being created on this thread (to report a dependency cycle instead of hanging).
thread_local std::vector<const void*> t_creating;

// Makes a request's parameters visible to nested requests while its object is built. Empty
// parameters are not pushed, so a dependency requested without any still sees those of the
// enclosing request. Only the address is stored, so the parameters must outlive the frame.
struct ParameterFrame {
    bool pushed;
    explicit ParameterFrame(const Parameters& params) : pushed(!params.isEmpty())
    {
        if (pushed) {
            t_parameterStack.push_back(&params);
        }
    }
    ~ParameterFrame()
    {
        if (pushed) {
            t_parameterStack.pop_back();
        }
    }
    // A copy would pop the stack a second time.
    ParameterFrame(const ParameterFrame&) = delete;
    ParameterFrame& operator=(const ParameterFrame&) = delete;
};

QString describeKey(std::type_index type, const QString& qualifier)
{
    QString text = QStringLiteral("'%1'").arg(typeName(type));
    if (!qualifier.isEmpty()) {
        text += QStringLiteral(" and qualifier '%1'").arg(qualifier);
    }
    return text;
}

// Rethrows the exception to get at its type. The pointer must not be null, which holds for a
// caller inside a catch block.
QString exceptionText(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

QString typeName(std::type_index type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence the free() below, which also accepts
    // null. When demangling fails the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromUtf8(demangled) : QString::fromUtf8(type.name());
    std::free(demangled);
    return name;
}

std::size_t KeyHash::operator()(const Key& k) const noexcept
{
    return k.type.hash_code() ^ (qHash(k.qualifier) * 31u);
}

bool Definition::registersAs(std::type_index type) const
{
    if (m_primary == type) {
        return true;
    }
    return std::any_of(m_bound.begin(), m_bound.end(), [type](const auto& b) { return b.first == type; });
}

QString Definition::describe() const
{
    QString text =
        QStringLiteral("[%1: '%2'")
            .arg(isSingleton() ? QStringLiteral("Singleton") : QStringLiteral("Factory"), typeName(m_primary));
    if (!m_qualifier.isEmpty()) {
        text += QStringLiteral(", qualifier: '%1'").arg(m_qualifier);
    }
    return text + QLatin1Char(']');
}

// The object must point to the primary type. The stored cast is needed because a base can sit at a
// different address inside the object, and a void pointer cannot be adjusted later.
std::shared_ptr<void> Definition::viewAs(std::type_index type, const std::shared_ptr<void>& object) const
{
    if (type == m_primary) {
        return object;
    }
    for (const auto& [bound, cast] : m_bound) {
        if (bound == type) {
            return cast(object);
        }
    }
    return object;
}

std::shared_ptr<const Module> Module::create(const std::function<void(Module&)>& body)
{
    // The constructor is private, so make_shared cannot be used here. Returning a pointer to const
    // ends the writing phase.
    std::shared_ptr<Module> module(new Module());
    body(*module);
    return module;
}

void Module::write(const Key& key, const std::shared_ptr<const Definition>& def)
{
    auto it = m_positions.find(key);
    if (it == m_positions.end()) {
        m_positions.emplace(key, m_index.size());
        m_index.emplace_back(key, def);
        return;
    }
    auto& slot = m_index[it->second].second;
    // A replaced definition must not be created at start any more. The second test covers a
    // definition bound to its own primary type, which writes its key twice and would otherwise
    // remove itself. A new definition joins the start list only after this write, so it is not
    // affected.
    if (slot->identity() == def->identity() && slot != def) {
        std::erase(m_atStart, slot);
    }
    slot = def;
}

NoDefinitionError::NoDefinitionError(std::type_index type, const QString& qualifier)
    : std::runtime_error(QStringLiteral("No definition found for type %1 in scope '_root_'")
                             .arg(describeKey(type, qualifier))
                             .toStdString()),
      m_type(type),
      m_qualifier(qualifier)
{
}

// The cause is null when no exception lies beneath, as with a cycle or an empty result.
InstanceCreationError::InstanceCreationError(const QString& definition, std::exception_ptr cause,
                                             const QString& causeText)
    : std::runtime_error(
          QStringLiteral("Could not create instance for %1: %2").arg(definition, causeText).toStdString()),
      m_cause(std::move(cause))
{
}

DefinitionOverrideError::DefinitionOverrideError(const QString& definition)
    : std::runtime_error(QStringLiteral("Already existing definition for %1").arg(definition).toStdString())
{
}

// Holds one singleton of this registry; the object is null until it is first built. Its own lock
// makes other threads wait only for this singleton, not for the whole registry.
struct Registry::Slot {
    std::mutex lock;
    std::shared_ptr<void> object;
};

Registry::Registry(bool allowOverride) : m_allowOverride(allowOverride)
{
}

// Defined here because destroying the slots needs the complete Slot type.
Registry::~Registry() = default;

std::shared_ptr<Registry> Registry::start(const std::vector<std::shared_ptr<const Module>>& modules, bool allowOverride)
{
    return start(modules, allowOverride, {});
}

std::shared_ptr<Registry> Registry::start(const std::vector<std::shared_ptr<const Module>>& modules, bool allowOverride,
                                          CreationListener onCreate)
{
    std::shared_ptr<Registry> registry(new Registry(allowOverride));
    registry->m_onCreate = std::move(onCreate);

    // Depth-first, pre-order, each module once: a module before its includes, includes in order.
    std::unordered_set<const Module*> seen;
    // Filled in reverse so that the first module is popped first. With modules A and B, where A
    // includes C and D, the load order is A, C, D, B.
    std::vector<std::shared_ptr<const Module>> stack(modules.rbegin(), modules.rend());
    while (!stack.empty()) {
        auto module = std::move(stack.back());
        stack.pop_back();
        // A module can be pushed twice before it is first visited, so the check on popping is the
        // one that counts. It also ends include cycles.
        if (!module || !seen.insert(module.get()).second) {
            continue;
        }
        registry->m_loadOrder.push_back(module);
        const auto& includes = module->included();
        for (auto it = includes.rbegin(); it != includes.rend(); ++it) {
            if (*it && !seen.contains(it->get())) {
                stack.push_back(*it);
            }
        }
    }

    {
        std::lock_guard guard(registry->m_lock);
        for (const auto& module : registry->m_loadOrder) {
            registry->load(*module);
        }
    }
    // Runs after every module is loaded, so a start-up singleton can depend on definitions from
    // any module. If one fails, the exception leaves start() and no registry is returned.
    registry->createAtStart();
    return registry;
}

// Merges one module into the tables; the caller holds the registry lock.
void Registry::load(const Module& module)
{
    for (const auto& [key, def] : module.index()) {
        // Slots belong to definitions, not keys, so a singleton requested by its own type or by a
        // bound type is the same object.
        m_slots.try_emplace(def.get(), std::make_unique<Slot>());
        auto it = m_positions.find(key);
        if (it == m_positions.end()) {
            m_positions.emplace(key, m_index.size());
            m_index.emplace_back(key, def);
            continue;
        }
        auto& current = m_index[it->second].second;
        if (current == def) {
            continue;
        }
        if (!m_allowOverride) {
            throw DefinitionOverrideError(def->describe());
        }
        // The replaced definition loses its start-up creation. If the new one is marked for
        // start-up too, the loop below adds it at the end.
        std::erase_if(m_atStart, [&](const auto& pending) { return pending->identity() == def->identity(); });
        // Replaced in place, so the key keeps the position of its first definition, which sets the
        // order of resolveAll().
        current = def;
    }
    for (const auto& def : module.createdAtStart()) {
        std::erase_if(m_atStart, [&](const auto& pending) { return pending->identity() == def->identity(); });
        m_atStart.push_back(def);
    }
}

void Registry::createAtStart()
{
    std::vector<std::shared_ptr<const Definition>> pending;
    {
        std::lock_guard guard(m_lock);
        // The list is taken out first because instance() takes the same lock.
        pending = std::exchange(m_atStart, {});
    }
    for (const auto& def : pending) {
        (void)instance(def, Parameters{});
    }
}

std::shared_ptr<const Definition> Registry::lookup(const Key& key) const
{
    std::lock_guard guard(m_lock);
    auto it = m_positions.find(key);
    return it == m_positions.end() ? nullptr : m_index[it->second].second;
}

std::shared_ptr<void> Registry::resolve(std::type_index type, const QString& qualifier, const Parameters& params)
{
    // The request's own parameters win over everything else, before the qualifier is considered.
    if (!params.isEmpty()) {
        if (auto value = params.find(type)) {
            return value;
        }
    }
    // Only the innermost parameters are searched, and only for unqualified requests. This is how a
    // creation function, or a dependency built beneath it, gets a value passed to the outer
    // request.
    if (qualifier.isEmpty() && !t_parameterStack.empty()) {
        if (auto value = t_parameterStack.back()->find(type)) {
            return value;
        }
    }
    auto def = lookup(Key{type, qualifier});
    if (!def) {
        throw NoDefinitionError(type, qualifier);
    }
    return def->viewAs(type, instance(def, params));
}

std::vector<std::shared_ptr<void>> Registry::resolveAll(std::type_index type)
{
    std::vector<std::shared_ptr<const Definition>> defs;
    {
        std::lock_guard guard(m_lock);
        for (const auto& [key, def] : m_index) {
            // A definition appears once for each of its keys, so duplicates are dropped to give
            // one object per definition.
            if (def->registersAs(type) && std::find(defs.begin(), defs.end(), def) == defs.end()) {
                defs.push_back(def);
            }
        }
    }
    std::vector<std::shared_ptr<void>> objects;
    objects.reserve(defs.size());
    for (const auto& def : defs) {
        objects.push_back(def->viewAs(type, instance(def, Parameters{})));
    }
    return objects;
}

// Factories build a new object on every call. Singletons build under their slot's lock and are
// then reused, so parameters matter only for the call that builds them.
std::shared_ptr<void> Registry::instance(const std::shared_ptr<const Definition>& def, const Parameters& params)
{
    auto build = [&]() -> std::shared_ptr<void> {
        ParameterFrame frame(params);
        if (m_onCreate) {
            m_onCreate(*def, CreationStep::Started);
        }
        std::shared_ptr<void> object;
        try {
            object = def->create(*this, params);
        } catch (...) {
            if (m_onCreate) {
                m_onCreate(*def, CreationStep::Failed);
            }
            auto cause = std::current_exception();
            // Each level wraps the failure below it, so the message reads as a path: if A needs B
            // and B needs an unknown type, it names A, then B, then the missing definition.
            throw InstanceCreationError(def->describe(), cause, exceptionText(cause));
        }
        if (!object) {
            if (m_onCreate) {
                m_onCreate(*def, CreationStep::Failed);
            }
            throw InstanceCreationError(def->describe(), nullptr, QStringLiteral("the creation function gave nothing"));
        }
        if (m_onCreate) {
            m_onCreate(*def, CreationStep::Built);
        }
        return object;
    };

    if (!def->isSingleton()) {
        return build();
    }
    Slot* slot = nullptr;
    {
        std::lock_guard guard(m_lock);
        // The slot is held by pointer, so its address stays good after the lock is released.
        slot = m_slots.at(def.get()).get();
    }
    // Must come before locking the slot: this thread would already hold that lock and would block
    // on itself.
    if (std::find(t_creating.begin(), t_creating.end(), slot) != t_creating.end()) {
        throw InstanceCreationError(def->describe(), nullptr, QStringLiteral("cyclic dependency"));
    }
    std::lock_guard guard(slot->lock);
    if (!slot->object) {
        t_creating.push_back(slot);
        // Pops on exceptions too. After a failed build the slot stays empty, so the next request
        // tries again.
        struct Pop {
            ~Pop() { t_creating.pop_back(); }
        } pop;
        slot->object = build();
    }
    return slot->object;
}

} // namespace tanvex::common::di
