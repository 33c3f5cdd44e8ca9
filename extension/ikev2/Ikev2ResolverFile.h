#pragma once

#include "extension/network/ResolverFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tanvex::extension {

// The resolver file around an IKEv2 connection. charon's resolve plugin (loaded by default) puts the
// name servers the server assigns into the resolver file itself, as lines "nameserver <address>   #
// by strongSwan" on top, and takes them out as the SA goes; but it makes the file anew each time (a
// link there becomes a file, the mode and owner become its own), a file it cannot replace (a mount
// point, as in a container) is cut before it is read (the network's lines are lost), and a charon
// that is killed leaves its lines behind, also once it is started again. So the network's file is
// recorded before each start, in the state folder (kStateFile), so that a killed helper's next start
// (its watch, the clean-up) finds it, and made the network's again at each end: charon's lines
// (those of its marker that were not there before the start) go, and the recorded file comes back
// (bytes, mode and owner, or the link; in place where no rename can replace it) where what is left
// is empty, the recorded file's bytes, or what the recorded link named. Anything else is a file the
// network put there meanwhile, which is newer: it stays, without charon's lines.
class Ikev2ResolverFile final {
public:
    static constexpr const char* kStateFile = "ikev2-name-servers.json";

    Ikev2ResolverFile(QString stateFolder, QString resolverFile);
    Ikev2ResolverFile(const Ikev2ResolverFile&) = delete;
    Ikev2ResolverFile& operator=(const Ikev2ResolverFile&) = delete;

    // Before a start: the resolver file there is the network's. A record that is there already (an
    // end could not put the file back) is kept: it is the older, and the network's.
    void record();
    // Whether a file is recorded, and the file there now holds lines of charon's that were not in it:
    // restore() needs to know then whether charon may still hold another connection they are for.
    [[nodiscard]] bool holdsCharonsLines() const;
    // At an end, once charon holds no connection of ours: the file is the network's again, and the
    // record goes (it stays when the file could not be written, for the next end or start).
    // `charonMayNeedThem`: charon may hold another connection (another program's) whose name servers
    // its lines are; the file is left as charon keeps it then, and the record stays. `keepRecord`:
    // charon may still write the file (it has not answered yet): the record stays for the end that
    // comes once it has (a file the network put there meanwhile becomes the one recorded).
    void restore(bool charonMayNeedThem, bool keepRecord = false);

    // What the state records: the network's file (or link, or nothing), and for a link the bytes it
    // named then (what charon copied into the file it made in its place).
    struct Record {
        resolver_file::Entry was;
        std::optional<QByteArray> named;
        // A write in place of the recorded file did not end: the file there is the helper's,
        // however much of it was written.
        bool writingInPlace = false;
    };
    // What an end does with the file there now.
    enum class Step {
        Keep, // it is the recorded one: nothing to write
        PutBack, // the recorded one comes back
        Newer, // the network's own, put there meanwhile: it stays, as `content` (without charon's lines)
        Leave, // charon's lines may be another connection's: the file stays as charon keeps it
    };
    struct Decision {
        Step step = Step::Keep;
        QByteArray content;
        bool operator==(const Decision&) const = default;
    };
    // The end's decision for the file `now`; `linkNamesNow`: what the recorded link's target holds
    // now (none where it is no link, or cannot be read).
    [[nodiscard]] static Decision decide(const Record& record, const resolver_file::Entry& now,
                                         const std::optional<QByteArray>& linkNamesNow, bool charonMayNeedThem);

    // `content` without charon's lines (its marker's) that `before` did not hold.
    [[nodiscard]] static QByteArray withoutCharonsLines(const QByteArray& content, const QByteArray& before);

private:
    [[nodiscard]] QString statePath() const;
    // The bytes the link to `target` names, as the resolver file's folder sees it.
    [[nodiscard]] std::optional<QByteArray> namedBy(const QByteArray& target) const;

    QString m_stateFolder;
    QString m_resolverFile;
};

} // namespace tanvex::extension
