/*
 * Pairs the current language with the configured images in one state, then derives a stream per
 * image key from it. A change of either side is looked up again for each key, but only a changed
 * address is passed on. Streams are cached by key and stay for the life of the object.
 */
#include "common/core/utils/OverrideImagesUseCaseImpl.h"

#include "common/core/utils/FlowUtils.h"
#include "common/core/utils/SystemLocaleInfo.h"

namespace tanvex::common::utils {

namespace {
// None when the key has no entry, or when its entry yields no text for the language.
std::optional<QString> imageFor(const LocalizedOverrideImages& images, const QString& key)
{
    const TextVariantContainer* container = images.second.find(key);
    return container ? container->text(images.first) : std::nullopt;
}
} // namespace

// m_images reads m_locale, as `locale` is already moved from, so m_locale must stay declared
// first. The state starts with the system language and no images.
OverrideImagesUseCaseImpl::OverrideImagesUseCaseImpl(std::shared_ptr<LocaleManager> locale,
                                                     coroutines::Flow<OverrideImages> store)
    : m_locale(std::move(locale)),
      m_images(stateIn(coroutines::combine(m_locale->locale().asFlow(), std::move(store),
                                           [](QString lang, OverrideImages images) {
                                               return LocalizedOverrideImages{std::move(lang), std::move(images)};
                                           }),
                       LocalizedOverrideImages{systemLocaleInfo().normalized, OverrideImages{}}))
{
}

coroutines::StateFlow<std::optional<QString>> OverrideImagesUseCaseImpl::overrideImage(const QString& key)
{
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd()) {
        return *it;
    }
    // The key is captured by value because the mapping outlives this call and the caller's
    // reference.
    auto values =
        coroutines::map(m_images.asFlow(), [key](LocalizedOverrideImages images) { return imageFor(images, key); });
    // Starts from the images held now, so a stream first requested late begins with the present
    // address.
    auto stream = stateIn(coroutines::distinctUntilChanged(std::move(values)), imageFor(m_images.value(), key));
    m_cache.insert(key, stream);
    return stream;
}

} // namespace tanvex::common::utils
