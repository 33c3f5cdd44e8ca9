#pragma once

// The application's side of an IKEv2 bed's tunnel: the system VPN profile for the bed's responder,
// saved and started through the helper, with the bed's login.

#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "tests/support/tunnel_testbed/Ikev2Testbed.h"

#include <gtest/gtest.h>

#include <memory>

namespace tanvex::testing {

// A keychain that holds one password, whatever it is asked for.
class FixedPassword final : public platform::vpnprofile::KeychainPasswordSource {
public:
    explicit FixedPassword(QByteArray password) : m_password(std::move(password)) {}
    void readPassword(const QByteArray&, std::function<void(common::Result<QByteArray>)> done) override
    {
        done(m_password);
    }

private:
    QByteArray m_password;
};

// The bed's profile store on the helper's socket, answering with `password`.
inline std::unique_ptr<platform::vpnprofile::VPNProfileManagerImpl> ikev2Profiles(const Ikev2Testbed& bed,
                                                                                  const QByteArray& password)
{
    return std::make_unique<platform::vpnprofile::VPNProfileManagerImpl>(bed.socketPath(),
                                                                         std::make_shared<FixedPassword>(password));
}

// Saves the profile for the bed's responder with `user` and starts it; true once it is connected
// (a failure of the test says why not).
inline bool connectIkev2(platform::vpnprofile::VPNProfileManagerImpl& profiles, const Ikev2Testbed& bed,
                         const QString& user)
{
    using platform::tunnel::VPNStatus;
    using platform::vpnprofile::VPNProfileError;
    auto& profile = profiles.profile();
    profile.enabled = true;
    profile.localizedDescription = QStringLiteral("Tanvex");
    profile.protocolConfiguration = platform::vpnprofile::VPNProtocolConfiguration{
        platform::vpnprofile::VPNProtocolIKEv2{bed.responderAddress(), bed.serverName(), user,
                                               QByteArray("reference")}};
    std::optional<std::optional<VPNProfileError>> saved;
    profiles.saveToPreferences([&](std::optional<VPNProfileError> e) { saved = e; });
    if (!waitUntil([&] { return saved.has_value(); }) || saved->has_value()) {
        ADD_FAILURE() << "the profile was not saved: "
                      << (saved && *saved ? (*saved)->localizedDescription.toStdString() : "no answer");
        return false;
    }
    std::optional<std::optional<VPNProfileError>> started;
    profiles.startVPNTunnel([&](std::optional<VPNProfileError> e) { started = e; });
    if (!waitUntil([&] { return started.has_value(); }) || started->has_value()) {
        ADD_FAILURE() << "the start was refused: "
                      << (started && *started ? (*started)->localizedDescription.toStdString() : "no answer");
        return false;
    }
    return waitUntil([&] {
               const VPNStatus s = profiles.status();
               return s == VPNStatus::connected || s == VPNStatus::disconnected || s == VPNStatus::invalid;
           }) &&
           profiles.status() == VPNStatus::connected;
}

} // namespace tanvex::testing
