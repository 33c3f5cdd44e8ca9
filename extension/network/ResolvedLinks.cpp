#include "extension/network/ResolvedLinks.h"

#include "extension/network/NameServers.h"
#include "extension/network/ResolverFile.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <optional>
#include <sys/socket.h>

namespace tanvex::extension {

namespace {

using common::ErrorKind;
using resolver_file::Entry;
using resolver_file::readEntry;
using resolver_file::readThroughLinks;

// Whether resolver file text sends every lookup to resolved's stub: it names name servers, and
// each is the stub (127.0.0.53, or its proxy at 127.0.0.54).
bool namesOnlyTheStub(const QByteArray& text)
{
    static const QRegularExpression nameserver(QStringLiteral("^\\s*nameserver\\s+(\\S*)"),
                                               QRegularExpression::MultilineOption);
    int stubs = 0;
    for (auto it = nameserver.globalMatch(QString::fromUtf8(text)); it.hasNext();) {
        const QString server = it.next().captured(1);
        if (server != QLatin1String("127.0.0.53") && server != QLatin1String("127.0.0.54")) {
            return false;
        }
        ++stubs;
    }
    return stubs > 0;
}

// Whether the resolver file sends lookups to resolved: a link to resolved's stub file, or a file
// (also the one a link leads to) that names only its stub. resolved's other file in its folder,
// resolv.conf, lists the uplink's own name servers: lookups through it never reach resolved.
bool namesResolvedStub(const QString& resolverFile)
{
    const common::Result<Entry> entry = readEntry(resolverFile);
    if (!entry || entry->kind == Entry::Kind::None) {
        return false;
    }
    if (entry->kind == Entry::Kind::Link) {
        const QString target = QFile::decodeName(entry->target);
        const QString named = QDir::cleanPath(
            QDir::isAbsolutePath(target) ? target : QFileInfo(resolverFile).absolutePath() + u'/' + target);
        if (named == QLatin1String("/run/systemd/resolve/stub-resolv.conf")) {
            return true;
        }
        const std::optional<QByteArray> led = readThroughLinks(resolverFile);
        return led && namesOnlyTheStub(*led);
    }
    return namesOnlyTheStub(entry->content);
}

// resolved's "a(iay)" and "a(sb)" entries.
struct ResolvedAddress {
    qint32 family = 0;
    QByteArray address;
};
struct ResolvedDomain {
    QString name;
    bool routingOnly = false;
};

} // namespace
} // namespace tanvex::extension

Q_DECLARE_METATYPE(tanvex::extension::ResolvedAddress)
Q_DECLARE_METATYPE(tanvex::extension::ResolvedDomain)

namespace tanvex::extension {
namespace {

QDBusArgument& operator<<(QDBusArgument& out, const ResolvedAddress& a)
{
    out.beginStructure();
    out << a.family << a.address;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedAddress& a)
{
    in.beginStructure();
    in >> a.family >> a.address;
    in.endStructure();
    return in; // NOLINT(bugprone-return-const-ref-from-parameter): the form Qt's D-Bus types take
}
QDBusArgument& operator<<(QDBusArgument& out, const ResolvedDomain& d)
{
    out.beginStructure();
    out << d.name << d.routingOnly;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedDomain& d)
{
    in.beginStructure();
    in >> d.name >> d.routingOnly;
    in.endStructure();
    return in; // NOLINT(bugprone-return-const-ref-from-parameter): the form Qt's D-Bus types take
}

class SystemResolved final : public ResolvedLinks {
public:
    explicit SystemResolved(QString busAddress) : m_busAddress(std::move(busAddress))
    {
        qDBusRegisterMetaType<ResolvedAddress>();
        qDBusRegisterMetaType<QList<ResolvedAddress>>();
        qDBusRegisterMetaType<ResolvedDomain>();
        qDBusRegisterMetaType<QList<ResolvedDomain>>();
    }

    bool manages(const QString& resolverFile) override
    {
        if (!namesResolvedStub(resolverFile)) {
            return false;
        }
        const QDBusConnection connection = bus();
        return connection.isConnected() && connection.interface() &&
               connection.interface()->isServiceRegistered(QLatin1String(kService)).value();
    }

    common::Result<void> set(int interfaceIndex, const TunnelNameServers& dns) override
    {
        QList<ResolvedAddress> servers;
        for (const QHostAddress& server : dns.servers) {
            if (server.protocol() == QAbstractSocket::IPv4Protocol) {
                const quint32 v4 = qToBigEndian(server.toIPv4Address());
                servers.append({AF_INET, QByteArray(reinterpret_cast<const char*>(&v4), sizeof(v4))});
            } else {
                const Q_IPV6ADDR v6 = server.toIPv6Address();
                servers.append({AF_INET6, QByteArray(reinterpret_cast<const char*>(v6.c), sizeof(v6.c))});
            }
        }
        QList<ResolvedDomain> domains;
        for (const QString& domain : dns.domains) {
            domains.append({domain, false});
        }
        // Every lookup that no other link's domain claims goes to the tunnel.
        domains.append({QStringLiteral("."), true});
        for (const auto& [method, argument] : {std::pair{"SetLinkDNS", QVariant::fromValue(servers)},
                                               std::pair{"SetLinkDomains", QVariant::fromValue(domains)},
                                               std::pair{"SetLinkDefaultRoute", QVariant(true)}}) {
            if (auto called = call(method, {qint32(interfaceIndex), argument}); !called) {
                return called;
            }
        }
        return {};
    }

    common::Result<void> revert(int interfaceIndex) override { return call("RevertLink", {qint32(interfaceIndex)}); }

private:
    static constexpr const char* kService = "org.freedesktop.resolve1";

    [[nodiscard]] QDBusConnection bus() const
    {
        // Named by its address: a connection of that name to another bus would be taken instead.
        return m_busAddress.isEmpty()
                   ? QDBusConnection::systemBus()
                   : QDBusConnection::connectToBus(m_busAddress, QStringLiteral("tanvex-resolved ") + m_busAddress);
    }

    [[nodiscard]] common::Result<void> call(const char* method, const QVariantList& arguments) const
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QLatin1String(kService), QStringLiteral("/org/freedesktop/resolve1"),
                                           QStringLiteral("org.freedesktop.resolve1.Manager"), QLatin1String(method));
        message.setArguments(arguments);
        // resolved answers at once; no event loop runs meanwhile.
        const QDBusMessage answer = bus().call(message, QDBus::Block, 5000);
        if (answer.type() == QDBusMessage::ErrorMessage) {
            return common::failure(ErrorKind::Io, QStringLiteral("systemd-resolved refused %1: %2")
                                                      .arg(QLatin1String(method), answer.errorMessage()));
        }
        return {};
    }

    QString m_busAddress;
};

} // namespace

std::shared_ptr<ResolvedLinks> systemResolved(const QString& busAddress)
{
    return std::make_shared<SystemResolved>(busAddress);
}

} // namespace tanvex::extension
