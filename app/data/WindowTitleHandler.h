#pragma once

#include "common/core/utils/StartUpTask.h"

#include <QPointer>
#include <QQuickWindow>

#include <memory>

namespace tanvex::common::presentation {
class StringsManager;
}
namespace tanvex::common::utils {
class AppIdentity;
class LocaleManager;
} // namespace tanvex::common::utils

namespace tanvex::app::data {

// Keeps the window's title equal to the app's name in the current language, a blank and the
// application version ("Tanvex 1.4.2"). A start-up task: until it runs (once a network is
// there) the window keeps the empty title the shell gave it. The title follows every change of
// the language for the rest of the process; a text that cannot be resolved ends that (reported)
// and the window keeps its last title. Main thread only.
class WindowTitleHandler final : public common::utils::StartUpTask {
public:
    WindowTitleHandler(std::shared_ptr<QQuickWindow> window,
                       std::shared_ptr<common::utils::LocaleManager> localeManager,
                       std::shared_ptr<const common::utils::AppIdentity> identity,
                       std::shared_ptr<common::presentation::StringsManager> stringsManager);

    // Starts following the language in the application's scope and returns at once.
    common::coroutines::Task<void> execute() override;

private:
    QPointer<QQuickWindow> m_window;
    std::shared_ptr<common::utils::LocaleManager> m_localeManager;
    std::shared_ptr<const common::utils::AppIdentity> m_identity;
    std::shared_ptr<common::presentation::StringsManager> m_stringsManager;
};

} // namespace tanvex::app::data
