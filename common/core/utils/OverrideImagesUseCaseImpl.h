#pragma once

#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/OverrideImagesUseCase.h"

#include <QHash>

#include <memory>

namespace tanvex::common::utils {

class OverrideImagesUseCaseImpl final : public OverrideImagesUseCase {
public:
    // `store` is the change stream of the configuration store's override images.
    OverrideImagesUseCaseImpl(std::shared_ptr<LocaleManager> locale, coroutines::Flow<OverrideImages> store);

    [[nodiscard]] coroutines::StateFlow<LocalizedOverrideImages> overrideImages() const override { return m_images; }
    // Used from the main thread (the cache has no lock).
    [[nodiscard]] coroutines::StateFlow<std::optional<QString>> overrideImage(const QString& key) override;

private:
    std::shared_ptr<LocaleManager> m_locale;
    coroutines::StateFlow<LocalizedOverrideImages> m_images;
    QHash<QString, coroutines::StateFlow<std::optional<QString>>> m_cache;
};

} // namespace tanvex::common::utils
