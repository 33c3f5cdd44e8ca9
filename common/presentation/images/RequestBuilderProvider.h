#pragma once

#include "common/presentation/images/ImageRequest.h"

namespace tanvex::common::images {

// Hands out image-request builders; every call gives a new builder.
class RequestBuilderProvider {
public:
    virtual ~RequestBuilderProvider() = default;
    [[nodiscard]] virtual ImageRequestBuilder provide() = 0;
};

// A fresh builder with the loader's defaults and no settings of its own.
class PlatformRequestBuilderProvider final : public RequestBuilderProvider {
public:
    [[nodiscard]] ImageRequestBuilder provide() override { return ImageRequestBuilder(); }
};

} // namespace tanvex::common::images
