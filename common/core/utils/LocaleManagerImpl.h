#pragma once

#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/StoredSetting.h"

#include <memory>
#include <optional>

namespace tanvex::common::utils {

// The chosen language (settings key "locale", optional text, no default; stored as JSON text).
using AppLocaleSetting = StoredSetting<std::optional<QString>>;

// Until the user chooses, the language follows the system's (systemLocaleInfo().normalized);
// once chosen, the stored choice holds for good.
class LocaleManagerImpl final : public LocaleManager {
public:
    explicit LocaleManagerImpl(std::shared_ptr<AppLocaleSetting> appLocale);

    [[nodiscard]] coroutines::StateFlow<QString> locale() const override { return m_locale; }
    [[nodiscard]] coroutines::Flow<QString> region() const override;
    coroutines::Task<bool> isChinese() override;
    coroutines::Task<QString> currentLocale() override;
    coroutines::Task<QString> currentRegion() override;
    coroutines::Task<void> setLocale(QString lang) override;
    coroutines::Task<void> setRegion(QString cc) override;

private:
    std::shared_ptr<AppLocaleSetting> m_setting;
    coroutines::StateFlow<QString> m_locale;
};

} // namespace tanvex::common::utils
