/*
 * Supplies the desktop's side of the interfaces that the core looks up in its module.
 * registerDesktopServices builds most of the objects at once and hands them over ready-made, while
 * the tunnel preferences and the VPN profile manager come from factories. Values that may not be
 * known yet, such as the engine, the window and the bound socket, are passed on as functions and
 * asked for on use. One bundle identifier ties the parts together: it is the keychain service and
 * the prefix of the tunnel helper's name.
 */
#include "app/entry/PlatformEdge.h"

#include "app/entry/AppBundle.h"
#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"
#include "app/ui/settings/platform/PlatformSettingsVM.h"
#include "common/core/accel/KeychainUtils.h"
#include "common/core/app/App.h"
#include "common/core/network/mtls/MtlsChallengeHandler.h"
#include "platform/browser/DesktopOpener.h"
#include "platform/keychain/Keychain.h"
#include "platform/loginitem/LoginItems.h"
#include "platform/savepanel/QuickSavePanel.h"
#include "platform/sysext/HelperStarter.h"
#include "platform/sysext/SystemExtensionManager.h"
#include "platform/tunnel/TunnelProviderPreferences.h"
#include "platform/tunnel/VPNManager.h"
#include "platform/vpnprofile/VPNProfileManagerImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <pwd.h>
#include <unistd.h>

