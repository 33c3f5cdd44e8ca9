#pragma once

#include "shell/FBCore.h"
#include "common/core/accel/IOSAccelManager.h"
#include "shell/Lifecycle.h"
#include "shell/MacSparkleDelegate.h"

#include "common/core/utils/NativeAppleUtils.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;

namespace tanvex::common::network {
class MtlsChallengeHandler;
}
namespace tanvex::platform {
class Keychain;
}

namespace tanvex::shell {

class TanvexUtils;
class QVConversions;

// The objects the shell hands to the core when it attaches it.
struct AttachArguments {
    QQuickWindow* window = nullptr;
    Lifecycle* lifecycle = nullptr;
    std::shared_ptr<common::accel::IOSAccelManager> openVPN;
    std::shared_ptr<common::utils::NativeAppleUtils> appleUtils;
    std::shared_ptr<FBCore> firebase;
    std::shared_ptr<common::remote_config::MacAppUpdateHelper> macAppUpdateHelper;
    // What the shell answers TLS challenges with (client identity, pinned authorities) and the
    // system keychain it reads the device id from.
    std::shared_ptr<common::network::MtlsChallengeHandler> mtls;
    std::shared_ptr<platform::Keychain> keychain;
    // Where the updater keeps the verified download of a ready update (none without one).
    std::function<std::optional<QString>()> readyUpdatePath;
};

// The core's entry. Called once per process on the main thread; returns when the core has
// taken over the window's content.
class ManagedEntry {
public:
    virtual ~ManagedEntry() = default;
    virtual void attachWindow(const AttachArguments& arguments) = 0;
};

// Until the core's root exists: the window keeps its empty scene.
class EmptyManagedEntry final : public ManagedEntry {
public:
    void attachWindow(const AttachArguments&) override {}
};

} // namespace tanvex::shell
