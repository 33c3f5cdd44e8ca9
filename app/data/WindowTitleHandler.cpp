#include "app/data/WindowTitleHandler.h"

#include "common/core/app/App.h"
#include "common/core/result/Error.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/LocaleManager.h"
#include "common/presentation/text/StringsManager.h"

namespace tanvex::app::data {

using common::coroutines::Task;

WindowTitleHandler::WindowTitleHandler(std::shared_ptr<QQuickWindow> window,
                                       std::shared_ptr<common::utils::LocaleManager> localeManager,
                                       std::shared_ptr<const common::utils::AppIdentity> identity,
                                       std::shared_ptr<common::presentation::StringsManager> stringsManager)
    : m_window(window.get()),
      m_localeManager(std::move(localeManager)),
      m_identity(std::move(identity)),
      m_stringsManager(std::move(stringsManager))
{
}

Task<void> WindowTitleHandler::execute()
{
    // The observer holds what it needs, not the handler: it outlives the call.
    common::app::applicationScope().launch([window = m_window, locale = m_localeManager->locale(),
                                            identity = m_identity, strings = m_stringsManager]() -> Task<void> {
        co_await locale.asFlow().collect([window, identity, strings](QString) -> Task<void> {
            const QString name = common::valueOrThrow(
                co_await strings->getString(QStringLiteral("app_name"), QStringLiteral("common_xpl")));
            if (window) {
                window->setTitle(name + QLatin1Char(' ') + identity->applicationVersion());
            }
        });
    });
    co_return;
}

} // namespace tanvex::app::data
