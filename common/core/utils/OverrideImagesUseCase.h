#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/TextVariantContainer.h"

#include <QString>

#include <optional>
#include <utility>

namespace tanvex::common::utils {

// Image key -> image address per language, from the remote configuration.
using OverrideImages = json::OrderedMap<TextVariantContainer>;
// The current language with the current override images.
using LocalizedOverrideImages = std::pair<QString, OverrideImages>;

// Remotely configured replacements of the app's images.
class OverrideImagesUseCase {
public:
    virtual ~OverrideImagesUseCase() = default;
    [[nodiscard]] virtual coroutines::StateFlow<LocalizedOverrideImages> overrideImages() const = 0;
    // The address for `key` in the current language (else "en"); none while there is none. The
    // same stream for every call with the same key.
    [[nodiscard]] virtual coroutines::StateFlow<std::optional<QString>> overrideImage(const QString& key) = 0;
};

} // namespace tanvex::common::utils
