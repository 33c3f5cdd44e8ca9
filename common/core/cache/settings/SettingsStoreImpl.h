#pragma once

#include "common/core/cache/settings/SettingsStore.h"

namespace tanvex::common::settings {

// The settings store over one key-value layer; it keeps no cache and no state of its own.
class SettingsStoreImpl final : public SettingsStore {
public:
    explicit SettingsStoreImpl(std::shared_ptr<ObservableSettings> settings) : m_settings(std::move(settings)) {}

    coroutines::Task<void> clear() override;

protected:
    std::shared_ptr<ObservableSettings> settings() const override { return m_settings; }

private:
    static coroutines::Task<void> clearAll(std::shared_ptr<ObservableSettings> settings);

    std::shared_ptr<ObservableSettings> m_settings;
};

} // namespace tanvex::common::settings
