/*
 * Joins the shell's window and objects to the core and hosts the root UI in that window. `attach`
 * first fills in missing window and engine functions, then builds the module, starts the core with
 * it and creates the delegate last. `view` answers from that delegate, so it throws until `attach`
 * has got that far.
 */
#include "app/entry/TanvexCommonMacOSEntry.h"

#include "app/root/RootUI.h"
#include "app/root/startup/Init.h"
#include "common/core/di/Registry.h"
#include "common/core/tracking/crash/CrashHandler.h"
#include "common/core/utils/Platform.h"

#include <QQuickWindow>

#include <stdexcept>

namespace tanvex::app::entry {

std::shared_ptr<const common::di::Module> attachModule(const AttachObjects& objects, const DesktopServices& desktop)
{
    return common::di::Module::create([objects, desktop](common::di::Module& m) {
        const auto single = [&m]<class T>(std::shared_ptr<T> object) { m.single<T>([object] { return object; }); };
        single(objects.openVPN);
        single(objects.firebase);
        single(objects.utils);
        // The cast only changes the type it is registered under to the non-const one; ownership
        // stays shared with `objects.identity`.
        single(std::const_pointer_cast<common::utils::AppIdentity>(objects.identity));
        // The window belongs to the shell: the registry only lends it.
        single(std::shared_ptr<QQuickWindow>(objects.window, [](QQuickWindow*) {}));
        single(objects.macAppUpdateHelper);
        registerDesktopServices(m, desktop);
    });
}

TanvexCommonMacOSEntry::TanvexCommonMacOSEntry() = default;
TanvexCommonMacOSEntry::~TanvexCommonMacOSEntry() = default;

const std::shared_ptr<TanvexCommonMacOSEntry>& TanvexCommonMacOSEntry::shared()
{
    // Never destroyed: the window's host lives as long as the process.
    static const auto* entry = [] {
        auto* made = new std::shared_ptr<TanvexCommonMacOSEntry>(std::make_shared<TanvexCommonMacOSEntry>());
        // Part of the static's initializer, so the provider is set once, on the first call.
        utils::setRootViewProvider(*made);
        return made;
    }();
    return *entry;
}

void TanvexCommonMacOSEntry::attach(AttachObjects objects, std::shared_ptr<common::component::Lifecycle> lifecycle,
                                    DesktopServices desktop)
{
    QQuickWindow* window = objects.window;
    if (!desktop.window) {
        // QPointer turns null when the window is destroyed, so late callers get null and not a
        // dangling pointer.
        desktop.window = [window = QPointer<QQuickWindow>(window)]() -> QQuickWindow* { return window; };
    }
    if (!desktop.engine) {
        // Yields null until the last step below has set `m_delegate`; the save panel then answers
        // with no file. It captures `this`, so the entry must outlive the module.
        desktop.engine = [this]() -> QQmlEngine* { return m_delegate ? m_delegate->engine() : nullptr; };
    }
    auto module = attachModule(objects, desktop);
    common::utils::setIdentity(objects.identity);
    common::tracking::installCrashHandler();
    root::init({module});
    m_delegate = std::make_unique<utils::ComposeNSViewDelegate>(window, lifecycle, root::RootUI::content(lifecycle));
}

QQuickItem* TanvexCommonMacOSEntry::view() const
{
    if (!m_delegate) {
        throw std::logic_error("You should call TanvexMacOSBridge.attachView first!");
    }
    return m_delegate->view();
}

} // namespace tanvex::app::entry
