#include "extension/TunnelProfileStore.h"

#include "common/core/utils/files/tests/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tanvex::extension {
namespace {

namespace ipc = platform::tunnel::ipc;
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
    ASSERT_TRUE(store.saveOpenVpnProfile(config));
    ASSERT_TRUE(store.saveIkev2Profile(profileNamed(QStringLiteral("Tanvex"))));
    const QString ikev2 = folder + QStringLiteral("/ikev2.json");
    const QByteArray before = contentOf(ikev2);

    const std::pair<QString, std::function<common::Result<void>()>> saves[] = {
        {store.openVpnProfilePath(), [&] { return store.saveOpenVpnProfile(config + QByteArray(5000, '#')); }},
        {ikev2, [&] { return store.saveIkev2Profile(profileNamed(QString(3000, u'x'))); }},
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
    EXPECT_EQ(store.readOpenVpnProfile(), config);
    EXPECT_EQ(contentOf(ikev2), before);
    EXPECT_EQ(store.loadIkev2Profile().value(), profileNamed(QStringLiteral("Tanvex")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"ikev2.json", "openvpn.conf"}))
        << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Faults, TunnelProfileStoreFaultTest, ::testing::ValuesIn(common::utils::testing::kWriteFaults),
                         [](const auto& info) { return common::utils::testing::nameOf(info.param); });

} // namespace
} // namespace tanvex::extension
