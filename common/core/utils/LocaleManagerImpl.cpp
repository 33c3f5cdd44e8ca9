/*
 * Resolves the language as the stored choice, or the system's when none is stored, in two ways: a
 * state stream that follows the setting, and one-time reads that await it. The region is derived
 * from the language and never stored. The setters write only to the setting, so the stream learns
 * of a change through the setting's flow.
 */
#include "common/core/utils/LocaleManagerImpl.h"

#include "common/core/utils/FlowUtils.h"
#include "common/core/utils/SystemLocaleInfo.h"

namespace tanvex::common::utils {

namespace {

const QString kZh = QStringLiteral("zh");
const QString kEn = QStringLiteral("en");

QString systemDefaultLanguage()
{
    return systemLocaleInfo().normalized;
}

coroutines::StateFlow<QString> localeState(const std::shared_ptr<AppLocaleSetting>& setting)
{
    auto chosen = coroutines::map(setting->flow(), [](std::optional<QString> stored) {
        // The system language is asked for again at each unset value, not remembered from
        // construction.
        return stored ? *stored : systemDefaultLanguage();
    });
    // The state starts from the system language, the same value an unset choice maps to.
    return stateIn(coroutines::distinctUntilChanged(std::move(chosen)), systemDefaultLanguage());
}

} // namespace

QString countryCodeFromLocale(const QString& locale)
{
    return locale == kZh ? QStringLiteral("cn") : QStringLiteral("gb");
}

// m_locale is built from m_setting, so m_setting must stay declared before it in the class:
// members are initialised in declaration order.
LocaleManagerImpl::LocaleManagerImpl(std::shared_ptr<AppLocaleSetting> appLocale)
    : m_setting(std::move(appLocale)), m_locale(localeState(m_setting))
{
}

coroutines::Flow<QString> LocaleManagerImpl::region() const
{
    return coroutines::map(m_locale.asFlow(), [](QString lang) { return countryCodeFromLocale(lang); });
}

coroutines::Task<bool> LocaleManagerImpl::isChinese()
{
    co_return (co_await currentLocale()) == kZh;
}

coroutines::Task<QString> LocaleManagerImpl::currentLocale()
{
    // Awaits the setting itself and not m_locale, so the answer does not depend on how far the
    // stream has caught up.
    const std::optional<QString> stored = co_await m_setting->get();
    co_return stored ? *stored : systemDefaultLanguage();
}

coroutines::Task<QString> LocaleManagerImpl::currentRegion()
{
    co_return countryCodeFromLocale(co_await currentLocale());
}

coroutines::Task<void> LocaleManagerImpl::setLocale(QString lang)
{
    // The match is exact: "zh-CN" or "ZH" is stored as "en".
    co_await m_setting->set(lang == kZh ? kZh : kEn);
}

coroutines::Task<void> LocaleManagerImpl::setRegion(QString cc)
{
    // What is stored is a language: "cn" writes "zh" and reads back as "cn", but "us" writes "en"
    // and reads back as "gb".
    co_await m_setting->set(cc == QLatin1String("cn") ? kZh : kEn);
}

} // namespace tanvex::common::utils
