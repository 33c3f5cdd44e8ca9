#pragma once

#include "common/core/coroutines/StateFlow.h"

#include <memory>

namespace tanvex::common::network {

// What the operating system says about the default network path. Whether the internet really
// answers is the ConnectivityManager's verdict on top of this.
class Connectivity {
public:
    virtual ~Connectivity() = default;

    // Whether the system blocks network access for this application.
    [[nodiscard]] virtual bool isBlockedForApp() const = 0;
    // True while the default path is usable; emits only on change.
    [[nodiscard]] virtual coroutines::StateFlow<bool> isConnected() const = 0;
    // True while the default path runs over a tunnel interface.
    [[nodiscard]] virtual bool isVpnTransportActive() const = 0;

    // The fixed instance that reports no connection and never changes.
    [[nodiscard]] static std::shared_ptr<Connectivity> stub();
};

} // namespace tanvex::common::network
