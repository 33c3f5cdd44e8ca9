#include "common/features/servers/repository/ServersListHolderImpl.h"
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/model/ServersResponse.h"
#include "common/features/servers/repository/ServersKeys.h"

#include <gmock/gmock.h>

namespace tanvex::common::servers {
namespace {

QStringList ids(const QList<ServerModel>& models)
{
    QStringList out;
    for (const ServerModel& m : models) {
        out.append(m.id);
    }
    return out;
}

class ServersListHolderTest : public database::testing::TempDatabase {
protected:
    void SetUp() override
    {
        QList<ServerEntity> rows;
        for (int i = 0; i < 30; ++i) {
            rows.append(ServerEntity{QStringLiteral("s%1").arg(i, 2, 10, QChar(u'0')), "ip", "", i % 2 ? "DE" : "AT",
                                     "", "", "", "", i == 29 ? "unknown" : "ikev2", i % 3 ? 1 : 2, "", false, false,
                                     true, false});
        }
        await(dao->saveServers(rows));
    }

    // Lets the holder's streams take in what changed.
    void settle()
    {
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
        }
        processUntil([this] { return !holder->models().value().isEmpty(); });
    }

    QRandomGenerator random{11};
    std::shared_ptr<ServersDao> dao = std::make_shared<ServersDao_Impl>(*db, &random);
    std::shared_ptr<settings::SettingsStore> settings = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(m_dir.filePath(QStringLiteral("settings.ini"))));
    QRandomGenerator shuffle{3};
    std::unique_ptr<ServersListHolderImpl> holder =
        std::make_unique<ServersListHolderImpl>(dao, settings, *scope, &shuffle);
};

TEST_F(ServersListHolderTest, ModelsHoldKnownTypesInARandomOrder)
{
    settle();
    const QStringList first = ids(holder->models().value());
    ASSERT_EQ(first.size(), 29);
    QStringList sorted = first;
    sorted.sort();
    EXPECT_NE(first, sorted);
    EXPECT_FALSE(first.contains(QStringLiteral("s29")));
}

TEST_F(ServersListHolderTest, RefreshReshufflesAndSelectionKeepsTheOrder)
{
    settle();
    const QStringList before = ids(holder->models().value());
    await(settings->set(CurrentServerId(), QStringLiteral("s03")));
    processUntil([this] {
        const auto& list = holder->models().value();
        return std::any_of(list.begin(), list.end(), [](const ServerModel& m) { return m.selected; });
    });
    EXPECT_EQ(ids(holder->models().value()), before);

    holder->refresh();
    processUntil([&] { return ids(holder->models().value()) != before; });
    const auto& list = holder->models().value();
    const auto selected = std::find_if(list.begin(), list.end(), [](const ServerModel& m) { return m.selected; });
    ASSERT_NE(selected, list.end());
    EXPECT_EQ(selected->id, QStringLiteral("s03"));
}

// The screens' list carries everything of a server but its configuration text, which only a
// connection reads (from the server's row, by id).
TEST_F(ServersListHolderTest, ModelsCarryEverythingButTheConfigurationText)
{
    settle();
    const ServerEntity row{QStringLiteral("cfg"),
                           QStringLiteral("10.1.2.3"),
                           QStringLiteral("Berlin"),
                           QStringLiteral("DE"),
                           QStringLiteral("Germany"),
                           QStringLiteral("Hoster"),
                           QStringLiteral("obs"),
                           QStringLiteral("client\nremote 10.1.2.3 1194\n"),
                           QStringLiteral("ovpnxortcp"),
                           2,
                           QStringLiteral("streaming"),
                           false,
                           true,
                           true,
                           true};
    await(dao->saveServers({row}));
    await(settings->set(CurrentServerId(), QStringLiteral("cfg")));
    processUntil([this] {
        const auto& list = holder->models().value();
        return list.size() == 1 && list.front().selected;
    });
    ServerModel expected = *asModel(row, true);
    expected.config.clear();
    EXPECT_EQ(holder->models().value(), QList<ServerModel>{expected});
    EXPECT_EQ(await(dao->getServerById(QStringLiteral("cfg"))), row);
}

TEST_F(ServersListHolderTest, CountryStreamsAreCachedAndFilteredAtOnce)
{
    settle();
    const auto flow = holder->countryModelsFlow(QStringLiteral("DE"), AccessTier::Vip);
    const QList<ServerModel> value = flow.value();
    EXPECT_EQ(value, holder->countryModels(holder->models().value(), QStringLiteral("DE"), AccessTier::Vip));
    ASSERT_FALSE(value.isEmpty());
    for (const ServerModel& m : value) {
        EXPECT_EQ(m.countryCode, QStringLiteral("DE"));
        EXPECT_EQ(m.accessTier, AccessTier::Vip);
    }
    const auto again = holder->countryModelsFlow(QStringLiteral("DE"), AccessTier::Vip);
    EXPECT_EQ(&again.value(), &flow.value());
}

} // namespace
} // namespace tanvex::common::servers
