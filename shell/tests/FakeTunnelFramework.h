/*
 * Lets a test play the tunnel: the setters and configureVPN store their arguments in public
 * fields, and the test presets the answers. configureVPN, disconnectVPN and registerWithExtension
 * answer before they return, while connectVPN keeps its callback for the test to run. Only
 * connecting, disconnecting and registering add to `calls`, so that list gives the order of those
 * three.
 */
#pragma once

#include "shell/TunnelFramework.h"

#include <QStringList>

#include <deque>

// A scripted tunnel framework: records the calls; registrations answer from `registrations`
// (false when it runs out).
class FakeTunnelFramework final : public tanvex::shell::TunnelFramework {
public:
    void setDelegate(tanvex::shell::TunnelFrameworkEvents* e) override { events = e; }
    std::optional<std::int64_t> vpnStatus() const override { return status; }
    std::function<void(std::int64_t)> onVPNStatusChange() const override { return handler; }
    void setOnVPNStatusChange(std::function<void(std::int64_t)> h) override { handler = std::move(h); }
    void setCredentials(const QByteArray& u, const QByteArray& p) override
    {
        username = u;
        password = p;
    }
    void configureVPN(const std::optional<QByteArray>& config, const QString& deviceID, const QString& tokenInfo,
                      std::function<void(tanvex::platform::tunnel::ConfigureOutcome)> callback) override
    {
        configured = config;
        configuredDeviceId = deviceID;
        configuredTokenInfo = tokenInfo;
        callback(configureResult);
    }
    void connectVPN(std::function<void(const std::optional<QString>&)> callback) override
    {
        calls.push_back(QStringLiteral("connectVPN"));
        // Nothing is answered here: the connection stays pending until the test runs
        // `connectCallback`. A second connect replaces the first callback.
        connectCallback = std::move(callback);
    }
    void disconnectVPN(std::function<void()> callback) override
    {
        calls.push_back(QStringLiteral("disconnectVPN"));
        callback();
    }
    void registerWithExtension(const QString& id, std::function<void(bool)> completion) override
    {
        calls.push_back(QStringLiteral("register ") + id);
        // With `registrations` {false, true}, three calls answer false, true and then false, as
        // the queue is empty by the third.
        bool ok = false;
        if (!registrations.empty()) {
            ok = registrations.front();
            registrations.pop_front();
        }
        completion(ok);
    }

    tanvex::shell::TunnelFrameworkEvents* events = nullptr;
    std::optional<std::int64_t> status;
    std::function<void(std::int64_t)> handler;
    QByteArray username;
    QByteArray password;
    std::optional<QByteArray> configured;
    QString configuredDeviceId;
    // The start value tells a configureVPN call that passed an empty token info from no call at
    // all.
    QString configuredTokenInfo = QStringLiteral("unset");
    tanvex::platform::tunnel::ConfigureOutcome configureResult;
    std::function<void(const std::optional<QString>&)> connectCallback;
    std::deque<bool> registrations;
    QStringList calls;
};
