#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/remote_config/condition/ConditionParser.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppIdentity.h"

#include <memory>

namespace tanvex::common::remote_config {

// The configuration store over the cohort stored under "MainConfig". Keeps nothing but the
// decoding caches; every value is derived when it is read.
class ConfigStoreImpl final : public ConfigStore {
public:
    ConfigStoreImpl(std::shared_ptr<const settings::SettingsStore> settingsStore, ConditionParser conditionParser,
                    std::shared_ptr<const utils::AppIdentity> appIdentity);

    MutableProperty<std::optional<QString>> appCastUrl() const override { return m_appCastUrl; }
    Property<AppLinks> appLinks() const override { return m_appLinks; }
    Property<QList<BannerModel>> banners() const override { return m_banners; }
    Property<std::optional<InAppUpdateModel>> inAppUpdate() const override { return m_inAppUpdate; }
    MutableProperty<std::optional<MainCohort>> mainCohort() const override { return m_mainCohort; }
    Property<QList<MenuExtraOptionModel>> menuExtraOptions() const override { return m_menuExtraOptions; }
    Property<utils::OverrideImages> overrideImages() const override { return m_overrideImages; }
    Property<LocalizedMap> overrideStrings() const override { return m_overrideStrings; }
    Property<QStringList> remoteImages() const override { return m_remoteImages; }
    Property<bool> white() const override { return m_white; }

    coroutines::Task<std::optional<QString>> appLink(QString key) const override;
    coroutines::Task<QStringList> getApiDomains() override;
    coroutines::Task<QStringList> getApiDomainsMtls() override;
    coroutines::Task<QStringList> getTrackingDomains() const override;
    coroutines::Task<bool> isAutoRegistrationEnabled() const override;
    coroutines::Task<StringMap> metricParams() const override;
    coroutines::Task<SupportModel> support() const override;

private:
    using Item = std::optional<MainConfigResponse>;

    std::shared_ptr<const settings::SettingsStore> m_settingsStore;
    std::shared_ptr<const ConditionParser> m_conditionParser;
    std::shared_ptr<const utils::AppIdentity> m_appIdentity;

    MutableProperty<std::optional<MainCohort>> m_mainCohort;
    MutableProperty<std::optional<QString>> m_appCastUrl;
    Property<Item> m_mainConfigItem;
    MutableProperty<QStringList> m_storedTrackingDomains;
    MutableProperty<QStringList> m_storedApiDomains;
    MutableProperty<QStringList> m_storedApiDomainsMtls;
    Property<LocalizedMap> m_overrideStrings;
    Property<utils::OverrideImages> m_overrideImages;
    Property<QStringList> m_remoteImages;
    Property<bool> m_white;
    Property<AppLinks> m_appLinks;
    Property<QList<BannerModel>> m_banners;
    Property<QList<MenuExtraOptionModel>> m_menuExtraOptions;
    Property<std::optional<InAppUpdateModel>> m_inAppUpdate;
};

} // namespace tanvex::common::remote_config
