// The names among a profile's remotes, and the profile openvpn is given with their addresses in
// their place: one line for each address outside <connection> blocks, the first inside one, only
// the family the remote's protocol takes, everything else as it was.

#include "extension/openvpn/RemoteNames.h"

#include <gtest/gtest.h>

namespace tanvex::extension {
namespace {

// Stands in for finished lookups, so no test here asks a name server. The keys are lower case, so
// a remote written VPN.Example is found only if its case is folded first. The IPv6 address sits
// between the two IPv4 ones to show that order is kept and that a family filter can drop an entry
// from the middle.
const QHash<QString, QList<QHostAddress>> kFound{
    {"vpn.example", {QHostAddress(QStringLiteral("198.51.100.7")), QHostAddress(QStringLiteral("2001:db8::7")),
                     QHostAddress(QStringLiteral("198.51.100.8"))}},
    {"v6.example", {QHostAddress(QStringLiteral("2001:db8::9"))}},
};

TEST(RemoteNames, AreTheHostNamesOfTheRemotesOnceEach)
{
    EXPECT_EQ(remoteNames("client\nremote vpn.example 1194\nremote 198.51.100.1 443 tcp-client\n# remote "
                          "commented.example\nremote VPN.example 443\n<connection>\nremote other.example\n"
                          "</connection>\n"),
              (QStringList{"vpn.example", "other.example"}));
    EXPECT_EQ(remoteNames("remote 2001:db8::1 1194\nremote 198.51.100.1\n"), QStringList());
    // The directive comes after the remote and still empties the list, so the whole profile has to
    // be read before a name is reported.
    EXPECT_EQ(remoteNames("remote vpn.example 1194\nremote-random-hostname\n"), QStringList())
        << "only openvpn can put its random label before the name";
}

TEST(RemoteNames, TheirAddressesTakeTheirPlace)
{
    struct Case {
        const char* name;
        QByteArray profile;
        QByteArray expected;
    };
    // The same name gives three lines with udp, two with tcp4-client (2001:db8::7 drops out) and
    // one under proto udp6. When the family filter leaves nothing, the line keeps its name rather
    // than vanish, so the profile never loses a remote.
    const Case cases[] = {
        {"each address, in order, with the line's port and protocol",
         "client\nremote vpn.example 1194 udp\nverb 3",
         "client\nremote 198.51.100.7 1194 udp\nremote 2001:db8::7 1194 udp\nremote 198.51.100.8 1194 udp\nverb 3"},
        {"the family the remote's protocol leaves out is left out", "remote vpn.example 443 tcp4-client",
         "remote 198.51.100.7 443 tcp4-client\nremote 198.51.100.8 443 tcp4-client"},
        {"the profile's protocol counts for a remote without one", "proto udp6\nremote vpn.example",
         "proto udp6\nremote 2001:db8::7"},
        {"a name with no address of its family stays", "proto udp4\nremote v6.example 1194",
         "proto udp4\nremote v6.example 1194"},
        {"a name not found stays, an address is left as it is",
         "remote missing.example 1194\nremote 192.0.2.1 1194", "remote missing.example 1194\nremote 192.0.2.1 1194"},
        {"a <connection> block's one remote gets the first address",
         "<connection>\nremote vpn.example 1194\n</connection>\nremote vpn.example 443",
         "<connection>\nremote 198.51.100.7 1194\n</connection>\nremote 198.51.100.7 443\nremote 2001:db8::7 "
         "443\nremote 198.51.100.8 443"},
        {"names are found whatever their case", "remote VPN.Example", "remote 198.51.100.7\nremote 2001:db8::7\nremote "
                                                                      "198.51.100.8"},
    };
    for (const Case& c : cases) {
        // Whole profiles are compared byte for byte, so a changed port, line order or added final
        // newline fails too.
        EXPECT_EQ(withRemoteAddresses(c.profile, kFound), c.expected) << c.name;
    }
}

} // namespace
} // namespace tanvex::extension
