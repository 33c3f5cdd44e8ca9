// The helper's profile saves as its own program: under a file size limit, and at a start after a
// run that was killed in the middle of one.

#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

namespace tanvex::extension {
namespace {

namespace tunnel = platform::tunnel;
using tanvex::testing::waitUntil;

class HelperSaves : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("run/tunnel.sock"));
    const QString state = dir.filePath(QStringLiteral("helper-state"));
    QProcess helper;

    // A helper of the test's user with its folders in `dir` and no charon; `fileSizeLimit` bytes
    // at most for each file it writes (0: the test's own limit).
    void start(rlim_t fileSizeLimit = 0)
    {
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        if (fileSizeLimit > 0) {
            helper.setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        helper.start(QStringLiteral(TANVEX_HELPER_PATH),
                     {QStringLiteral("--allow-user"), QString::number(::geteuid()), QStringLiteral("--socket"),
                      socketPath, QStringLiteral("--state-dir"), state, QStringLiteral("--run-dir"),
                      dir.filePath(QStringLiteral("helper-run")), QStringLiteral("--vici"),
                      dir.filePath(QStringLiteral("no-charon.vici"))});
        ASSERT_TRUE(helper.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        QString why;
        ASSERT_TRUE(tanvex::testing::waitForHelper(helper, socketPath, why)) << why.toStdString();
    }
    ~HelperSaves() override { tanvex::testing::stopProcess(helper); }

    // The name of the profile of the test's user.
    static QString ownProfile() { return QStringLiteral("openvpn-%1.conf").arg(::geteuid()); }

    QStringList stateFiles() const
    {
        QStringList files = QDir(state).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        return files;
    }
};

// A profile of `size` bytes or a little more that the helper's allow-list lets through.
QByteArray profileOf(qsizetype size)
{
    QByteArray certificate;
    while (certificate.size() < size) {
        certificate += "MIIBszCCAVmgAwIBAgIUMIIBszCCAVmgAwIBAgIUMIIBszCCAVmgAwIBAgIUMIIBszCC\n";
    }
    return "client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n<ca>\n-----BEGIN CERTIFICATE-----\n" + certificate +
           "-----END CERTIFICATE-----\n</ca>\n";
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Under a file size limit the helper was killed (SIGXFSZ) in the middle of a save: the program
// lost its helper, and the cut temporary file stayed beside the profile. The save fails and is
// told as any other, the stored profile stays, and the helper serves on.
TEST_F(HelperSaves, AProfilePastTheFileSizeLimitIsRefusedAndTheHelperServesOn)
{
    ASSERT_NO_FATAL_FAILURE(start(2000));
    tunnel::HelperClient::setHelperUid(::geteuid()); // the helper runs as the test's user, root or not
    tunnel::VPNManager manager(socketPath);
    manager.connectToHelper();
    const auto configure = [&](const QByteArray& profile) {
        std::optional<bool> stored;
        manager.configureVPN(profile, QStringLiteral("device"), QString(),
                             [&](const auto& outcome) { stored = outcome.stored(); });
        EXPECT_TRUE(waitUntil([&] { return stored.has_value(); })) << "no answer";
        return stored.value_or(false);
    };
    const QByteArray small = profileOf(500);
    ASSERT_TRUE(configure(small));
    const QByteArray stored = contentOf(state + u'/' + ownProfile());

    EXPECT_FALSE(configure(profileOf(5000))) << "a profile past the limit was taken for stored";
    EXPECT_EQ(helper.state(), QProcess::Running) << "the helper ended";
    EXPECT_EQ(contentOf(state + u'/' + ownProfile()), stored);
    EXPECT_EQ(stateFiles(), QStringList{ownProfile()}) << "a temporary file stayed";
    EXPECT_TRUE(configure(profileOf(600))) << "the helper no longer serves";
}

// A helper killed between writing a profile's temporary file and putting it in place left that
// file, a whole profile, beside the profiles for ever. The next start removes those and nothing
// else.
TEST_F(HelperSaves, AStartRemovesWhatSavesOfAKilledRunLeftAndNothingElse)
{
    ASSERT_TRUE(QDir().mkpath(state));
    const QString ikev2 = QStringLiteral("ikev2-%1.json").arg(::geteuid());
    const QStringList kept = {ikev2,
                              "notes.tanvex-partial-Ab12Cd00",
                              ownProfile(),
                              "openvpn.conf.Ab12Cd",
                              "openvpn.conf.backup",
                              "openvpn.conf.bak"};
    for (const QString& name :
         kept + QStringList{ikev2 + ".tanvex-partial-Zz9Zz9Zz", "openvpn.conf.tanvex-partial-Ab12Cd00",
                            ownProfile() + ".tanvex-partial-q1w2e3r4", "ikev2.json.tanvex-partial-Zz9Zz9Zz"}) {
        ASSERT_TRUE(tanvex::testing::writeFile(QDir(state).filePath(name), "client\n"));
    }
    // Of the shape of a save's temporary file, but not the helper's: a link, another user's file.
    QStringList others = {"openvpn.conf.tanvex-partial-L1nk0000"};
    ASSERT_TRUE(tanvex::testing::writeFile(dir.filePath(QStringLiteral("elsewhere")), "mine\n"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), QDir(state).filePath(others.front())));
    const QString foreign = QDir(state).filePath(QStringLiteral("openvpn.conf.tanvex-partial-0therUsr"));
    ASSERT_TRUE(tanvex::testing::writeFile(foreign, "client\n"));
    if (::geteuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0) {
        others << QStringLiteral("openvpn.conf.tanvex-partial-0therUsr");
    } else {
        QFile::remove(foreign);
    }
    ASSERT_NO_FATAL_FAILURE(start());
    QStringList expected = kept + others;
    expected.sort();
    EXPECT_EQ(stateFiles(), expected);
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("elsewhere"))), "mine\n");
}

