#pragma once

// The program's window, started as the program starts it (settings as the run profile writes
// them, the shell with a keychain in memory and no tunnel helper), against the local fake service,
// with the ways a test finds, clicks and photographs its items.

#include "app/entry/TanvexMacOSEntry.h"
#include "app/entry/TanvexMacOSIdentity.h"
#include "app/root/CNRootVM.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/mtls/MtlsChallengeHandler.h"
#include "common/di/ExtraTrust.h"
#include "common/di/keys/IpLookupKeys.h"
#include "common/features/servers/repository/ServersKeys.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/keychain/Keychain.h"
#include "platform/tunnel/VPNManager.h"
#include "shell/AppDelegate.h"
#include "shell/ProgramEnvironment.h"
#include "shell/SharedTunnelFramework.h"
#include "tests/support/TestOutput.h"
#include "tests/support/registry_testbed/FakeService.h"
#include "tests/support/registry_testbed/PlatformEdge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tanvex::app::entry::testing {

inline constexpr int kLimitMs = 90'000;

// The updater, with nothing to install.
class NoUpdater final : public common::presentation::MacSparkleDelegate {
public:
    void installUpdate() override {}
    void startDownloading() override {}
};

// The first item named `name` in the visual tree under `from` (a visible one unless told).
inline QQuickItem* findItem(QQuickItem* from, const QString& name, bool visibleOnly = true)
{
    if (!from) {
        return nullptr;
    }
    if (from->objectName() == name && (from->isVisible() || !visibleOnly)) {
        return from;
    }
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = findItem(child, name, visibleOnly)) {
            return found;
        }
    }
    return nullptr;
}

class ProgramWindowBed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Tanvex"));
        QCoreApplication::setApplicationName(QStringLiteral("Tanvex"));
    }

    // Writes the settings the run profile writes for `service`, in this test's own home, and
    // starts the program's shell; its window comes once the start-up work is done. `profile`
    // may add to the profile's files before the start; `keychain` (else one in memory) is the
    // shell's.
    void startProgram(const testbed::FakeService& service,
                      const std::function<void(common::settings::SettingsStore&)>& profile = {},
                      std::shared_ptr<platform::Keychain> keychain = nullptr)
    {
        auto settings = common::settings::ObservableSettings::standard();
        ASSERT_TRUE(settings->fileName().startsWith(QDir::homePath())) << settings->fileName().toStdString();
        settings->clear();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        const auto store = std::make_shared<common::settings::SettingsStoreImpl>(settings);
        using common::coroutines::drive;
        drive(store->set(common::settings::WWKeys::ApiDomains(), service.list("api_domains")));
        drive(store->set(common::settings::WWKeys::ApiDomainsMtls(), service.list("mtls_domains")));
        drive(store->set(common::settings::WWKeys::TrackingDomains(), service.list("tracking_domains")));
        drive(store->set(common::servers::ServerListKey(), service.text("server_list_key")));
        drive(store->set(common::di::IpLookupKeys::Scheme(), QStringLiteral("http")));
        drive(store->set(common::di::IpLookupKeys::Host(), service.text("ip_lookup_host")));
        drive(store->set(TanvexMacOSIdentity::ConfigAuthorizationKey(),
                         QString::fromLatin1(testbed::TestbedIdentity::kConfigKey)));
        qputenv(common::di::kExtraCaFileVariable, service.text("ca_file").toUtf8());
        shell::setUpProgramBundle(QStringLiteral("1.4.2"));
        if (profile) {
            profile(*store);
        }

        shell::ShellEnvironment env;
        env.keychain = keychain ? std::move(keychain) : std::make_shared<platform::InMemoryKeychain>();
        env.mtls = std::make_shared<common::network::MtlsChallengeHandler>(
            common::network::MtlsBundle{QFileInfo(service.text("client_identity")).absolutePath(),
                                        service.text("client_identity_passphrase")});
        env.makeUpdateHelper = [](std::shared_ptr<shell::MacSparkleDelegate>) {
            return std::make_shared<shell::MacAppUpdateHelperImpl>(std::make_shared<NoUpdater>());
        };
        const QString socket = m_runtime.filePath(QStringLiteral("tunnel.sock"));
        env.setupVpnManager = [socket](const QString& extension, const QString& group) {
            platform::tunnel::VPNManager::setup(extension, group, socket);
        };
        env.makeTunnel = [] { return std::make_shared<shell::SharedTunnelFramework>(); };
        env.systemExtensions =
            std::make_shared<shell::HelperServiceActivation>([socket](const QString&) { return socket; });
        env.analytics = std::make_shared<platform::RecordingAnalyticsClient>();
        env.entry = std::make_shared<TanvexMacOSEntry>();
        delegate = std::make_unique<shell::AppDelegate>(std::move(env));
        delegate->applicationWillFinishLaunching();
        delegate->applicationDidFinishLaunching();
    }

    // Ends the program as the desktop does and lets what it deleted go.
    void endProgram()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickItem* find(const QString& name) const { return findItem(window()->contentItem(), name); }
    QQuickView* window() const { return delegate->window(); }
    bool waitFor(const QString& name, int limitMs = kLimitMs)
    {
        return common::coroutines::processEventsUntil([&] { return find(name) != nullptr; }, limitMs);
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void pause(int ms)
    {
        common::coroutines::processEventsUntil([] { return false; }, ms);
    }
    // Saves the window's picture as `name`.png in the test's output folder; gives its path.
    QString shoot(const QString& name)
    {
        const QString path = tests::testOutputPath(name + QStringLiteral(".png"));
        window()->grabWindow().save(path);
        return path;
    }
    root::CNRootVM* rootVM() const
    {
        QQuickItem* ui = find(QStringLiteral("cnRootUI"));
        return ui ? qobject_cast<root::CNRootVM*>(ui->property("vm").value<QObject*>()) : nullptr;
    }

    // Where the tunnel helper's socket would be: nothing listens there.
    QTemporaryDir m_runtime;
    std::unique_ptr<shell::AppDelegate> delegate;
};

} // namespace tanvex::app::entry::testing
