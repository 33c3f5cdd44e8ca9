#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/utils/AppInfoProviderImpl.h"
#include "common/core/utils/LocaleManagerImpl.h"
#include "common/core/utils/StoredSetting.h"

#include <memory>

namespace tanvex::common::di {

// A settings-store property seen as the StoredSetting that the services take: the change
// stream, the read and the write of the property as they are.
template <class T>
class SettingPropertyAdapter final : public utils::StoredSetting<T> {
public:
    explicit SettingPropertyAdapter(settings::ReadWriteSettingsPropertyPtr<T> property)
        : m_property(std::move(property))
    {
    }

    [[nodiscard]] coroutines::Flow<T> flow() const override { return m_property->flow(); }
    coroutines::Task<T> get() const override { return getFrom(m_property); }
    coroutines::Task<void> set(T value) const override { return setOn(m_property, std::move(value)); }

private:
    // The property is kept in the frame, so a task may outlive the adapter.
    static coroutines::Task<T> getFrom(settings::ReadWriteSettingsPropertyPtr<T> property)
    {
        co_return co_await property->get();
    }
    static coroutines::Task<void> setOn(settings::ReadWriteSettingsPropertyPtr<T> property, T value)
    {
        co_await property->set(std::move(value));
    }

    settings::ReadWriteSettingsPropertyPtr<T> m_property;
};

template <class V, class S>
[[nodiscard]] std::shared_ptr<utils::StoredSetting<V>> storedSetting(const settings::SettingsStore& store,
                                                                     const settings::SettingsKey<V, S>& key)
{
    return std::make_shared<SettingPropertyAdapter<V>>(store.property(key));
}

// "locale": the language the user chose, optional text without default.
[[nodiscard]] const settings::NullableSettingsKey<QString>& appLocaleKey();

// The chosen language of the locale manager ("locale").
[[nodiscard]] std::shared_ptr<utils::AppLocaleSetting> appLocaleSetting(const settings::SettingsStore& store);
// The cached device id of the app information provider ("device_id").
[[nodiscard]] std::shared_ptr<utils::DeviceIdSetting> deviceIdSetting(const settings::SettingsStore& store);

} // namespace tanvex::common::di
