#include "extension/TunnelProfileStore.h"

#include "common/core/utils/files/tests/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tanvex::extension {
namespace {

namespace ipc = platform::tunnel::ipc;
constexpr uid_t kUser = 1001;
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
using common::utils::testing::FaultyFolder;
using common::utils::testing::WriteFault;

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

ipc::VpnProfileRecord profileNamed(const QString& description)
{
    ipc::VpnProfileRecord profile;
    profile.enabled = true;
    profile.localizedDescription = description;
    return profile;
}

class TunnelProfileStoreFaultTest : public ::testing::TestWithParam<WriteFault> {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("profiles"));
    TunnelProfileStore store{folder};
};

// The store took a short last flush for a whole file (its check of write() sees only files larger
// than the buffer) and put a cut profile in place of the one that worked.
TEST_P(TunnelProfileStoreFaultTest, ASaveThatCannotLandWholeFailsAndTheStoredProfileStays)
{
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    ASSERT_TRUE(store.prepare());
    const QByteArray config = "client\nremote 10.0.0.1 1194\n";
    ASSERT_TRUE(store.saveOpenVpnProfile(kUser, config));
    ASSERT_TRUE(store.saveIkev2Profile(kUser, profileNamed(QStringLiteral("Tanvex"))));
    const QString ikev2 = store.ikev2ProfilePath(kUser);
    const QByteArray before = contentOf(ikev2);

    const std::pair<QString, std::function<common::Result<void>()>> saves[] = {
        {store.openVpnProfilePath(kUser),
         [&] { return store.saveOpenVpnProfile(kUser, config + QByteArray(5000, '#')); }},
        {ikev2, [&] { return store.saveIkev2Profile(kUser, profileNamed(QString(3000, u'x'))); }},
    };
    for (const auto& [path, save] : saves) {
        faulty.begin(64);
        const common::Result<void> saved = save();
        faulty.end();
        ASSERT_FALSE(saved) << "the save reported success";
        EXPECT_TRUE(saved.error().message.startsWith(QStringLiteral("cannot write ") + path + QStringLiteral(": ")))
            << saved.error().message.toStdString();
        EXPECT_EQ(saved.error().code, GetParam() == WriteFault::FileSizeLimit ? EFBIG : ENOSPC);
    }
    EXPECT_EQ(store.readOpenVpnProfile(kUser), config);
    EXPECT_EQ(contentOf(ikev2), before);
    EXPECT_EQ(store.loadIkev2Profile(kUser).value(), profileNamed(QStringLiteral("Tanvex")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"ikev2-1001.json", "openvpn-1001.conf"}))
        << "no temporary file is left";
}

// A link at a profile's name (planted in the folder, which only root may write in) is never followed:
// a save replaces the link and leaves the file it names as it was; a read does not read through it.
TEST(TunnelProfileStoreLinkTest, ALinkAtAProfilesNameIsNotFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("profiles"));
    TunnelProfileStore store(folder);
    ASSERT_TRUE(store.prepare());
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QByteArray kept = "root:x:0:0:root:/root:/bin/bash\n";
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    for (const QString& name : {store.openVpnProfilePath(kUser), store.ikev2ProfilePath(kUser)}) {
        ASSERT_TRUE(QFile::link(elsewhere, name));
    }
    EXPECT_FALSE(store.hasOpenVpnProfile(kUser)) << "a link was taken for a profile";
    EXPECT_FALSE(store.readOpenVpnProfile(kUser)) << "a read went through the link";
    EXPECT_FALSE(store.loadIkev2Profile(kUser)) << "a load went through the link";

    const QByteArray config = "client\nremote 10.0.0.1 1194\n";
    ASSERT_TRUE(store.saveOpenVpnProfile(kUser, config));
    ASSERT_TRUE(store.saveIkev2Profile(kUser, profileNamed(QStringLiteral("Tanvex"))));
    EXPECT_EQ(contentOf(elsewhere), kept) << "the save wrote through the link";
    for (const QString& name : {store.openVpnProfilePath(kUser), store.ikev2ProfilePath(kUser)}) {
        const QFileInfo info(name);
        EXPECT_FALSE(info.isSymLink()) << name.toStdString();
        EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kOwnerOnly);
    }
    EXPECT_EQ(store.readOpenVpnProfile(kUser), config);
    EXPECT_EQ(store.loadIkev2Profile(kUser).value(), profileNamed(QStringLiteral("Tanvex")));
}

// What one user stores is another's neither to read nor to overwrite; the profiles stored before each
// user's were kept apart become the one user's who has none of its own.
TEST(TunnelProfileStoreUsersTest, EachUsersProfilesAreItsOwn)
{
    constexpr uid_t kOther = 1002;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("profiles"));
    TunnelProfileStore store(folder);
    ASSERT_TRUE(store.prepare());
    ASSERT_TRUE(store.saveOpenVpnProfile(kUser, "client\nremote 10.0.0.1 1194\n"));
    ASSERT_TRUE(store.saveIkev2Profile(kUser, profileNamed(QStringLiteral("mine"))));
    EXPECT_FALSE(store.hasOpenVpnProfile(kOther));
    EXPECT_FALSE(store.loadIkev2Profile(kOther).value().has_value());
    ASSERT_TRUE(store.saveIkev2Profile(kOther, profileNamed(QStringLiteral("theirs"))));
    ASSERT_TRUE(store.removeIkev2Profile(kOther));
    EXPECT_EQ(store.loadIkev2Profile(kUser).value(), profileNamed(QStringLiteral("mine")));

    // As a helper that kept one profile of each kind stored them.
    const QByteArray unshared = "client\nremote 10.0.0.9 1194\n";
    {
        QFile file(folder + QStringLiteral("/openvpn.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(unshared);
    }
    EXPECT_TRUE(store.holdsUnsharedProfiles());
    EXPECT_EQ(store.adoptUnsharedProfiles(kUser), 0) << "a user's own profile was replaced";
    EXPECT_EQ(store.adoptUnsharedProfiles(kOther), 1);
    EXPECT_EQ(store.readOpenVpnProfile(kOther), unshared);
    EXPECT_FALSE(store.holdsUnsharedProfiles());
}

INSTANTIATE_TEST_SUITE_P(Faults, TunnelProfileStoreFaultTest, ::testing::ValuesIn(common::utils::testing::kWriteFaults),
                         [](const auto& info) { return common::utils::testing::nameOf(info.param); });

} // namespace
} // namespace tanvex::extension
