#pragma once

#include "common/core/di/Module.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace tanvex::common::network {
class MtlsChallengeHandler;
}
namespace tanvex::platform {
class Keychain;
}

namespace tanvex::app::entry {

// What the desktop gives the core beside the shell's objects, as the shared library's modules
// ask for it: the TLS answers and the keychain (the shell's), the keychain helper, the tunnel
// helper's profiles (tunnel and IKEv2), links, sharing, the save panel, the system extension,
// notifications and the login items.
struct DesktopServices {
    std::shared_ptr<common::network::MtlsChallengeHandler> mtls;
    std::shared_ptr<platform::Keychain> keychain;
    // The window's engine, for the save panel (made when a file is first asked for).
    std::function<QQmlEngine*()> engine;
    std::function<QQuickWindow*()> window;
    // Where the updater keeps a verified download (none: no update is ready).
    std::function<std::optional<QString>()> readyUpdatePath;
};

// Registers the desktop's objects as singletons of the types the core asks for.
void registerDesktopServices(common::di::Module& module, const DesktopServices& services);

} // namespace tanvex::app::entry
