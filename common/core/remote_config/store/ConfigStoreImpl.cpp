#include "common/core/remote_config/store/ConfigStoreImpl.h"

#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/remote_config/store/ConfigKeys.h"
#include "common/core/remote_config/store/DecodeCachingSettingsProperty.h"

namespace tanvex::common::remote_config {

namespace {

using Item = std::optional<MainConfigResponse>;

coroutines::Task<bool> computeWhite(std::shared_ptr<const utils::AppIdentity> identity,
                                    std::shared_ptr<const settings::SettingsStore> store,
                                    std::optional<MainCohort> cohort)
{
    if (!identity->hasWhiteLogic() || cohort) {
        co_return false;
    }
    const bool passed = co_await store->get(ConfigKeys::PassedCNCheck());
    co_return !passed;
}

// The remote list when it is present and not empty, else the stored one.
coroutines::Task<QStringList> domainsOr(settings::ReadSettingsPropertyPtr<Item> item,
                                        std::optional<QStringList> MainConfigResponse::* list,
                                        settings::ReadSettingsPropertyPtr<QStringList> stored)
{
    const Item config = co_await item->get();
    if (config && ((*config).*list) && !((*config).*list)->isEmpty()) {
        co_return *((*config).*list);
    }
    co_return co_await stored->get();
}

coroutines::Task<Item> readItem(settings::ReadSettingsPropertyPtr<Item> item)
{
    co_return co_await item->get();
}

} // namespace

ConfigStoreImpl::ConfigStoreImpl(std::shared_ptr<const settings::SettingsStore> settingsStore,
                                 ConditionParser conditionParser, std::shared_ptr<const utils::AppIdentity> appIdentity)
    : m_settingsStore(std::move(settingsStore)),
      m_conditionParser(std::make_shared<const ConditionParser>(conditionParser)),
      m_appIdentity(std::move(appIdentity))
{
    using settings::map;
    const settings::SettingsStore& store = *m_settingsStore;
    m_mainCohort = decodeCachingProperty(store, ConfigKeys::MainConfig());
    m_appCastUrl = store.property(ConfigKeys::AppCastUrl());
    m_mainConfigItem = map(m_mainCohort, [](std::optional<MainCohort> cohort) -> Item {
        if (!cohort) {
            return std::nullopt;
        }
        return std::move(cohort->item);
    });
    m_storedTrackingDomains = decodeCachingProperty(store, settings::WWKeys::TrackingDomains());
    m_storedApiDomains = decodeCachingProperty(store, settings::WWKeys::ApiDomains());
    m_storedApiDomainsMtls = decodeCachingProperty(store, settings::WWKeys::ApiDomainsMtls());
    m_overrideStrings = map(m_mainConfigItem, [](const Item& item) {
        return item && item->overrideStrings ? *item->overrideStrings : LocalizedMap();
    });
    m_overrideImages = map(m_mainConfigItem, [](const Item& item) {
        utils::OverrideImages images;
        if (item && item->overrideImages) {
            for (const auto& entry : *item->overrideImages) {
                images.insert(entry.key, utils::TextVariantContainer(entry.value));
            }
        }
        return images;
    });
    m_remoteImages =
        map(m_mainConfigItem, [](const Item& item) { return item ? item->remoteImages() : QStringList(); });
    m_white =
        map(m_mainCohort, [identity = m_appIdentity, settingsStore = m_settingsStore](std::optional<MainCohort> c) {
            return computeWhite(identity, settingsStore, std::move(c));
        });
    m_appLinks = map(m_mainConfigItem, [](const Item& item) {
        AppLinks links;
        if (item && item->links) {
            for (const auto& entry : *item->links) {
                if (const std::optional<LinkType> type = linkTypeForId(entry.key)) {
                    links.entries.append({*type, entry.value});
                }
            }
        }
        return links;
    });
    m_banners = map(m_mainConfigItem, [parser = m_conditionParser](const Item& item) {
        QList<BannerModel> banners;
        if (item && item->banners) {
            for (const auto& banner : *item->banners) {
                banners.append(asModel(banner, *parser));
            }
        }
        return banners;
    });
    m_menuExtraOptions = map(m_mainConfigItem, [parser = m_conditionParser](const Item& item) {
        QList<MenuExtraOptionModel> options;
        if (item && item->menuExtraOptions) {
            for (const auto& option : *item->menuExtraOptions) {
                options.append(asModel(option, *parser));
            }
        }
        return options;
    });
    m_inAppUpdate = map(m_mainConfigItem, [](const Item& item) -> std::optional<InAppUpdateModel> {
        if (!item || !item->inAppUpdate) {
            return std::nullopt;
        }
        return asModel(*item->inAppUpdate);
    });
}

coroutines::Task<std::optional<QString>> ConfigStoreImpl::appLink(QString key) const
{
    const Item item = co_await readItem(m_mainConfigItem);
    if (!item || !item->links) {
        co_return std::nullopt;
    }
    const QString* link = item->links->find(key);
    if (link == nullptr) {
        co_return std::nullopt;
    }
    co_return *link;
}

coroutines::Task<QStringList> ConfigStoreImpl::getApiDomains()
{
    return domainsOr(m_mainConfigItem, &MainConfigResponse::domains, m_storedApiDomains);
}

coroutines::Task<QStringList> ConfigStoreImpl::getApiDomainsMtls()
{
    return domainsOr(m_mainConfigItem, &MainConfigResponse::domainsMtls, m_storedApiDomainsMtls);
}

coroutines::Task<QStringList> ConfigStoreImpl::getTrackingDomains() const
{
    return domainsOr(m_mainConfigItem, &MainConfigResponse::trackingDomains, m_storedTrackingDomains);
}

coroutines::Task<bool> ConfigStoreImpl::isAutoRegistrationEnabled() const
{
    const Item item = co_await readItem(m_mainConfigItem);
    co_return item && item->isAutoRegLogic;
}

coroutines::Task<StringMap> ConfigStoreImpl::metricParams() const
{
    const Item item = co_await readItem(m_mainConfigItem);
    co_return item && item->metricParams ? StringMap(*item->metricParams) : StringMap();
}

coroutines::Task<SupportModel> ConfigStoreImpl::support() const
{
    const Item item = co_await readItem(m_mainConfigItem);
    if (item) {
        if (std::optional<SupportModel> model = asModel(item->zendesk)) {
            co_return *model;
        }
    }
    co_return SupportModel::Default();
}

} // namespace tanvex::common::remote_config
