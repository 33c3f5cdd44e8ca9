#pragma once

#include "app/entry/PlatformEdge.h"
#include "app/utils/ComposeNSViewDelegate.h"
#include "app/utils/NSViewProvider.h"
#include "common/core/accel/IOSAccelManager.h"
#include "common/core/di/Module.h"
#include "common/core/remote_config/update/MacAppUpdateHelper.h"
#include "common/core/tracking/conversions/FBCore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/NativeAppleUtils.h"
#include "common/presentation/component/Lifecycle.h"

#include <QString>

#include <memory>

class QQuickWindow;

namespace tanvex::app::entry {

// What the shell hands the core, besides the life cycle.
struct AttachObjects {
    std::shared_ptr<common::accel::IOSAccelManager> openVPN;
    std::shared_ptr<common::tracking::FBCore> firebase;
    std::shared_ptr<common::utils::NativeAppleUtils> utils;
    QQuickWindow* window = nullptr;
    std::shared_ptr<const common::utils::AppIdentity> identity;
    std::shared_ptr<common::remote_config::MacAppUpdateHelper> macAppUpdateHelper;
};

// The attach module: the six objects the shell handed over as singletons of their types (the
// very objects, on every look-up), in this order: IOSAccelManager, FBCore, NativeAppleUtils,
// AppIdentity, the window (QQuickWindow), MacAppUpdateHelper; then the desktop's services.
[[nodiscard]] std::shared_ptr<const common::di::Module> attachModule(const AttachObjects& objects,
                                                                     const DesktopServices& desktop);

// Does the work of attaching the core to the window, once per process, on the main thread:
// 1. builds the attach module; 2. makes `identity` the process's identity; 3. installs the crash
// handler (from here on a failing start leaves its report); 4. starts the core (root::init with
// cnRootModule, then the attach module: the registry, the shared image loader, the start-up
// work); 5. puts the root UI into the window (ComposeNSViewDelegate, drawing RootUI over
// `lifecycle`) and keeps that host. It is the root-view provider: `view` gives the host's view.
class TanvexCommonMacOSEntry final : public utils::NSViewProvider {
public:
    TanvexCommonMacOSEntry();
    ~TanvexCommonMacOSEntry() override;

    // The process's entry (made on first use, and then the process's root-view provider).
    [[nodiscard]] static const std::shared_ptr<TanvexCommonMacOSEntry>& shared();

    void attach(AttachObjects objects, std::shared_ptr<common::component::Lifecycle> lifecycle,
                DesktopServices desktop);

    // The window's root view; before attach fails with std::logic_error "You should call
    // TanvexMacOSBridge.attachView first!".
    [[nodiscard]] QQuickItem* view() const override;
    [[nodiscard]] utils::ComposeNSViewDelegate* delegate() const { return m_delegate.get(); }

    // "TanvexCommonMacOSEntry".
    [[nodiscard]] static QString toString() { return QStringLiteral("TanvexCommonMacOSEntry"); }

private:
    std::unique_ptr<utils::ComposeNSViewDelegate> m_delegate;
};

} // namespace tanvex::app::entry
