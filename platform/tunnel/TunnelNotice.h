#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tanvex::platform::tunnel {

// What the application tells its user about its tunnel beside the tunnel's status.
enum class TunnelNotice {
    // The tunnel is up, but its name servers are not the machine's: name lookups may go around it.
    NameServersNotSet,
    // The tunnel is up, but IPv6 is not blocked beside it: IPv6 traffic may go around it.
    Ipv6NotBlocked,
    // The tunnel is up and gives no name servers: name lookups go to the network's own, outside it.
    NameServersNotGiven,
    // The tunnel is up, but another program's routing rules come before its hold: some traffic may
    // go around it.
    HoldNotExclusive,
    // The tunnel ended because the packet-tunnel helper stopped (it shut down, was killed, or its
    // connection closed) while the tunnel was up or on its way up.
    HelperStopped,
    // The IKEv2 connection that was up ended because strongSwan's charon, which runs it, stopped or
    // no longer answered.
    CharonStopped,
    // The IKEv2 connection that was up ended because its server no longer answered, for as long as
    // connecting again may take.
    ServerNotAnswering,
    // The OpenVPN tunnel that had come up ended without being asked to, the helper still running:
    // openvpn ended (killed, or on an error of its own) and did not come back.
    TunnelEnded,
};

// The notice of a helper's `notice` event id (ipc::kNotice…); none for an id this program does
// not know.
[[nodiscard]] std::optional<TunnelNotice> noticeFromId(QStringView id);
// "NameServersNotSet", "Ipv6NotBlocked", "NameServersNotGiven", "HoldNotExclusive", "HelperStopped",
// "CharonStopped", "ServerNotAnswering", "TunnelEnded".
[[nodiscard]] QString toString(TunnelNotice notice);

} // namespace tanvex::platform::tunnel
