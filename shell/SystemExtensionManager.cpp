/*
 * Answers an activation request by checking whether the helper's socket path exists, and reports
 * the result to the delegate from a timer.
 */
#include "shell/SystemExtensionManager.h"

#include "common/core/coroutines/Clock.h"

#include <QFileInfo>
#include <QPointer>

namespace tanvex::shell {

HelperServiceActivation::HelperServiceActivation(std::function<QString(const QString&)> socketPathOf)
    : m_socketPathOf(std::move(socketPathOf))
{
}

void HelperServiceActivation::submitActivationRequest(const QString& extensionIdentifier,
                                                      SystemExtensionRequestDelegate* delegate)
{
    const QString path = m_socketPathOf(extensionIdentifier);
    // The zero timer lets this call return before the delegate hears anything. The lambda holds
    // copies of the pointer and path, not this object, and the path is checked only when the timer
    // fires.
    common::coroutines::clock().startTimer(0, [delegate, path]() {
        if (QFileInfo(path).exists()) {
            delegate->requestDidFinish(static_cast<int>(SystemExtensionRequestDelegate::Result::Completed));
        } else {
            delegate->requestDidFail(
                QStringLiteral("The packet-tunnel helper is not running (no socket at %1)").arg(path));
        }
    });
}

} // namespace tanvex::shell
