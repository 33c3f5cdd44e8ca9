/*
 * Publishes update readiness on the main thread. A call made there takes effect at once; one from
 * another thread is posted and may take effect after setUpdateReady returns.
 */
#include "common/presentation/platform/MacAppUpdateHelper.h"

#include "common/core/coroutines/Dispatch.h"

#include <QCoreApplication>
#include <QThread>

namespace tanvex::common::presentation {

MacAppUpdateHelperImpl::MacAppUpdateHelperImpl(std::shared_ptr<MacSparkleDelegate> delegate)
    : m_delegate(std::move(delegate))
{
}

void MacAppUpdateHelperImpl::setUpdateReady(bool ready)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        m_updateReady.setValue(ready);
        return;
    }
    // The task holds the flow and not `this`, so it does not depend on the helper still existing.
    coroutines::postToMain([state = m_updateReady, ready]() { state.setValue(ready); });
}

} // namespace tanvex::common::presentation
