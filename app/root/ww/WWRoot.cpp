/*
 * Gives access to the placeholder root's shared objects, which are built on first request and kept
 * for the rest of the process, and to the addresses of the QML that draws it. The set-up coroutine
 * finishes without suspending. Reconnecting is the one action with outside work.
 */
#include "app/root/ww/WWRoot.h"

#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/core/remote_config/loader/ConfigLoader.h"

namespace tanvex::app::root {

const std::shared_ptr<WWRootVM::Default>& WWRootVM::Default::instance()
{
    // The constructor is private, which make_shared cannot call, hence the plain new.
    static const std::shared_ptr<Default> vm(new Default);
    return vm;
}

const std::shared_ptr<WWRootUIProvider::Default>& WWRootUIProvider::Default::instance()
{
    static const auto provider = std::make_shared<Default>();
    return provider;
}

QUrl WWRootUIProvider::Default::rootUI() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Tanvex/App/Root/Ww/WWRootUI.qml"));
}

QUrl WWRootUIProvider::Default::splashScreen() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Tanvex/Ui/Splash/SplashScreen.qml"));
}

const std::shared_ptr<WWInitialSetUp::Default>& WWInitialSetUp::Default::instance()
{
    static const auto setUp = std::make_shared<Default>();
    return setUp;
}

common::coroutines::Task<std::shared_ptr<const navigation::WWRootArgs>> WWInitialSetUp::Default::execute()
{
    co_return std::make_shared<const navigation::WWRootArgs>(QStringList{});
}

WWPlaceholderActions::WWPlaceholderActions(QObject* parent) : QObject(parent)
{
}

WWPlaceholderActions::~WWPlaceholderActions() = default;

void WWPlaceholderActions::reconnect()
{
    // The lambda captures nothing: captures live in the closure, not in the coroutine's frame, and
    // could be gone when it resumes.
    m_scope.launch([]() -> common::coroutines::Task<void> {
        auto loader = common::app::koin().get<common::remote_config::ConfigLoader>();
        (void)co_await loader->updateConfigData(std::nullopt);
    });
}

} // namespace tanvex::app::root
