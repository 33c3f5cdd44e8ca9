#include "extension/network/PacketFilter.h"

#include <nftables/libnftables.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <utility>

namespace tanvex::extension {

namespace {

using common::ErrorKind;

// The link's own multicast and broadcast, which never leave the link: the local network's too.
const std::vector<Prefix>& linkOnly()
{
    static const std::vector<Prefix> prefixes{
        {QHostAddress(QStringLiteral("224.0.0.0")), 24},
        {QHostAddress(QStringLiteral("255.255.255.255")), 32},
        {QHostAddress(QStringLiteral("fe80::")), 10},
        {QHostAddress(QStringLiteral("ff02::")), 16},
    };
    return prefixes;
}

QString elementsOf(const std::vector<Prefix>& prefixes)
{
    QStringList out;
    for (const Prefix& p : prefixes) {
        out << QStringLiteral("%1/%2").arg(p.network.toString()).arg(p.length);
    }
    out.removeDuplicates();
    return out.join(QStringLiteral(", "));
}

std::vector<Prefix> ofFamily(const std::vector<Prefix>& prefixes, QAbstractSocket::NetworkLayerProtocol family)
{
    std::vector<Prefix> out;
    std::copy_if(prefixes.begin(), prefixes.end(), std::back_inserter(out),
                 [&](const Prefix& p) { return p.network.protocol() == family; });
    return out;
}

// A set of prefixes of one family, named `name`; nothing when there are none.
QString setOf(const QString& name, const std::vector<Prefix>& prefixes, QAbstractSocket::NetworkLayerProtocol family)
{
    const std::vector<Prefix> own = ofFamily(prefixes, family);
    if (own.empty()) {
        return {};
    }
    return QStringLiteral("    set %1 { type %2; flags interval; auto-merge; elements = { %3 } }\n")
        .arg(name, family == QAbstractSocket::IPv4Protocol ? QStringLiteral("ipv4_addr") : QStringLiteral("ipv6_addr"),
             elementsOf(own));
}

struct NftContext {
    nft_ctx* ctx = nft_ctx_new(NFT_CTX_DEFAULT);
    NftContext()
    {
        if (ctx) {
            nft_ctx_buffer_output(ctx);
            nft_ctx_buffer_error(ctx);
        }
    }
    ~NftContext()
    {
        if (ctx) {
            nft_ctx_free(ctx);
        }
    }
    NftContext(const NftContext&) = delete;
    NftContext& operator=(const NftContext&) = delete;
};

// Runs `script` in one transaction.
common::Result<void> run(const QByteArray& script, const QString& what)
{
    NftContext nft;
    if (!nft.ctx) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot %1: nftables could not be reached").arg(what));
    }
    if (nft_run_cmd_from_buffer(nft.ctx, script.constData()) != 0) {
        const QString error = QString::fromUtf8(nft_ctx_get_error_buffer(nft.ctx)).simplified();
        return common::failure(ErrorKind::Io, QStringLiteral("cannot %1: %2").arg(what, error.left(300)));
    }
    return {};
}

} // namespace