// A helper killed with a tunnel up left its session's copy of the profile (the keys inline) and its
// management socket in the run folder. The next start removes what runs that are gone left, and
// nothing else: not a file of a process that runs, nor one of another name.
TEST_F(HelperSaves, AStartRemovesWhatSessionsOfRunsThatAreGoneLeftInTheRunFolder)
{
    const QDir run(dir.filePath(QStringLiteral("helper-run")));
    ASSERT_TRUE(run.mkpath(QStringLiteral(".")));
    pid_t gone = 0;
    {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        ASSERT_TRUE(ended.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        gone = pid_t(ended.processId());
        ASSERT_TRUE(ended.waitForFinished(tanvex::testing::kRealTimeLimitMs));
    }
    const QStringList left = {QStringLiteral("profile-%1-2.conf").arg(gone),
                              QStringLiteral("management-%1-1.sock").arg(gone)};
    const QStringList kept = {QStringLiteral("profile-%1-2.conf").arg(::getpid()), QStringLiteral("profile.conf"),
                              QStringLiteral("profile-x-1.conf")};
    for (const QString& name : left + kept) {
        ASSERT_TRUE(tanvex::testing::writeFile(run.filePath(name), "client\n"));
    }
    ASSERT_NO_FATAL_FAILURE(start());
    QStringList files = run.entryList(QDir::Files | QDir::System);
    files.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(files, expected);
}

// The profiles of a helper that kept one of each kind for all ("openvpn.conf", "ikev2.json") are the
// profiles of the one user a helper started for that user alone serves: they are its own from then on.
TEST_F(HelperSaves, TheProfilesStoredForAllBeforeAreTheOneUsersItServes)
{
    ASSERT_TRUE(QDir().mkpath(state));
    const QByteArray profile = profileOf(500);
    ASSERT_TRUE(tanvex::testing::writeFile(QDir(state).filePath(QStringLiteral("openvpn.conf")), profile));
    ASSERT_TRUE(tanvex::testing::writeFile(QDir(state).filePath(QStringLiteral("ikev2.json")), "{}"));
    ASSERT_NO_FATAL_FAILURE(start());
    tunnel::HelperClient::setHelperUid(::geteuid());
    tunnel::VPNManager manager(socketPath);
    manager.connectToHelper();
    EXPECT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::disconnected; }))
        << "the stored profile is not the user's";
    QStringList adopted{QStringLiteral("ikev2-%1.json").arg(::geteuid()), ownProfile()};
    adopted.sort();
    EXPECT_EQ(stateFiles(), adopted);
    EXPECT_EQ(contentOf(state + u'/' + ownProfile()), profile);
}

} // namespace
} // namespace tanvex::extension
