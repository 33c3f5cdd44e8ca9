#include "common/core/tracking/analytics/TrackingConfig.h"

#include "common/core/remote_config/store/ConfigStore.h"

namespace tanvex::common::tracking {

namespace {

class ConfigStoreTrackingConfig final : public TrackingConfig {
public:
    explicit ConfigStoreTrackingConfig(std::shared_ptr<const remote_config::ConfigStore> configs)
        : m_configs(std::move(configs))
    {
    }

    coroutines::Task<QStringList> getTrackingDomains() override
    {
        const auto configs = m_configs;
        co_return co_await configs->getTrackingDomains();
    }
    coroutines::Task<json::OrderedMap<QString>> metricParams() override
    {
        const auto configs = m_configs;
        co_return co_await configs->metricParams();
    }

private:
    std::shared_ptr<const remote_config::ConfigStore> m_configs;
};

} // namespace

std::shared_ptr<TrackingConfig> trackingConfigOf(std::shared_ptr<const remote_config::ConfigStore> configs)
{
    return std::make_shared<ConfigStoreTrackingConfig>(std::move(configs));
}

} // namespace tanvex::common::tracking