namespace tanvex::app::entry {

namespace {

using common::coroutines::Task;

// The IKEv2 secret behind a reference the keychain helper made, read from the keychain; only
// items of the program's own service are handed out.
class KeychainPasswordReader final : public platform::vpnprofile::KeychainPasswordSource {
public:
    KeychainPasswordReader(std::shared_ptr<platform::Keychain> keychain, QString service)
        : m_keychain(std::move(keychain)), m_service(std::move(service))
    {
    }
    // Each path calls `done` once. A rejected reference is answered before this method returns,
    // the other outcomes from the launched coroutine, so callers must be ready for both.
    void readPassword(const QByteArray& reference, std::function<void(common::Result<QByteArray>)> done) override
    {
        // A resolved reference is a pair whose first part is the service. An unreadable reference
        // and one of another service get the same error, and neither reaches the keychain.
        const auto item = common::accel::KeychainUtils::resolveRef(reference);
        if (!item || item->first != m_service) {
            done(common::failure(common::ErrorKind::InvalidArgument, QStringLiteral("Not a keychain reference")));
            return;
        }
        // The task owns the keychain pointer, the item and the callback and does not capture
        // `this`, so the reader may be destroyed while the read is pending.
        common::app::applicationScope().launch(
            [keychain = m_keychain, item = *item, done = std::move(done)]() -> Task<void> {
                // Two levels to unwrap: the outer result fails when the read itself failed, the
                // inner value is empty when the read worked but found no item.
                const auto secret = co_await keychain->read(item.first, item.second);
                if (!secret) {
                    done(std::unexpected(secret.error()));
                } else if (!*secret) {
                    done(common::failure(common::ErrorKind::NotFound, QStringLiteral("No such keychain item")));
                } else {
                    done(**secret);
                }
            });
    }

private:
    std::shared_ptr<platform::Keychain> m_keychain;
    QString m_service;
};

// The desktop's file dialog, made over the window's engine the first time a file is asked for.
class LazySavePanel final : public platform::browser::SavePanel {
public:
    LazySavePanel(std::function<QQmlEngine*()> engine, std::function<QQuickWindow*()> window)
        : m_engine(std::move(engine)), m_window(std::move(window))
    {
    }
    void chooseSaveFile(const QString& suggestedName, const QString& fileType,
                        std::function<void(std::optional<QString>)> done) override
    {
        // The panel is made once and then reused. Without an engine `m_panel` stays null, so a
        // later call tries again.
        if (!m_panel) {
            QQmlEngine* engine = m_engine ? m_engine() : nullptr;
            if (!engine) {
                // The caller still gets its answer, the same empty one that stands for no chosen
                // file.
                done(std::nullopt);
                return;
            }
            m_panel = std::make_unique<platform::savepanel::QuickSavePanel>(engine, m_window);
        }
        m_panel->chooseSaveFile(suggestedName, fileType, std::move(done));
    }

private:
    std::function<QQmlEngine*()> m_engine;
    std::function<QQuickWindow*()> m_window;
    std::unique_ptr<platform::savepanel::QuickSavePanel> m_panel;
};

// The helper of this build: the one built beside the program (build/<kind>/extension/), else
// where the development unit expects it.
std::shared_ptr<platform::sysext::HelperStarter> helperStarter()
{
    // Gives "com.corvane.pyrelle.OpenVPN"; the unit is that name plus ".service", and the helper's
    // file bears the name itself.
    const QString id = QString::fromLatin1(kBundleIdentifier) + QStringLiteral(".OpenVPN");
    platform::sysext::SystemdHelperStarter::Options options;
    options.unit = id + QStringLiteral(".service");
    // cleanPath folds the ".." away: a program in /src/build/debug/app looks for
    // /src/build/debug/extension/com.corvane.pyrelle.OpenVPN.
    const QString beside =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../extension/") + id);
    options.helper = QFileInfo(beside).isExecutable() ? beside : QStringLiteral("/usr/local/libexec/") + id;
    // The user by name, as the README's command has it; by number when the system has no name.
    const passwd* account = ::getpwuid(::getuid());
    // getpwuid returns storage that a later call may overwrite, so the name is copied into a
    // QString at once. A nameless user 1000 becomes "1000".
    options.user = account && account->pw_name ? QString::fromLocal8Bit(account->pw_name) : QString::number(::getuid());
    // Asked on each call, so a socket bound after registration is seen. Empty stands for the
    // default socket, whether nothing is bound or the default is; another path is returned as it
    // is.
    options.socket = [id] {
        const QString bound = platform::tunnel::VPNManager::boundSocketPath();
        return bound == platform::tunnel::VPNManager::defaultSocketPath(id) ? QString() : bound;
    };
    options.defaultSocket = platform::tunnel::VPNManager::defaultSocketPath(id);
    return std::make_shared<platform::sysext::SystemdHelperStarter>(std::move(options));
}

// The factory returns the captured pointer, so each run of it yields the same object. Name T
// explicitly to register an object under its interface; left to deduction, T is the pointer's own
// type.
template <class T>
void single(common::di::Module& m, std::shared_ptr<T> object)
{
    m.single<T>([object] { return object; });
}

} // namespace

// `services` is only borrowed for the call, so the lambdas below capture copies of what they need
// from it.
void registerDesktopServices(common::di::Module& m, const DesktopServices& services)
{
    const QString bundle = QString::fromLatin1(kBundleIdentifier);
    single(m, services.mtls);
    single(m, services.keychain);
    // Gets the same bundle string as the KeychainPasswordReader below, which turns down references
    // of another service; change the two together.
    single(m, std::make_shared<common::accel::KeychainUtils>(services.keychain, bundle));
    m.single<platform::tunnel::TunnelProviderPreferences>([] {
        return std::make_shared<platform::tunnel::TunnelProviderPreferencesImpl>(
            platform::tunnel::VPNManager::shared());
    });
    // The socket path is read when the factory runs and handed over as a plain value, so that
    // manager is not told of a later binding.
    m.single<platform::vpnprofile::VPNProfileManager>([keychain = services.keychain, bundle] {
        return std::make_shared<platform::vpnprofile::VPNProfileManagerImpl>(
            platform::tunnel::VPNManager::boundSocketPath(),
            std::make_shared<KeychainPasswordReader>(keychain, bundle));
    });
    const auto opener = std::make_shared<platform::browser::DesktopServicesOpener>();
    single<platform::browser::DesktopOpener>(m, opener);
    // "Update now": the verified download's folder in the file manager, else the offer's page.
    single<DownloadedUpdateOpener>(m, std::make_shared<DesktopDownloadedUpdateOpener>(
                                          [ready = services.readyUpdatePath]() -> std::optional<QString> {
                                              // An unset function counts as no update ready;
                                              // calling it empty would throw.
                                              return ready ? ready() : std::nullopt;
                                          },
                                          [opener](const QString& folder) { return opener->openFolder(folder); },
                                          [opener](const QUrl& url) { return opener->open(url); }));
    single<platform::browser::SharePicker>(m, std::make_shared<platform::browser::NoSharePicker>());
    // Both functions are passed on uncalled, because the engine may not exist yet during
    // registration.
    single<platform::browser::SavePanel>(m, std::make_shared<LazySavePanel>(services.engine, services.window));
    // The helper the tunnel library was bound to (its own socket, or the extension's default one).
    single<platform::sysext::SystemExtensionManager>(
        m, std::make_shared<platform::sysext::HelperExtensionManager>([](const QString& id) {
            // Unlike the starter's socket function, this one spells the default path out when
            // nothing is bound.
            const QString bound = platform::tunnel::VPNManager::boundSocketPath();
            return bound.isEmpty() ? platform::tunnel::VPNManager::defaultSocketPath(id) : bound;
        }));
    single<platform::sysext::NotificationCenter>(m, std::make_shared<platform::sysext::DesktopNotificationCenter>());
    single<platform::sysext::HelperStarter>(m, helperStarter());
    // The login item's writes that were killed left their temporary files in the desktop's folder.
    const auto loginItems = std::make_shared<platform::loginitem::XdgAutostartLoginItems>();
    // Runs before the object is registered, so nobody can have started a write through it yet.
    loginItems->removeInterruptedWrites(QString::fromLatin1(ui::settings::kLauncherBundleIdentifier));
    single<platform::loginitem::LoginItems>(m, loginItems);
}

} // namespace tanvex::app::entry
