/*
 * Tests how Ikev2ResolverFile saves the resolver file before a connection and brings it back
 * afterwards. The first two tests call its static functions withoutCharonsLines and decide on
 * tables of cases, with no disk access. The fixture's tests run the whole path in a temporary
 * folder: an original is made, record() saves it in the state folder, charonWrites() plays
 * charon's part on the resolver path, and restore() must give the right file back. The saved
 * record links these steps, so record() has to run before charonWrites() changes the file.
 */
#include "extension/ikev2/Ikev2ResolverFile.h"

#include "tests/support/FileState.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using resolver_file::Entry;
using tanvex::testing::contentOf;
using tanvex::testing::describe;
using tanvex::testing::FileState;
using tanvex::testing::stateOf;
using Step = Ikev2ResolverFile::Step;
using Decision = Ikev2ResolverFile::Decision;

// The lines charon's resolve plugin writes.
QByteArray charons(const char* server)
{
    return QByteArray("nameserver ") + server + "   # by strongSwan\n";
}

// Holds no line of charon's, so taking charon's lines out of a copy with some on top must give
// exactly these bytes again.
const QByteArray kNetworks = "# the local network's resolver\nnameserver 192.168.1.1\nsearch lan\n";

TEST(Ikev2ResolverFileLines, OnlyTheLinesOfCharonsThatWereNotThereBeforeGo)
{
    struct Case {
        const char* name;
        QByteArray content;
        QByteArray before;
        QByteArray left;
    };
    const Case cases[] = {
        {"its lines on top of the network's", charons("10.242.0.53") + charons("fd00:242::53") + kNetworks, kNetworks,
         kNetworks},
        {"an older version's lines, which name the server",
         "nameserver 10.242.0.53   # by strongSwan, from vpn.example\n" + kNetworks, kNetworks, kNetworks},
        {"a line of its own that was there before stays", charons("10.242.0.53") + charons("10.9.0.1") + kNetworks,
         charons("10.9.0.1") + kNetworks, charons("10.9.0.1") + kNetworks},
        {"the last line without its end", "search lan\nnameserver 10.242.0.53   # by strongSwan", "search lan\n",
         "search lan\n"},
        {"the same line without its end before", charons("10.9.0.1") + "search lan\n",
         "nameserver 10.9.0.1   # by strongSwan", charons("10.9.0.1") + "search lan\n"},
        {"a line that is not its own form stays",
         "nameserver 10.1.1.1 # by strongSwan\n# nameserver 10.242.0.53   # by strongSwan\n"
         "options ndots:1   # by strongSwan\n",
         "",
         "nameserver 10.1.1.1 # by strongSwan\n# nameserver 10.242.0.53   # by strongSwan\n"
         "options ndots:1   # by strongSwan\n"},
        {"only its lines", charons("10.242.0.53"), "", ""},
        {"nothing", "", kNetworks, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ikev2ResolverFile::withoutCharonsLines(c.content, c.before), c.left) << c.name;
    }
}

// The defaults match the 0644 that charonWrites() leaves, so a case that gives content alone
// stands for a copy made by charon. Fields not set here keep the defaults of Entry.
Entry fileOf(const QByteArray& content, mode_t mode = 0644, gid_t group = 0)
{
    Entry entry;
    entry.kind = Entry::Kind::File;
    entry.content = content;
    entry.mode = mode;
    entry.group = group;
    return entry;
}

Entry linkTo(const QByteArray& target)
{
    // A symbolic link shows mode 0777 on Linux whatever its target's mode is. The target text is
    // kept as given, relative or not.
    Entry entry;
    entry.kind = Entry::Kind::Link;
    entry.mode = 0777;
    entry.target = target;
    return entry;
}

