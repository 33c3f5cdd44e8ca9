#include "extension/openvpn/RemoteNames.h"

#include <QRegularExpression>

#include <optional>

namespace tanvex::extension {

namespace {

// The words of a directive line (blank and comment lines have none).
QStringList wordsOf(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line).trimmed();
    if (text.isEmpty() || text.startsWith(u'#') || text.startsWith(u';')) {
        return {};
    }
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

bool isAddress(const QString& host)
{
    return !QHostAddress(host).isNull();
}

// Which families a protocol takes: a name's addresses of the other are of no use to it.
bool takes(const QString& protocol, const QHostAddress& address)
{
    if (protocol.endsWith(QLatin1String("4")) || protocol.endsWith(QLatin1String("4-client"))) {
        return address.protocol() == QAbstractSocket::IPv4Protocol;
    }
    if (protocol.endsWith(QLatin1String("6")) || protocol.endsWith(QLatin1String("6-client"))) {
        return address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    return true;
}

} // namespace

QStringList remoteNames(const QByteArray& profile)
{
    QStringList names;
    for (const QByteArray& line : profile.split('\n')) {
        const QStringList words = wordsOf(line);
        if (words.isEmpty()) {
            continue;
        }
        if (words.first() == QLatin1String("remote-random-hostname")) {
            return {};
        }
        if (words.first() == QLatin1String("remote") && words.size() >= 2 && !isAddress(words[1]) &&
            !names.contains(words[1], Qt::CaseInsensitive)) {
            names << words[1];
        }
    }
    return names;
}

QByteArray withRemoteAddresses(const QByteArray& profile, const QHash<QString, QList<QHostAddress>>& addresses)
{
    QString profileProtocol;
    for (const QByteArray& line : profile.split('\n')) {
        const QStringList words = wordsOf(line);
        if (words.size() >= 2 && words.first() == QLatin1String("proto")) {
            profileProtocol = words[1].toLower();
        }
    }
    QByteArrayList out;
    bool inBlock = false;
    for (const QByteArray& line : profile.split('\n')) {
        const QString trimmed = QString::fromUtf8(line).trimmed();
        if (trimmed.startsWith(QLatin1String("<connection>"))) {
            inBlock = true;
        } else if (trimmed.startsWith(QLatin1String("</connection>"))) {
            inBlock = false;
        }
        const QStringList words = wordsOf(line);
        const auto found = words.size() >= 2 && words.first() == QLatin1String("remote") && !isAddress(words[1])
                               ? addresses.constFind(words[1].toLower())
                               : addresses.constEnd();
        if (found == addresses.constEnd()) {
            out << line;
            continue;
        }
        const QString protocol = words.size() >= 4 ? words[3].toLower() : profileProtocol;
        QList<QHostAddress> usable;
        for (const QHostAddress& a : *found) {
            if (takes(protocol, a) && !usable.contains(a)) {
                usable << a;
            }
        }
        if (usable.isEmpty()) {
            out << line;
            continue;
        }
        if (inBlock) {
            usable = usable.mid(0, 1);
        }
        for (const QHostAddress& a : std::as_const(usable)) {
            QStringList replaced = words;
            replaced[1] = a.toString();
            out << replaced.join(u' ').toUtf8();
        }
    }
    return out.join('\n');
}

} // namespace tanvex::extension
