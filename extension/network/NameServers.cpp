#include "extension/network/NameServers.h"

#include "common/core/utils/files/PrivateFiles.h"
#include "extension/network/ResolverFile.h"
#include "extension/network/ResolverFileWatch.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRegularExpression>

#include <optional>

namespace tanvex::extension {

using resolver_file::base64;
using resolver_file::Entry;
using resolver_file::InPlaceNote;
using resolver_file::kWritingInPlace;
using resolver_file::Ownership;
using resolver_file::putBack;
using resolver_file::putFile;
using resolver_file::readEntry;
using resolver_file::readState;
using resolver_file::recordedEntry;
using resolver_file::rememberAsTheOneToPutBack;
using resolver_file::writeState;

bool isSearchDomain(const QString& name)
{
    static const QRegularExpression domain(
        QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?"
                       "(?:\\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*$"));
    return domain.match(name).hasMatch();
}

MachineNameServers::MachineNameServers(QString stateFolder, QString resolverFile,
                                       std::shared_ptr<ResolvedLinks> resolved)
    : m_stateFolder(std::move(stateFolder)), m_resolverFile(std::move(resolverFile)), m_resolved(std::move(resolved))
{
}

MachineNameServers::~MachineNameServers() = default;

bool MachineNameServers::watching() const
{
    return m_watch && m_watch->watching();
}

QString MachineNameServers::statePath() const
{
    return QDir(m_stateFolder).filePath(QStringLiteral("name-servers.json"));
}

QByteArray MachineNameServers::resolverFileFor(const TunnelNameServers& dns)
{
    QByteArray out = "# The name servers of the VPN tunnel. The file that was here comes back when the tunnel ends.\n";
    for (const QHostAddress& server : dns.servers) {
        out += "nameserver " + server.toString().toLatin1() + '\n';
    }
    if (!dns.domains.isEmpty()) {
        out += "search " + dns.domains.join(u' ').toLatin1() + '\n';
    }
    return out;
}

bool MachineNameServers::apply(const TunnelNameServers& dns, const QString& device, int interfaceIndex)
{
    if (dns.servers.isEmpty()) {
        restore();
        return true;
    }
    m_wanted = Wanted{dns, device, interfaceIndex};
    m_shortfallTold = false;
    // Set anew: the tunnel's file goes in again, whoever's file is there, and may be put back again.
    m_clock = common::coroutines::clockPtr();
    m_putBacks.clear();
    m_leftInPlace = false;
    return set(*m_wanted, false) == Outcome::Set;
}

bool MachineNameServers::mayPutBackAgain()
{
    const qint64 now = m_clock->monotonicMs();
    m_putBacks.removeIf([&](qint64 at) { return now - at >= kPutBacksWithinMs; });
    if (m_putBacks.size() >= kMostPutBacks) {
        return false;
    }
    m_putBacks.append(now);
    return true;
}

void MachineNameServers::resolverFileChanged()
{
    if (!m_wanted || m_leftInPlace) {
        return; // what the program that put its file there does next is its own
    }
    switch (set(*m_wanted, true)) {
    case Outcome::Set: m_shortfallTold = false; return;
    case Outcome::NotSet: break;
    case Outcome::Left:
        // Another program puts its own file back each time the tunnel's goes in (a resolvconf hook,
        // a DHCP client's renewal, a second VPN program): fought on, the two would rewrite the file
        // without end, and lookups would go now here, now there.
        m_leftInPlace = true;
        qCWarning(lcNameServers).noquote()
            << QStringLiteral("%1 was changed again each time the tunnel's name servers were put back (%2 times "
                              "within %3 s): the file there now is left in place, and lookups go to its name "
                              "servers until the tunnel connects anew")
                   .arg(m_resolverFile)
                   .arg(kMostPutBacks)
                   .arg(kPutBacksWithinMs / 1000);
        break;
    }
    if (!m_shortfallTold) {
        m_shortfallTold = true;
        if (m_shortfall) {
            m_shortfall(NetworkShortfall::NameServersNotSet);
        }
    }
}