TEST(Ikev2ResolverFileDecision, TheRecordedFileComesBackWhereWhatIsLeftIsCharonsOrNothingAndANewerOneStays)
{
    // Mode 0640 and group 1 differ from the defaults of fileOf(), so fileOf(kNetworks) has the
    // recorded content and still must be put back, not kept.
    const Entry network = fileOf(kNetworks, 0640, 1);
    const Entry link = linkTo("../run/resolvconf/resolv.conf");
    // `named` is what the link led to when it was recorded; `newer` shares no line with it or with
    // kNetworks, so it can't pass for a copy of either.
    const QByteArray named = "nameserver 192.168.1.1\n";
    const QByteArray newer = "# the new network's\nnameserver 172.16.0.1\n";
    struct Case {
        const char* name;
        Ikev2ResolverFile::Record record;
        Entry now;
        // No value means that there is no link target to compare with, which differs from a target
        // that is empty.
        std::optional<QByteArray> linkNamesNow;
        bool charonMayNeedThem;
        Decision want;
    };
    // A record holds the entry, the content its link led to, and whether a write in place was
    // begun. With charon's lines set aside, content equal to the recorded file, or to what the
    // link named then or names now, means PutBack, as does nothing at all where a file or link was
    // recorded. Other content is Newer, together with the text to leave. The last case shows that
    // an unfinished write comes first: "# the local net" matches nothing recorded and the flag is
    // true, yet the answer is PutBack.
    const Case cases[] = {
        {"the file as it was", {network}, network, {}, false, {Step::Keep}},
        {"charon's copy with its lines on top (charon killed)",
         {network},
         fileOf(charons("10.242.0.53") + kNetworks),
         {},
         false,
         {Step::PutBack}},
        {"charon's copy, its lines out (its mode and owner)", {network}, fileOf(kNetworks), {}, false, {Step::PutBack}},
        {"a file charon cut where it could not replace it", {network}, fileOf(""), {}, false, {Step::PutBack}},
        {"charon's lines alone in a file it cut",
         {network},
         fileOf(charons("10.242.0.53")),
         {},
         false,
         {Step::PutBack}},
        {"no file where charon could not make one", {network}, Entry{}, {}, false, {Step::PutBack}},
        {"a stale line of charon's that it took out",
         {fileOf(charons("10.9.0.1") + kNetworks)},
         fileOf(kNetworks),
         {},
         false,
         {Step::PutBack}},
        {"nothing, charon's file of its lines alone",
         {Entry{}},
         fileOf(charons("10.242.0.53")),
         {},
         false,
         {Step::PutBack}},
        {"nothing, nothing", {Entry{}}, Entry{}, {}, false, {Step::Keep}},
        {"nothing, the network's file since", {Entry{}}, fileOf(newer), {}, false, {Step::Newer, newer}},
        {"a link, charon's copy of what it named",
         {link, named},
         fileOf(charons("10.242.0.53") + named),
         named,
         false,
         {Step::PutBack}},
        {"a link, charon's copy of what it names now",
         {link, named},
         fileOf("nameserver 10.0.0.1\n"),
         "nameserver 10.0.0.1\n",
         false,
         {Step::PutBack}},
        {"a link whose target is gone, charon's lines alone",
         {link, {}},
         fileOf(charons("10.242.0.53")),
         {},
         false,
         {Step::PutBack}},
        {"a link, as it was", {link, named}, link, named, false, {Step::Keep}},
        {"another link since", {link, named}, linkTo("/run/new/resolv.conf"), named, false, {Step::Newer}},
        {"a link, the network's file since", {link, named}, fileOf(newer), named, false, {Step::Newer, newer}},
        {"the network's file since, charon's lines on top",
         {network},
         fileOf(charons("10.242.0.53") + newer),
         {},
         false,
         {Step::Newer, newer}},
        {"the network's file since, without charon's lines",
         {network},
         fileOf(newer, 0600),
         {},
         false,
         {Step::Newer, newer}},
        {"charon's lines, which another connection may need",
         {network},
         fileOf(charons("10.242.0.53") + kNetworks),
         {},
         true,
         {Step::Leave}},
        {"another connection, but none of charon's lines left",
         {network},
         fileOf(kNetworks),
         {},
         true,
         {Step::PutBack}},
        {"a write in place that did not end",
         {network, {}, true},
         fileOf("# the local net"),
         {},
         true,
         {Step::PutBack}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ikev2ResolverFile::decide(c.record, c.now, c.linkNamesNow, c.charonMayNeedThem), c.want) << c.name;
    }
}

// charon's resolve plugin as it writes the file: what is there read (through a link), the file
// removed, and a new one made (its own mode and owner) with `servers` on top and the rest without
// any line of its own.
void charonWrites(const QString& path, const QList<const char*>& servers)
{
    // Opening follows a link, so the content of its target is read. A missing file or a dangling
    // link gives empty content.
    QFile in(path);
    const QByteArray was = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    in.close();
    // Removes the link itself and not its target, so what is written next is a plain file at this
    // path and the target stays untouched.
    QFile::remove(path);
    QByteArray out;
    for (const char* server : servers) {
        out += charons(server);
    }
    for (const QByteArray& line : was.split('\n')) {
        // Drops every marked line, also a stale one that is not in `servers`. The empty piece that
        // split() gives after the last newline is skipped too, or each rewrite would add a blank
        // line.
        if (!line.isEmpty() && !line.contains("   # by strongSwan")) {
            out += line + '\n';
        }
    }
    // A failed ASSERT returns from this function alone, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(testing::writeFile(path, out));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
}

