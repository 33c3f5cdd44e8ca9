#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/StateFlow.h"

#include <QStringList>

namespace tanvex::common::presentation {

// What the initial set-up needs of the services around it; the registry adapts the remote
// configuration store and loader, the account repository, the connectivity monitor and the
// image prefetcher of the UI kit to these.

class SetupConfigStore {
public:
    virtual ~SetupConfigStore() = default;
    // Whether an A/B cohort of the main configuration is stored (not the first launch).
    virtual coroutines::Task<bool> hasMainCohort() = 0;
    // The remote configuration's `white` flag.
    virtual coroutines::Task<bool> white() = 0;
    // The image URLs the remote configuration names, the current list first.
    [[nodiscard]] virtual coroutines::Flow<QStringList> remoteImages() const = 0;
};

class SetupConfigLoader {
public:
    virtual ~SetupConfigLoader() = default;
    virtual coroutines::Task<void> awaitInitialSetup() = 0;
};

class SetupAccount {
public:
    virtual ~SetupAccount() = default;
    // Returns when the start-up account fetch has finished.
    virtual coroutines::Task<void> awaitUserFetching() = 0;
    // Whether the stored access tier is None (no account).
    virtual coroutines::Task<bool> accessTierIsNone() = 0;
};

class SetupConnectivity {
public:
    virtual ~SetupConnectivity() = default;
    // True while the network path is usable.
    [[nodiscard]] virtual coroutines::StateFlow<bool> isConnected() const = 0;
};

class RemoteImagePrefetcher {
public:
    virtual ~RemoteImagePrefetcher() = default;
    // Loads every web image into the image caches; cancellable.
    virtual coroutines::Task<void> prefetchWebImages(QStringList urls) = 0;
};

} // namespace tanvex::common::presentation
