#include "extension/ikev2/Ikev2ResolverFile.h"

#include "common/core/utils/files/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSet>

namespace tanvex::extension {

using resolver_file::base64;
using resolver_file::Entry;
using resolver_file::fromBase64;
using resolver_file::InPlaceNote;
using resolver_file::kWritingInPlace;
using resolver_file::Ownership;
using resolver_file::putBack;
using resolver_file::putFile;
using resolver_file::readEntry;
using resolver_file::readState;
using resolver_file::readThroughLinks;
using resolver_file::recordedEntry;
using resolver_file::rememberAsTheOneToPutBack;
using resolver_file::writeState;

namespace {

// The state's note of the bytes a recorded link named.
const QString kNamed = QStringLiteral("named");

// What charon's resolve plugin puts after the address of each line of its own (older versions go
// on with ", from <server>").
constexpr QByteArrayView kCharonsMarker = "   # by strongSwan";

// `content` line by line, each with its line end (the last one may have none).
QList<QByteArray> linesOf(const QByteArray& content)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    while (from < content.size()) {
        qsizetype end = content.indexOf('\n', from);
        if (end < 0) {
            end = content.size() - 1;
        }
        out << content.mid(from, end - from + 1);
        from = end + 1;
    }
    return out;
}

QByteArray withoutLineEnd(const QByteArray& line)
{
    return line.endsWith('\n') ? line.chopped(1) : line;
}

bool isCharonsLine(const QByteArray& line)
{
    const QByteArray bare = withoutLineEnd(line);
    return bare.startsWith("nameserver") && bare.contains(kCharonsMarker);
}

// `content` without any line of charon's: what is the network's of it.
QByteArray networksLines(const QByteArray& content)
{
    return Ikev2ResolverFile::withoutCharonsLines(content, {});
}

Ikev2ResolverFile::Record recordOf(const QJsonObject& state)
{
    Ikev2ResolverFile::Record record;
    record.was = recordedEntry(state);
    if (state.contains(kNamed)) {
        record.named = fromBase64(state.value(kNamed));
    }
    record.writingInPlace = state.value(kWritingInPlace).toBool();
    return record;
}

// What charon read when it added its lines: the recorded file's bytes, or what the recorded link
// named.
QByteArray beforeTheStart(const Ikev2ResolverFile::Record& record)
{
    return record.was.kind == Entry::Kind::File ? record.was.content : record.named.value_or(QByteArray());
}

} // namespace

Ikev2ResolverFile::Ikev2ResolverFile(QString stateFolder, QString resolverFile)
    : m_stateFolder(std::move(stateFolder)), m_resolverFile(std::move(resolverFile))
{
}

QString Ikev2ResolverFile::statePath() const
{
    return QDir(m_stateFolder).filePath(QLatin1String(kStateFile));
}

std::optional<QByteArray> Ikev2ResolverFile::namedBy(const QByteArray& target) const
{
    return readThroughLinks(QDir(QFileInfo(m_resolverFile).absolutePath()).filePath(QFile::decodeName(target)));
}

QByteArray Ikev2ResolverFile::withoutCharonsLines(const QByteArray& content, const QByteArray& before)
{
    QSet<QByteArray> there;
    for (const QByteArray& line : linesOf(before)) {
        if (isCharonsLine(line)) {
            there.insert(withoutLineEnd(line));
        }
    }
    QByteArray out;
    for (const QByteArray& line : linesOf(content)) {
        if (!isCharonsLine(line) || there.contains(withoutLineEnd(line))) {
            out += line;
        }
    }
    return out;
}

Ikev2ResolverFile::Decision Ikev2ResolverFile::decide(const Record& record, const Entry& now,
                                                      const std::optional<QByteArray>& linkNamesNow,
                                                      bool charonMayNeedThem)
{
    if (record.writingInPlace) {
        return {Step::PutBack, {}};
    }
    if (now == record.was) {
        return {Step::Keep, {}};
    }
    switch (now.kind) {
    case Entry::Kind::Link: return {Step::Newer, {}}; // charon makes no link: the network's
    case Entry::Kind::None:
        // charon removes the file before it makes it anew: one that it could not make is none.
        return {record.was.kind == Entry::Kind::None ? Step::Keep : Step::PutBack, {}};
    case Entry::Kind::File: break;
    }
    const QByteArray left = withoutCharonsLines(now.content, beforeTheStart(record));
    if (left != now.content && charonMayNeedThem) {
        return {Step::Leave, {}};
    }
    // Empty: charon cut a file it could not replace (and took its own lines out again), or made
    // one where there was none.
    if (left.isEmpty()) {
        return {Step::PutBack, {}};
    }
    // The network's lines as they were (charon's own of before the start it may have taken out
    // meanwhile: it takes out every line of its marker as it writes).
    const QByteArray networks = networksLines(left);
    const auto wasThat = [&](const std::optional<QByteArray>& bytes) {
        return bytes && networks == networksLines(*bytes);
    };
    if ((record.was.kind == Entry::Kind::File && wasThat(record.was.content)) ||
        (record.was.kind == Entry::Kind::Link && (wasThat(record.named) || wasThat(linkNamesNow)))) {
        return {Step::PutBack, {}};
    }
    return {Step::Newer, left};
}

