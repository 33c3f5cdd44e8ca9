#pragma once

#include <QString>

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace tanvex::common::di {

// A named qualifier of a definition ("mtls"); empty means none.
struct Qualifier {
    QString name;

    [[nodiscard]] bool isEmpty() const { return name.isEmpty(); }
    bool operator==(const Qualifier&) const = default;
};

[[nodiscard]] inline Qualifier named(QString name)
{
    return Qualifier{std::move(name)};
}

// Values a requester passes with a request (a view model's component context and arguments).
// A parameter answers a request for exactly the type it was added as.
class Parameters {
public:
    Parameters() = default;

    template <class... T>
    static Parameters of(std::shared_ptr<T>... values)
    {
        Parameters p;
        (p.add<T>(std::move(values)), ...);
        return p;
    }

    // Adds `value` as a parameter of type T (a base of the object's own type, if wanted).
    template <class T>
    Parameters& add(std::shared_ptr<T> value)
    {
        m_values.emplace_back(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(value)));
        return *this;
    }

    // Adds a copy of a plain value.
    template <class T>
    Parameters& addValue(T value)
    {
        return add<T>(std::make_shared<T>(std::move(value)));
    }

    [[nodiscard]] bool isEmpty() const { return m_values.empty(); }
    [[nodiscard]] std::size_t size() const { return m_values.size(); }

    // The first parameter added as `type`, or null.
    [[nodiscard]] std::shared_ptr<void> find(std::type_index type) const
    {
        for (const auto& [t, v] : m_values) {
            if (t == type) {
                return v;
            }
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] std::shared_ptr<T> find() const
    {
        return std::static_pointer_cast<T>(find(std::type_index(typeid(T))));
    }

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_values;
};

} // namespace tanvex::common::di