MachineNameServers::Outcome MachineNameServers::set(const Wanted& asked, bool afterAChange)
{
    const auto& [dns, device, interfaceIndex] = asked;
    std::optional<QJsonObject> state = readState(statePath());
    const QString how = state ? state->value(QStringLiteral("how")).toString() : QString();
    if (how == QLatin1String("resolved") && state->value(QStringLiteral("interface")).toInt() != interfaceIndex) {
        restoreState(); // another link than the one the settings were given to
        state.reset();
    }
    if (!state && m_resolved && m_resolved->manages(m_resolverFile)) {
        const QJsonObject saved{{QStringLiteral("how"), QStringLiteral("resolved")},
                                {QStringLiteral("interface"), interfaceIndex},
                                {QStringLiteral("device"), device}};
        if (auto written = writeState(statePath(), saved); !written) {
            qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << written.error().message;
            return Outcome::NotSet;
        }
        state = saved;
    }
    if (state && state->value(QStringLiteral("how")).toString() == QLatin1String("resolved")) {
        if (auto given = m_resolved->set(interfaceIndex, dns); !given) {
            qCWarning(lcNameServers).noquote() << given.error().message;
            return Outcome::NotSet;
        }
        qCInfo(lcNameServers).noquote() << "lookups go to the name servers of the tunnel on" << device
                                        << "(systemd-resolved)";
        return Outcome::Set;
    }

    // From before the first look: a change made while the file is written is heard too.
    if (!m_watch) {
        m_watch = std::make_unique<ResolverFileWatch>(m_resolverFile, kSettleMs, kLongestSettleMs,
                                                      [this] { resolverFileChanged(); });
    }
    const QByteArray wanted = resolverFileFor(dns);
    const common::Result<Entry> current = readEntry(m_resolverFile);
    if (!current) {
        qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << current.error().message;
        return Outcome::NotSet;
    }
    QJsonObject saved = state ? *state : QJsonObject{{QStringLiteral("how"), QStringLiteral("file")}};
    // A write in place that did not end: the file there is the tunnel's, however much of it was written.
    const bool unfinished = saved.value(kWritingInPlace).toBool();
    // Every file this tunnel put there counts as its own when the original comes back: what the
    // state names is written before the file.
    QJsonArray ours = saved.value(QStringLiteral("ours")).toArray();
    const bool oursInPlace =
        state && current->kind == Entry::Kind::File && (unfinished || ours.contains(base64(current->content)));
    if (oursInPlace && !unfinished && current->content == wanted) {
        return Outcome::Set; // in place already
    }
    if (afterAChange && !mayPutBackAgain()) {
        return Outcome::Left;
    }
    bool changed = !state;
    if (!oursInPlace) {
        // The file from before the tunnel, or one put there since (a network manager's, for the
        // network the machine is on now): it is the one to come back at the end, not an older one.
        if (state) {
            qCInfo(lcNameServers).noquote()
                << m_resolverFile << "was replaced while the tunnel was up: that one comes back at the end";
        }
        rememberAsTheOneToPutBack(saved, *current);
        changed = true;
    }
    if (!ours.contains(base64(wanted))) {
        ours.append(base64(wanted));
        saved.insert(QStringLiteral("ours"), ours);
        changed = true;
    }
    if (changed) {
        if (auto written = writeState(statePath(), saved); !written) {
            qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << written.error().message;
            return Outcome::NotSet;
        }
    }
    const InPlaceNote note = [&](bool writing) {
        if (writing) {
            saved.insert(kWritingInPlace, true);
        } else {
            saved.remove(kWritingInPlace);
        }
        return writeState(statePath(), saved);
    };
    if (auto put = putFile(m_resolverFile, wanted, std::nullopt, note); !put) {
        qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << put.error().message;
        // A write in place that failed halfway left neither file: the one that was there goes back.
        const common::Result<Entry> now = readEntry(m_resolverFile);
        if ((!now || *now != *current) && current->kind == Entry::Kind::File) {
            if (auto back = putFile(m_resolverFile, current->content,
                                    Ownership{current->mode, current->owner, current->group}, note);
                !back) {
                qCWarning(lcNameServers).noquote() << "the resolver file is not back:" << back.error().message;
                return Outcome::NotSet;
            }
        }
        if (!state) {
            QFile::remove(statePath()); // nothing was changed
        }
        return Outcome::NotSet;
    }
    qCInfo(lcNameServers).noquote() << "lookups go to the name servers of the tunnel on" << device
                                    << QStringLiteral("(%1 replaced)").arg(m_resolverFile);
    return Outcome::Set;
}

void MachineNameServers::restore()
{
    m_watch.reset();
    m_wanted.reset();
    m_putBacks.clear();
    m_leftInPlace = false;
    restoreState();
}

void MachineNameServers::restoreState()
{
    // What a write of a helper that was killed left beside the resolver file (only ours: files of
    // exactly a write's temporary shape that root made).
    common::utils::removeInterruptedWrites(m_resolverFile);
    std::optional<QJsonObject> state = readState(statePath());
    if (!state) {
        return;
    }
    const QString how = state->value(QStringLiteral("how")).toString();
    if (how == QLatin1String("resolved")) {
        const int index = state->value(QStringLiteral("interface")).toInt();
        // A link that went away took its settings with it (and its number may be another's now).
        const QNetworkInterface link = QNetworkInterface::interfaceFromIndex(index);
        if (link.isValid() && link.name() == state->value(QStringLiteral("device")).toString() && m_resolved) {
            if (auto reverted = m_resolved->revert(index); !reverted) {
                qCWarning(lcNameServers).noquote() << reverted.error().message;
            }
        }
        QFile::remove(statePath());
        qCInfo(lcNameServers) << "lookups are back on the machine's own name servers";
        return;
    }
    const common::Result<Entry> current = readEntry(m_resolverFile);
    const QJsonArray ours = state->value(QStringLiteral("ours")).toArray();
    // A write in place that did not end (this one's, or an earlier end's that failed half way): the
    // file there is the tunnel's, however much of it was written.
    const bool unfinished = state->value(kWritingInPlace).toBool();
    const bool stillOurs =
        current && current->kind == Entry::Kind::File && (unfinished || ours.contains(base64(current->content)));
    if (!stillOurs) {
        qCWarning(lcNameServers).noquote()
            << m_resolverFile << "was replaced while the tunnel was up: the new one stays";
        QFile::remove(statePath());
        return;
    }
    // Once the file is back whole, the state goes, and the note with it.
    const InPlaceNote note = [&](bool writing) -> common::Result<void> {
        if (!writing) {
            return {};
        }
        state->insert(kWritingInPlace, true);
        return writeState(statePath(), *state);
    };
    const common::Result<void> back = putBack(m_resolverFile, recordedEntry(*state), note);
    if (!back) {
        // Kept (with the note of a write in place that did not end): the next end or start tries again.
        qCWarning(lcNameServers).noquote() << "the resolver file is not back:" << back.error().message;
        return;
    }
    QFile::remove(statePath());
    qCInfo(lcNameServers).noquote() << m_resolverFile << "is the machine's own again";
}

} // namespace tanvex::extension
