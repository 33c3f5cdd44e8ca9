/*
 * Runs JavaScript callbacks after a delay, each in its own coroutine launched on the one scope the
 * object owns, so that scope's end cancels those still waiting.
 */
#include "app/ui/websites/TaskScope.h"

#include "common/core/coroutines/Delay.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTaskScope, "tanvex.ui.websites")

namespace tanvex::app::ui::websites {

TaskScope::TaskScope(QObject* parent) : QObject(parent)
{
}

TaskScope::~TaskScope() = default;

void TaskScope::runAfter(int ms, const QJSValue& callback)
{
    if (!callback.isCallable()) {
        qCWarning(lcTaskScope) << "runAfter needs a function";
        return;
    }
    m_scope->launch([ms, callback]() -> common::coroutines::Task<void> {
        co_await common::coroutines::delay(ms);
        QJSValue fn = callback;
        const QJSValue result = fn.call();
        // A script exception comes back from call() as an error value, so without this check it
        // would pass unnoticed.
        if (result.isError()) {
            qCWarning(lcTaskScope).noquote() << "task failed:" << result.toString();
        }
    });
}

} // namespace tanvex::app::ui::websites
