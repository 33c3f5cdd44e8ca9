#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

namespace tanvex::extension {

// The protocol marks of the routes the helper adds for its tunnels (numbers iproute2 gives no
// other owner).
inline constexpr unsigned char kOpenVpnRouteMark = 166;
inline constexpr unsigned char kIkev2RouteMark = 167;

// Keeps IPv6 from going around a tunnel that carries only IPv4. While it is in place, every IPv6
// destination beyond the machine's own links is unreachable (two routes that cover the whole
// address space, ::/1 and 8000::/1, more specific than any default route and answered at once with
// "no route"), except the tunnel server itself when it is reached over IPv6 (a host route on the
// way it had). Routes the machine has for its own links and for the tunnel stay more specific, so
// the local network and IPv6 that the tunnel does carry still work. Every route it adds carries
// the protocol mark it is given, so that a lift takes out all of them, also what a helper that was
// killed left.
class Ipv6Block final {
public:
    explicit Ipv6Block(unsigned char mark, QString owner);
    ~Ipv6Block() = default;
    Ipv6Block(const Ipv6Block&) = delete;
    Ipv6Block& operator=(const Ipv6Block&) = delete;

    // Puts the block in place (once; again after a lift). `server`: the tunnel's server, kept
    // reachable when it is an IPv6 address.
    void block(const std::optional<QHostAddress>& server);
    // Takes out every route of the mark, whether this run added it or not.
    void lift();
    [[nodiscard]] bool active() const { return m_active; }

    // Whether a destination on the IPv6 internet would go out on an interface other than
    // `tunnelInterface` now (with the block in place: whether it would without it, unless the
    // tunnel now carries it).
    [[nodiscard]] bool wouldLeak(int tunnelInterface) const;

    // The documentation addresses that stand for the IPv4 and the IPv6 internet in route lookups
    // (nothing is ever sent to them).
    [[nodiscard]] static QHostAddress publicIpv4();
    [[nodiscard]] static QHostAddress publicIpv6();

private:
    unsigned char m_mark;
    QString m_owner; // who the log lines speak of ("OpenVPN", "IKEv2")
    bool m_active = false;
};

} // namespace tanvex::extension
