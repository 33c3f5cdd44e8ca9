#include "common/core/tracking/conversions/FBCore.h"

#include "common/core/app/App.h"
#include "common/core/cache/settings/CNKeys.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/di/Registry.h"

#include <QCoreApplication>
#include <QThread>

namespace tanvex::common::tracking {

using coroutines::Task;

void FBCore::safeTrack(FBEvent event, QVariantMap params)
{
    // The work runs in the application scope, after this call: it holds the client (which is
    // always shared) rather than pointing at it.
    std::shared_ptr<FBCore> self = shared_from_this();
    auto start = [self, event, params = std::move(params)]() {
        app::applicationScope().launch([self, event, params]() -> Task<void> {
            const auto store = app::koin().get<settings::SettingsStore>();
            const qint32 current = co_await store->get(settings::CNKeys::CurrentConversionValue());
            const bool updateConversion = score(event) >= current;
            self->trackEvent(event, updateConversion, params);
            if (updateConversion) {
                co_await store->set(settings::CNKeys::CurrentConversionValue(), score(event));
            }
        });
    };
    // The application scope runs on the main thread; other threads hand the start over to it.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        start();
    } else {
        coroutines::postToMain(std::move(start));
    }
}

} // namespace tanvex::common::tracking
