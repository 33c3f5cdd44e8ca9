#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "extension/network/NetworkShortfall.h"
#include "extension/network/ResolvedLinks.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::extension {

// The name servers and search domains a tunnel's server gave.
struct TunnelNameServers {
    QList<QHostAddress> servers;
    QStringList domains;

    bool operator==(const TunnelNameServers&) const = default;
};

// Whether `name` may stand in a resolver's search list: letters, digits, '-' and '_' in labels of
// 1 to 63 characters, at most 253 in all, no leading or trailing '-' in a label.
[[nodiscard]] bool isSearchDomain(const QString& name);

// While a tunnel is up, the machine's name servers and search domains are the ones its server
// gave, so that no lookup goes around the tunnel: through systemd-resolved for the tunnel's link
// where resolved takes the machine's lookups, otherwise by replacing the resolver file whole (a
// link there is replaced too, not the file it names). A file that cannot be replaced by a rename
// (a mount point, as in a container, or a file whose folder takes no new file, as a read-only one)
// is written in place instead, and put back in place; such a write is noted in the state before it
// starts and the note goes once the data is on the disk: while it stands, the file there is taken
// for the tunnel's, however much of it was written, and the next end or start writes the file that
// comes back whole. What is needed to undo it is kept in the state folder before anything changes,
// so that the next start of a helper that was killed puts it back. The file comes back exactly as
// it was (its bytes, mode and owner, or the link). A file that something else put in the tunnel's
// place meanwhile (a network manager's, for a new network) is newer: found at the end, it stays;
// found when the tunnel's name servers are set again, it becomes the one that comes back, and the
// tunnel's file goes in its place. They are set again whenever the resolver file changes while
// they are in it (a file renamed over it, written in place, a link put there), and when openvpn
// connects anew. Another program that puts its own file back each time (a resolvconf hook, a
// second VPN program) is not fought without end: once the tunnel's file was put back
// kMostPutBacks times within kPutBacksWithinMs, the next change leaves that program's file in
// place until openvpn connects anew, and the program is told once that the tunnel's name servers
// are not set. Nothing changes for a tunnel whose server
// gave no name server.
class ResolverFileWatch;

class MachineNameServers final {
public:
    static constexpr const char* kResolverFile = "/etc/resolv.conf";
    // The tunnel's name servers are set again once the changes of the resolver file have been quiet
    // this long, and no later than kLongestSettleMs after the first of them (on the clock current
    // at apply()).
    static constexpr qint64 kSettleMs = 500;
    static constexpr qint64 kLongestSettleMs = 2000;
    // The tunnel's file is put back after changes of the resolver file at most this many times
    // within kPutBacksWithinMs (on the clock current at apply()); a change after that leaves the file
    // there in place.
    static constexpr int kMostPutBacks = 5;
    static constexpr qint64 kPutBacksWithinMs = 60'000;

    explicit MachineNameServers(QString stateFolder, QString resolverFile = QString::fromLatin1(kResolverFile),
                                std::shared_ptr<ResolvedLinks> resolved = systemResolved());
    ~MachineNameServers();
    MachineNameServers(const MachineNameServers&) = delete;
    MachineNameServers& operator=(const MachineNameServers&) = delete;

    // The tunnel on `device` (interface `interfaceIndex`) is up with `dns`; none: as it was. Whether
    // the tunnel's name servers are the machine's now as asked (also when there were none to set).
    // From then on until restore() the resolver file is watched (unless resolved took them).
    [[nodiscard]] bool apply(const TunnelNameServers& dns, const QString& device, int interfaceIndex);
    // Back as it was before the tunnel, also after a helper that was killed; nothing when nothing
    // was changed. The watch ends.
    void restore();

    // Told when the tunnel's name servers cannot be set again after a change of the resolver file,
    // or are no longer put back after another program's changes (NameServersNotSet; once, until
    // they are set again).
    void setShortfallHandler(std::function<void(NetworkShortfall)> handler) { m_shortfall = std::move(handler); }
    // Whether the resolver file is watched now.
    [[nodiscard]] bool watching() const;

    // The resolver file the tunnel's name servers make.
    [[nodiscard]] static QByteArray resolverFileFor(const TunnelNameServers& dns);

private:
    // What apply() was last asked for.
    struct Wanted {
        TunnelNameServers dns;
        QString device;
        int interfaceIndex = 0;
    };

    // What set() did: the tunnel's name servers are the machine's (Set, also when they were
    // already), could not be set (NotSet), or, after a change, the file there that is not the
    // tunnel's is left in place, as the tunnel's was put back too often (Left, mayPutBackAgain()).
    enum class Outcome { Set, NotSet, Left };

    // `afterAChange`: the resolver file changed (the watch's); otherwise apply() asked.
    [[nodiscard]] Outcome set(const Wanted& asked, bool afterAChange);
    // Whether the tunnel's file may be put back once more after a change; noted if so.
    [[nodiscard]] bool mayPutBackAgain();
    // restore() without ending the watch.
    void restoreState();
    void resolverFileChanged();
    [[nodiscard]] QString statePath() const;

    QString m_stateFolder;
    QString m_resolverFile;
    std::shared_ptr<ResolvedLinks> m_resolved;
    std::optional<Wanted> m_wanted;
    std::unique_ptr<ResolverFileWatch> m_watch; // while the file method's servers are applied
    bool m_shortfallTold = false;
    std::shared_ptr<common::coroutines::Clock> m_clock; // apply()'s
    QList<qint64> m_putBacks; // when the tunnel's file was put back after changes, oldest first
    bool m_leftInPlace = false; // the file there is left to the program that put it there
    std::function<void(NetworkShortfall)> m_shortfall;
};

} // namespace tanvex::extension