class Ikev2ResolverFileTest : public ::testing::Test {
protected:
    // Declared first because the paths below are built from it, in the order of declaration.
    QTemporaryDir dir;
    QString state = dir.filePath(QStringLiteral("state"));
    QString resolver = dir.filePath(QStringLiteral("resolv.conf"));
    QString saved = state + QStringLiteral("/") + QLatin1String(Ikev2ResolverFile::kStateFile);

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(state)); }
    // Gives a new object at each call, so make().record() followed by make().restore() passes
    // nothing on in memory: the second object has just the state folder to go by, like a helper
    // started again.
    [[nodiscard]] Ikev2ResolverFile make() const { return {state, resolver}; }
};

// What the resolver path held before the connection, made again: each must come back as it was.
struct Original {
    const char* name;
    std::function<void(const QString&)> make;
};

// The ends of a connection, by what charon does to the file meanwhile.
enum class End { CharonTakesItsLinesOut, CharonKilled, CharonKilledAndTheHelperToo };

TEST_F(Ikev2ResolverFileTest, TheNetworksFileIsBackAfterEachEndWhateverCharonDidToIt)
{
    const Original originals[] = {
        {"a file with its mode and group",
         [](const QString& path) {
             ASSERT_TRUE(testing::writeFile(path, kNetworks));
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
             // Giving a file to a group one is not in takes root; other users test the mode alone.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 1), 0);
             }
         }},
        {"an empty file", [](const QString& path) { ASSERT_TRUE(testing::writeFile(path, "")); }},
        {"a file with a stale line of charon's",
         [](const QString& path) { ASSERT_TRUE(testing::writeFile(path, charons("10.9.0.1") + kNetworks)); }},
        {"a link",
         [this](const QString& path) {
             ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("run"))));
             ASSERT_TRUE(testing::writeFile(dir.filePath(QStringLiteral("run/resolv.conf")), kNetworks));
             // The target is relative and counts from the link's own folder, so it leads to
             // run/resolv.conf inside `dir`.
             ASSERT_TRUE(QFile::link(QStringLiteral("run/resolv.conf"), path));
         }},
        {"a link that names nothing",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("gone/resolv.conf"), path)); }},
        {"nothing", [](const QString&) {}},
    };
    for (const End end : {End::CharonTakesItsLinesOut, End::CharonKilled, End::CharonKilledAndTheHelperToo}) {
        for (const auto& original : originals) {
            SCOPED_TRACE(std::string(original.name) + ", end " + std::to_string(int(end)));
            // Clears what the round before left. The result is not checked, since the path may be
            // empty, as in the first round.
            QFile::remove(resolver);
            ASSERT_NO_FATAL_FAILURE(original.make(resolver));
            const FileState before = stateOf(resolver);
            // An optional, so that one end can replace the object midway with a new one.
            std::optional<Ikev2ResolverFile> file;
            file.emplace(state, resolver);
            file->record();
            // A record is saved even where nothing was at the path; otherwise restore() could not
            // tell that charon's file has to go.
            EXPECT_TRUE(QFile::exists(saved));
            ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {"10.242.0.53", "fd00:242::53"}));
            EXPECT_TRUE(contentOf(resolver).startsWith(charons("10.242.0.53") + charons("fd00:242::53")));
            EXPECT_TRUE(file->holdsCharonsLines());
            if (end == End::CharonTakesItsLinesOut) {
                // Takes the marked lines out but still leaves a plain 0644 file where a link, a
                // 0640 file or nothing was, so restore() has work to do at this end as well.
                ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {}));
                EXPECT_FALSE(file->holdsCharonsLines());
            }
            if (end == End::CharonKilledAndTheHelperToo) {
                file.emplace(state, resolver); // the next start's
            }
            file->restore(false);
            EXPECT_EQ(stateOf(resolver), before) << describe(stateOf(resolver));
            EXPECT_FALSE(QFile::exists(saved));
            // With the record gone, another end must not touch the file.
            make().restore(false);
            EXPECT_EQ(stateOf(resolver), before) << "nothing to put back a second time";
        }
    }
}