void Ikev2ResolverFile::record()
{
    if (QFileInfo::exists(statePath()) && readState(statePath())) {
        return; // the older one is the network's
    }
    const common::Result<Entry> now = readEntry(m_resolverFile);
    if (!now) {
        qCWarning(lcNameServers).noquote()
            << QStringLiteral("%1 is not recorded (%2): charon's changes to it are not undone at the connection's end")
                   .arg(m_resolverFile, now.error().message);
        return;
    }
    QJsonObject state;
    rememberAsTheOneToPutBack(state, *now);
    if (now->kind == Entry::Kind::Link) {
        if (const std::optional<QByteArray> named = namedBy(now->target)) {
            state.insert(kNamed, base64(*named));
        }
    }
    if (auto written = writeState(statePath(), state); !written) {
        qCWarning(lcNameServers).noquote()
            << QStringLiteral("%1 is not recorded (%2): charon's changes to it are not undone at the connection's end")
                   .arg(m_resolverFile, written.error().message);
    }
}

bool Ikev2ResolverFile::holdsCharonsLines() const
{
    if (!QFileInfo::exists(statePath())) {
        return false;
    }
    const std::optional<QJsonObject> state = readState(statePath());
    const common::Result<Entry> now = readEntry(m_resolverFile);
    if (!state || !now || now->kind != Entry::Kind::File) {
        return false;
    }
    return withoutCharonsLines(now->content, beforeTheStart(recordOf(*state))) != now->content;
}

void Ikev2ResolverFile::restore(bool charonMayNeedThem, bool keepRecord)
{
    if (!QFileInfo::exists(statePath())) {
        return;
    }
    std::optional<QJsonObject> state = readState(statePath());
    if (!state) {
        return;
    }
    // What a write of a helper that was killed left beside the resolver file (only ours: files of
    // exactly a write's temporary shape that root made).
    common::utils::removeInterruptedWrites(m_resolverFile);
    const Record record = recordOf(*state);
    const common::Result<Entry> now = readEntry(m_resolverFile);
    if (!now) {
        qCWarning(lcNameServers).noquote()
            << QStringLiteral("%1 cannot be looked at (%2): it is put back at the next end or start")
                   .arg(m_resolverFile, now.error().message);
        return;
    }
    const std::optional<QByteArray> linkNamesNow =
        record.was.kind == Entry::Kind::Link ? namedBy(record.was.target) : std::nullopt;
    const Decision decision = decide(record, *now, linkNamesNow, charonMayNeedThem);
    // What the state folder holds of it: the record goes, or stays as it is now.
    QJsonObject onDisk = *state;
    const auto saveState = [&]() -> common::Result<void> {
        if (!keepRecord) {
            QFile::remove(statePath());
            return {};
        }
        return *state == onDisk ? common::Result<void>{} : writeState(statePath(), *state);
    };
    // Around a write in place: the note stands until the data is on the disk.
    const InPlaceNote note = [&](bool writing) -> common::Result<void> {
        if (writing) {
            state->insert(kWritingInPlace, true);
            onDisk = *state;
            return writeState(statePath(), *state);
        }
        state->remove(kWritingInPlace);
        return {};
    };
    switch (decision.step) {
    case Step::Keep: break;
    case Step::Leave:
        qCInfo(lcNameServers).noquote()
            << QStringLiteral("%1 holds name servers of charon's, and charon holds another connection they may be "
                              "for: the file is left as charon keeps it")
                   .arg(m_resolverFile);
        return;
    case Step::PutBack:
        if (auto back = putBack(m_resolverFile, record.was, note); !back) {
            // Kept (with the note of a write in place that did not end): the next end or start tries again.
            qCWarning(lcNameServers).noquote() << "the resolver file is not back:" << back.error().message;
            return;
        }
        qCInfo(lcNameServers).noquote() << m_resolverFile << "is the network's again";
        break;
    case Step::Newer: {
        // The network's from now on: it is the one that a later end keeps, and that an unfinished
        // write in place of it puts back whole.
        Entry newer = *now;
        state->remove(kNamed);
        if (newer.kind == Entry::Kind::File) {
            newer.content = decision.content;
        } else if (const std::optional<QByteArray> named = namedBy(newer.target)) {
            state->insert(kNamed, base64(*named));
        }
        rememberAsTheOneToPutBack(*state, newer);
        if (newer != *now) {
            if (auto put = putFile(m_resolverFile, newer.content, Ownership{now->mode, now->owner, now->group}, note);
                !put) {
                qCWarning(lcNameServers).noquote()
                    << "charon's name servers stay in" << m_resolverFile << ":" << put.error().message;
                return;
            }
        }
        qCInfo(lcNameServers).noquote()
            << QStringLiteral("%1 was replaced while the connection was up: the new one stays%2")
                   .arg(m_resolverFile, newer != *now ? QStringLiteral(", without charon's name servers") : QString());
        break;
    }
    }
    if (auto saved = saveState(); !saved) {
        qCWarning(lcNameServers).noquote() << saved.error().message;
    }
}

} // namespace tanvex::extension
