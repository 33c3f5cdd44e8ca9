#include "common/core/cache/settings/tests/TempSettings.h"
#include "common/core/utils/LocaleManagerImpl.h"
#include "common/di/SettingPropertyAdapter.h"

#include <gtest/gtest.h>

namespace tanvex::common::di {
namespace {

using Setting = utils::StoredSetting<std::optional<QString>>;

struct AdapterCase {
    const char* name;
    std::shared_ptr<Setting> (*make)(const settings::SettingsStore&);
    const char* key;
};
void PrintTo(const AdapterCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingPropertyAdapterTest : public settings::testing::TempSettings,
                                   public ::testing::WithParamInterface<AdapterCase> {
protected:
    std::shared_ptr<Setting> setting = GetParam().make(*store);
    const QString key = QString::fromLatin1(GetParam().key);
};

TEST_P(SettingPropertyAdapterTest, ReadsAndWritesTheStoredJsonText)
{
    EXPECT_EQ(await(setting->get()), std::nullopt);
    await(setting->set(QStringLiteral("zh")));
    EXPECT_EQ(layer->getStringOrNull(key), QStringLiteral("\"zh\""));
    EXPECT_EQ(await(setting->get()), QStringLiteral("zh"));
    await(setting->set(std::nullopt));
    EXPECT_FALSE(layer->keys().contains(key));
    EXPECT_EQ(await(setting->get()), std::nullopt);
}

TEST_P(SettingPropertyAdapterTest, ObservesWritesOfOtherProperties)
{
    auto seen = collect(setting->flow());
    m_clock->runCurrent();
    await(GetParam().make(*store)->set(QStringLiteral("en")));
    m_clock->runCurrent();
    layer->putString(key, QStringLiteral("\"zh\""));
    m_clock->runCurrent();
    layer->putString(key, QStringLiteral("not json"));
    m_clock->runCurrent();
    EXPECT_EQ(*seen, (std::vector<std::optional<QString>>{std::nullopt, QStringLiteral("en"), QStringLiteral("zh"),
                                                          std::nullopt}));
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingPropertyAdapterTest,
                         ::testing::Values(AdapterCase{"Locale", &appLocaleSetting, "locale"},
                                           AdapterCase{"DeviceId", &deviceIdSetting, "device_id"}),
                         [](const auto& info) { return std::string(info.param.name); });

class LocaleOverAdapterTest : public settings::testing::TempSettings {};

TEST_F(LocaleOverAdapterTest, TheLocaleManagerFollowsTheStoredChoice)
{
    layer->putString(QStringLiteral("locale"), QStringLiteral("\"zh\""));
    utils::LocaleManagerImpl manager(appLocaleSetting(*store));
    m_clock->runCurrent();
    EXPECT_EQ(manager.locale().value(), QStringLiteral("zh"));
    await(manager.setRegion(QStringLiteral("gb")));
    m_clock->runCurrent();
    EXPECT_EQ(layer->getStringOrNull(QStringLiteral("locale")), QStringLiteral("\"en\""));
    EXPECT_EQ(manager.locale().value(), QStringLiteral("en"));
}

} // namespace
} // namespace tanvex::common::di