TEST_F(Ikev2ResolverFileTest, AFileTheNetworkPutThereMeanwhileStaysWithoutCharonsLines)
{
    ASSERT_TRUE(testing::writeFile(resolver, kNetworks));
    Ikev2ResolverFile file = make();
    file.record();
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {"10.242.0.53"}));
    // The network's manager adds a line of its own to what it finds, and charon is killed.
    const QByteArray theirs = contentOf(resolver) + "options edns0\n";
    ASSERT_TRUE(testing::writeFile(resolver, theirs));
    // A mode that neither charonWrites() nor the recorded file has, so the check below shows that
    // the file was edited and not replaced by a copy with another mode.
    ASSERT_EQ(::chmod(QFile::encodeName(resolver).constData(), 0604), 0);
    file.restore(false);
    EXPECT_EQ(contentOf(resolver), kNetworks + "options edns0\n");
    EXPECT_EQ(stateOf(resolver).mode, S_IFREG | 0604) << "the network's file keeps its mode";
    EXPECT_FALSE(QFile::exists(saved));

    // One renamed over it, without charon's lines: left as it is.
    file.record();
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {"10.242.0.53"}));
    const QString written = dir.filePath(QStringLiteral("resolv.conf.new"));
    ASSERT_TRUE(testing::writeFile(written, "# the new network's\nnameserver 172.16.0.1\n"));
    ASSERT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(resolver).constData()), 0);
    const FileState newer = stateOf(resolver);
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {})); // charon takes its lines out of what it finds
    file.restore(false);
    // Only the content is compared, because charonWrites() has made the file anew with its own
    // mode since `newer` was taken.
    EXPECT_EQ(contentOf(resolver), newer.content);
    EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(Ikev2ResolverFileTest, LinesThatAnotherConnectionOfCharonsMayNeedStayAndTheFileComesBackAtALaterEnd)
{
    ASSERT_TRUE(testing::writeFile(resolver, kNetworks));
    ASSERT_EQ(::chmod(QFile::encodeName(resolver).constData(), 0640), 0);
    const FileState before = stateOf(resolver);
    make().record();
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {"10.242.0.53", "10.7.0.1"}));
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {"10.7.0.1"})); // ours went, the other's stays
    const FileState charonsFile = stateOf(resolver);
    make().restore(true);
    EXPECT_EQ(stateOf(resolver), charonsFile) << describe(stateOf(resolver));
    EXPECT_TRUE(QFile::exists(saved)) << "kept for a later end";

    // A later start keeps the older record; once the other connection is gone too, that end puts
    // the network's file back.
    make().record();
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {}));
    make().restore(false);
    EXPECT_EQ(stateOf(resolver), before) << describe(stateOf(resolver));
    EXPECT_FALSE(QFile::exists(saved));
}

// charon does not answer: the network's file is back at once, and charon may still write it as it
// takes the SA down once it answers; the end after that puts it back again.
TEST_F(Ikev2ResolverFileTest, AFileCharonWritesAfterAnEndThatKeptTheRecordIsBackAtTheNextEnd)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("run"))));
    ASSERT_TRUE(testing::writeFile(dir.filePath(QStringLiteral("run/resolv.conf")), kNetworks));
    ASSERT_TRUE(QFile::link(QStringLiteral("run/resolv.conf"), resolver));
    const FileState before = stateOf(resolver);
    Ikev2ResolverFile file = make();
    file.record();
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {"10.242.0.53"}));
    // The second argument keeps the record after the file is put back; without it the next
    // restore() would have nothing to work from.
    file.restore(false, true);
    EXPECT_EQ(stateOf(resolver), before) << describe(stateOf(resolver));
    EXPECT_TRUE(QFile::exists(saved));
    ASSERT_NO_FATAL_FAILURE(charonWrites(resolver, {})); // charon answers again, and takes its lines out
    // Confirms that the late write replaced the link with a plain file, so the check after the
    // next restore() proves that the link was made a second time.
    EXPECT_FALSE(QFileInfo(resolver).isSymLink());
    file.restore(false);
    EXPECT_EQ(stateOf(resolver), before) << describe(stateOf(resolver));
    EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(Ikev2ResolverFileTest, AResolverFileThatCannotBeReadIsNotRecordedAndAnEndThatCannotLookKeepsTheRecord)
{
    // A folder can't be read as a file even by root, so this works whichever user runs the tests,
    // unlike taking away permissions.
    ASSERT_TRUE(QDir().mkdir(resolver)); // a folder in its place
    make().record();
    EXPECT_FALSE(QFile::exists(saved));
    ASSERT_TRUE(QDir().rmdir(resolver));

    ASSERT_TRUE(testing::writeFile(resolver, kNetworks));
    make().record();
    ASSERT_TRUE(QFile::remove(resolver));
    ASSERT_TRUE(QDir().mkdir(resolver));
    make().restore(false);
    EXPECT_TRUE(QFile::exists(saved)) << "kept for the next end or start";
    ASSERT_TRUE(QDir().rmdir(resolver));
    // The path is empty now, which counts as the recorded file being gone: it is written again and
    // the record is dropped.
    make().restore(false);
    EXPECT_EQ(contentOf(resolver), kNetworks);
    EXPECT_FALSE(QFile::exists(saved));
}

} // namespace
} // namespace tanvex::extension