namespace filters {

namespace {

// Whether the table of `mark` is there: asked by a listing, which is no transaction. A transaction
// the kernel refuses (a delete of a table that is not there, a create of one that is) costs as much
// as one that takes something out: the kernel waits for its readers to be done (some 10-20 ms).
bool isThere(unsigned char mark)
{
    NftContext nft;
    const QByteArray script = QStringLiteral("list table inet %1\n").arg(tableName(mark)).toUtf8();
    return nft.ctx && nft_run_cmd_from_buffer(nft.ctx, script.constData()) == 0;
}

} // namespace

QString tableName(unsigned char mark)
{
    return QStringLiteral("tanvex_hold_%1").arg(mark);
}

QByteArray scriptFor(unsigned char mark, const FilterPlan& plan, Replace replace)
{
    const QString table = QStringLiteral("inet ") + tableName(mark);
    std::vector<Prefix> local = plan.local;
    local.insert(local.end(), linkOnly().begin(), linkOnly().end());
    constexpr auto v4 = QAbstractSocket::IPv4Protocol;
    constexpr auto v6 = QAbstractSocket::IPv6Protocol;

    QString body;
    body += setOf(QStringLiteral("local4"), local, v4);
    body += setOf(QStringLiteral("local6"), local, v6);
    body += setOf(QStringLiteral("tunnel4"), plan.tunnelWithinLocal, v4);
    body += setOf(QStringLiteral("tunnel6"), plan.tunnelWithinLocal, v6);
    body += QStringLiteral("    chain output {\n"
                           "        type filter hook output priority filter; policy accept;\n");
    QStringList open;
    for (const int ifindex : plan.openInterfaces) {
        if (ifindex > 0) {
            open << QString::number(ifindex);
        }
    }
    open.removeDuplicates();
    if (!open.isEmpty()) {
        body += QStringLiteral("        meta oif { %1 } accept\n").arg(open.join(QStringLiteral(", ")));
    }
    if (plan.socketMark != 0) {
        body += QStringLiteral("        meta mark 0x%1 accept\n").arg(plan.socketMark, 8, 16, QLatin1Char('0'));
    }
    if (plan.ipsec) {
        body += QStringLiteral("        udp sport { 500, 4500 } accept\n"
                               "        meta l4proto esp accept\n"
                               "        rt ipsec exists accept\n");
    }
    // The network's own services on the link: DHCP, DHCPv6, neighbour and router discovery.
    body += QStringLiteral("        udp sport 68 udp dport 67 accept\n"
                           "        udp sport 546 udp dport 547 accept\n"
                           "        icmpv6 type { nd-router-solicit, nd-neighbor-solicit, nd-neighbor-advert, "
                           "mld-listener-report, mld2-listener-report } accept\n");
    QStringList resolvers4;
    QStringList resolvers6;
    for (const QHostAddress& r : plan.resolvers) {
        (r.protocol() == v4 ? resolvers4 : resolvers6) << QHostAddress(r.toString().section(u'%', 0, 0)).toString();
    }
    if (!resolvers4.isEmpty()) {
        body += QStringLiteral("        ip daddr { %1 } meta l4proto { tcp, udp } th dport 53 accept\n")
                    .arg(resolvers4.join(QStringLiteral(", ")));
    }
    if (!resolvers6.isEmpty()) {
        body += QStringLiteral("        ip6 daddr { %1 } meta l4proto { tcp, udp } th dport 53 accept\n")
                    .arg(resolvers6.join(QStringLiteral(", ")));
    }
    body += QStringLiteral("        meta l4proto { tcp, udp } th dport 53 reject\n");
    if (!ofFamily(plan.tunnelWithinLocal, v4).empty()) {
        body += QStringLiteral("        ip daddr @tunnel4 reject\n");
    }
    if (!ofFamily(plan.tunnelWithinLocal, v6).empty()) {
        body += QStringLiteral("        ip6 daddr @tunnel6 reject\n");
    }
    body += QStringLiteral("        ip daddr @local4 accept\n"
                           "        ip6 daddr @local6 accept\n"
                           "        reject\n"
                           "    }\n");
    // Each way the whole is one transaction: the table is made where there is none, emptied and
    // filled again where it is there, and deleted whole first only where that is refused (its sets
    // are another version's).
    const QString made = QStringLiteral("table %1 {\n%2}\n").arg(table, body);
    switch (replace) {
    case Replace::Made: return (QStringLiteral("create table %1\n").arg(table) + made).toUtf8();
    case Replace::Emptied: {
        // A table's flush takes its rules out, not its sets' elements: each set is emptied too.
        QString empty = QStringLiteral("add table %1\nflush table %1\n").arg(table);
        for (const auto& [name, type] : {std::pair{"local4", "ipv4_addr"}, std::pair{"local6", "ipv6_addr"},
                                         std::pair{"tunnel4", "ipv4_addr"}, std::pair{"tunnel6", "ipv6_addr"}}) {
            empty += QStringLiteral("add set %1 %2 { type %3; flags interval; auto-merge; }\nflush set %1 %2\n")
                         .arg(table, QLatin1String(name), QLatin1String(type));
        }
        return (empty + made).toUtf8();
    }
    case Replace::Deleted: break;
    }
    // Made first where it is missing, so that the delete never fails.
    return (QStringLiteral("table %1\ndelete table %1\n").arg(table) + made).toUtf8();
}

common::Result<void> put(unsigned char mark, const FilterPlan& plan)
{
    const QString what = QStringLiteral("put the packet filter %1 in place").arg(tableName(mark));
    if (run(scriptFor(mark, plan, isThere(mark) ? Replace::Emptied : Replace::Made), what)) {
        return {};
    }
    return run(scriptFor(mark, plan, Replace::Deleted), what);
}

common::Result<void> remove(unsigned char mark)
{
    if (!isThere(mark)) {
        return {};
    }
    return run(QStringLiteral("delete table inet %1\n").arg(tableName(mark)).toUtf8(),
               QStringLiteral("take out the packet filter %1").arg(tableName(mark)));
}

} // namespace filters

} // namespace tanvex::extension
