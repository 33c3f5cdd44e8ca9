#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>

namespace tanvex::common::network {

// One API domain: its base address as configured (possibly holding "<*>") and whether it must
// be reached with mutual TLS.
struct DomainModel {
    QString url;
    bool useMtls = false;

    friend bool operator==(const DomainModel&, const DomainModel&) = default;

    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("DomainModel(url=") + url + QStringLiteral(", useMtls=") +
               (useMtls ? QStringLiteral("true") : QStringLiteral("false")) + u')';
    }
};

} // namespace tanvex::common::network

template <>
struct std::hash<tanvex::common::network::DomainModel> {
    std::size_t operator()(const tanvex::common::network::DomainModel& d) const noexcept
    {
        return qHashMulti(0, d.url, d.useMtls);
    }
};
