#pragma once

#include "platform/tunnel/ConfigureOutcome.h"
#include "platform/tunnel/TunnelNotice.h"

#include <QString>

#include <functional>
#include <optional>

namespace tanvex::common::accel {

// The native tunnel adapter that the OpenVPN protocol handler drives. Statuses are raw numbers
// in the system's VPN status numbering (0 invalid, 1 disconnected, 2 connecting, 3 connected,
// 4 reasserting, 5 disconnecting). Callbacks may come on any thread.
class IOSAccelManager {
public:
    using StatusCallback = std::function<void(qint64)>;
    using Logger = std::function<void(QString)>;
    using NoticeCallback = std::function<void(platform::tunnel::TunnelNotice)>;

    virtual ~IOSAccelManager() = default;

    // The tunnel's raw status now; 0 while the tunnel framework has none.
    [[nodiscard]] virtual qint64 currentState() const = 0;
    [[nodiscard]] virtual StatusCallback statusCallback() const = 0;
    // Called with the new raw status on every change; replaces the previous callback.
    virtual void setStatusCallback(StatusCallback callback) = 0;
    // Called with the description of every connection failure; replaces the previous one.
    virtual void addErrorLogger(Logger logger) = 0;
    // Called with the tunnel's log texts (one line per call from the extension).
    virtual void addLogger(Logger logger) = 0;
    // Called with what to tell the user about the tunnel beside its status (what the extension
    // could not set for the tunnel that is up, a tunnel that ended because the extension stopped);
    // replaces the previous one. An adapter that never has anything to tell keeps none.
    virtual void setNoticeCallback(NoticeCallback callback) { (void)callback; }
    using ConfigureOutcome = platform::tunnel::ConfigureOutcome;
    // Stores the credentials and saves `config` as the tunnel profile; returns at once, then
    // `callback` once with whether the profile was saved, and why not.
    virtual void configure(QString config, QString login, QString pass,
                           std::function<void(ConfigureOutcome)> callback) = 0;
    // Starts the tunnel and returns at once; `onError` when the start request fails.
    virtual void connect(std::function<void(std::optional<QString>)> onError) = 0;
    // Asks the tunnel to stop and returns at once; `callback` once the stop was carried out.
    virtual void disconnect(std::function<void()> callback) = 0;
};

} // namespace tanvex::common::accel
