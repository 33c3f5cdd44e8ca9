#pragma once

#include "common/core/coroutines/Job.h"
#include "common/core/result/Error.h"
#include "common/presentation/images/ImageData.h"

#include <QImage>

#include <memory>

namespace tanvex::common::images {

// Whether a request may read a cache and store what it loaded there.
enum class CachePolicy { Enabled, ReadOnly, WriteOnly, Disabled };

[[nodiscard]] constexpr bool readEnabled(CachePolicy p)
{
    return p == CachePolicy::Enabled || p == CachePolicy::ReadOnly;
}
[[nodiscard]] constexpr bool writeEnabled(CachePolicy p)
{
    return p == CachePolicy::Enabled || p == CachePolicy::WriteOnly;
}

struct ImageRequest;

// Told about one request: onStart first, then exactly one of onSuccess, onError and onCancel.
// Called on the main thread.
class ImageRequestListener {
public:
    virtual ~ImageRequestListener() = default;
    virtual void onStart(const ImageRequest& /*request*/) {}
    virtual void onSuccess(const ImageRequest& /*request*/, const QImage& /*image*/) {}
    virtual void onError(const ImageRequest& /*request*/, const Error& /*error*/) {}
    virtual void onCancel(const ImageRequest& /*request*/) {}
};

// One image request. Without a target: what it loads only lands in the loader's caches (and in
// the listener's onSuccess).
struct ImageRequest {
    ImageData data;
    CachePolicy memoryCachePolicy = CachePolicy::Enabled;
    CachePolicy diskCachePolicy = CachePolicy::Enabled;
    std::shared_ptr<ImageRequestListener> listener;
};

class ImageRequestBuilder {
public:
    ImageRequestBuilder& data(ImageData data)
    {
        m_request.data = std::move(data);
        return *this;
    }
    ImageRequestBuilder& memoryCachePolicy(CachePolicy policy)
    {
        m_request.memoryCachePolicy = policy;
        return *this;
    }
    ImageRequestBuilder& diskCachePolicy(CachePolicy policy)
    {
        m_request.diskCachePolicy = policy;
        return *this;
    }
    ImageRequestBuilder& listener(std::shared_ptr<ImageRequestListener> listener)
    {
        m_request.listener = std::move(listener);
        return *this;
    }
    [[nodiscard]] ImageRequest build() const { return m_request; }

private:
    ImageRequest m_request;
};

// A request the loader is running. Cancelling ends it with onCancel unless it has already ended.
class ImageRequestHandle {
public:
    explicit ImageRequestHandle(coroutines::Job job) : m_job(std::move(job)) {}
    void cancel() const { m_job.cancel(); }
    [[nodiscard]] bool isDone() const { return m_job.isCompleted(); }
    [[nodiscard]] const coroutines::Job& job() const { return m_job; }

private:
    coroutines::Job m_job;
};

} // namespace tanvex::common::images
