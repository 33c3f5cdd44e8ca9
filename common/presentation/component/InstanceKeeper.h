#pragma once

#include <QString>

#include <map>
#include <memory>

namespace tanvex::common::component {

// Objects a component keeps for as long as it exists (retained instances). They are told when
// the keeper ends with its component.
class InstanceKeeper {
public:
    class Instance {
    public:
        virtual ~Instance() = default;
        virtual void onDestroy() {}
    };

    InstanceKeeper() = default;
    InstanceKeeper(const InstanceKeeper&) = delete;
    InstanceKeeper& operator=(const InstanceKeeper&) = delete;
    ~InstanceKeeper();

    [[nodiscard]] std::shared_ptr<Instance> get(const QString& key) const;
    // Stores `instance` under a key not yet used (a used key keeps its instance; false).
    bool put(const QString& key, std::shared_ptr<Instance> instance);
    // Takes the instance out without telling it.
    std::shared_ptr<Instance> remove(const QString& key);
    // The instance under `key`, made by `make` the first time.
    template <class T, class F>
    std::shared_ptr<T> getOrCreate(const QString& key, F make)
    {
        if (auto existing = std::dynamic_pointer_cast<T>(get(key))) {
            return existing;
        }
        std::shared_ptr<T> created = make();
        put(key, created);
        return created;
    }

    // Tells every instance onDestroy and lets them go (once).
    void destroy();
    [[nodiscard]] bool isDestroyed() const { return m_destroyed; }

private:
    std::map<QString, std::shared_ptr<Instance>> m_instances;
    bool m_destroyed = false;
};

} // namespace tanvex::common::component
