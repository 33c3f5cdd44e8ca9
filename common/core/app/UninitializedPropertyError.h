#pragma once

#include <QString>

#include <stdexcept>

namespace tanvex::common::app {

// Reading a property that is set after construction (the registry application, the app identity,
// a per-platform slot) before it was set. The message names the property.
class UninitializedPropertyError : public std::logic_error {
public:
    explicit UninitializedPropertyError(const QString& property);
    [[nodiscard]] const QString& property() const { return m_property; }

private:
    QString m_property;
};

} // namespace tanvex::common::app
