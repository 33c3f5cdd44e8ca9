#pragma once

#include "common/core/coroutines/Task.h"

namespace tanvex::common::utils {

// Permission requests; each answers whether the permission is granted.
class PlatformPermissionManager {
public:
    virtual ~PlatformPermissionManager() = default;
    virtual coroutines::Task<bool> requestGalleryPermission() = 0;
    virtual coroutines::Task<bool> requestNotificationPermission() = 0;
    virtual coroutines::Task<bool> requestSystemExtensionPermission() = 0;
    virtual coroutines::Task<bool> requestTrackingPermission() = 0;
    virtual coroutines::Task<bool> requestVpnPermission() = 0;

    // Answers every request with true at once, asking nobody; platforms override what they need.
    class Adapter;
};

class PlatformPermissionManager::Adapter : public PlatformPermissionManager {
public:
    coroutines::Task<bool> requestGalleryPermission() override { co_return true; }
    coroutines::Task<bool> requestNotificationPermission() override { co_return true; }
    coroutines::Task<bool> requestSystemExtensionPermission() override { co_return true; }
    coroutines::Task<bool> requestTrackingPermission() override { co_return true; }
    coroutines::Task<bool> requestVpnPermission() override { co_return true; }
};

} // namespace tanvex::common::utils
