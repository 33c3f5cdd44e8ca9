#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tanvex::shell {

// The VPN adapter the core's OpenVPN handler drives. Statuses are raw numbers (2 and 4
// connecting, 3 connected, anything else idle). Callbacks run where the tunnel reports.
class IOSAccelManager {
public:
    virtual ~IOSAccelManager() = default;
    [[nodiscard]] virtual std::int64_t currentState() = 0;
    [[nodiscard]] virtual std::function<void(std::int64_t)> statusCallback() = 0;
    virtual void setStatusCallback(std::function<void(std::int64_t)> callback) = 0;
    virtual void addLogger(std::function<void(const QString&)> logger) = 0;
    virtual void addErrorLogger(std::function<void(const QString&)> logger) = 0;
    virtual void configure(const QString& config, const QString& login, const QString& pass,
                           std::function<void(bool)> callback) = 0;
    virtual void connect(std::function<void(const std::optional<QString>&)> onError) = 0;
    virtual void disconnect(std::function<void()> callback) = 0;
};

} // namespace tanvex::shell
