#pragma once

#include "common/core/coroutines/StateFlow.h"

#include <QString>

namespace tanvex::common::utils {

// The language the interface speaks ("zh" or "en") and its region code ("cn" or "gb").
class LocaleManager {
public:
    virtual ~LocaleManager() = default;
    // The current language code; follows every change of the stored choice.
    [[nodiscard]] virtual coroutines::StateFlow<QString> locale() const = 0;
    // The region code of each value of locale().
    [[nodiscard]] virtual coroutines::Flow<QString> region() const = 0;
    // currentLocale() == "zh".
    virtual coroutines::Task<bool> isChinese() = 0;
    // The stored language, else the system default language, read now.
    virtual coroutines::Task<QString> currentLocale() = 0;
    // countryCodeFromLocale(currentLocale()).
    virtual coroutines::Task<QString> currentRegion() = 0;
    // Stores "zh" when `lang` is exactly "zh", otherwise "en".
    virtual coroutines::Task<void> setLocale(QString lang) = 0;
    // Stores "zh" when `cc` is exactly "cn", otherwise "en".
    virtual coroutines::Task<void> setRegion(QString cc) = 0;
};

// "cn" for "zh", "gb" for every other text.
[[nodiscard]] QString countryCodeFromLocale(const QString& locale);

} // namespace tanvex::common::utils
