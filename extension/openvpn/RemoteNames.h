#pragma once

// The names among an openvpn profile's remotes, and the profile with their addresses in their
// place. openvpn looks a remote's name up again at every restart of its own; while a tunnel holds
// the machine's traffic, lookups go only into the tunnel, which is down then. So the helper looks
// the names up once, before openvpn starts (nothing is held yet), and gives openvpn the addresses.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace tanvex::extension {

// The host names (not addresses) that the profile's "remote" lines name, each once, in order; none
// where the profile has openvpn put a random label before each name (remote-random-hostname),
// which only openvpn can do.
[[nodiscard]] QStringList remoteNames(const QByteArray& profile);

// The profile with each remote that names one of `addresses`' names in its place: outside
// <connection> blocks one "remote" line for each address (with the line's port and protocol), in
// the order given; inside a block, whose one remote stands for it, the first address. Addresses of
// a family the remote's protocol (its own, else the profile's "proto") leaves out (udp4, tcp6-client,
// ...) are left out; a name with none left stays as it is, as does every other line.
[[nodiscard]] QByteArray withRemoteAddresses(const QByteArray& profile,
                                             const QHash<QString, QList<QHostAddress>>& addresses);

} // namespace tanvex::extension
