/*
 * Turns the app's VPN calls into calls on the tunnel framework and passes the framework's reports
 * back to the callbacks the app has set. Configuring waits for the device id in a coroutine and
 * only then hands the profile over. Connecting starts the registration with the helper and the
 * connection itself side by side. Later answers that touch the tunnel hold it weakly, so one that
 * arrives after its end finds nothing instead of a dangling pointer.
 */
#include "shell/QVTunnel.h"

#include "shell/ShellLog.h"
#include "shell/TanvexUtils.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tanvex::shell {

using common::coroutines::Task;

// The only way to make a tunnel: weak_from_this() works only on an object that a shared_ptr owns,
// and the framework learns of its delegate here, once the object is complete.
std::shared_ptr<QVTunnel> QVTunnel::create(std::shared_ptr<TunnelFramework> framework,
                                           std::shared_ptr<TanvexUtils> utils, QString extensionIdentifier)
{
    std::shared_ptr<QVTunnel> tunnel(
        new QVTunnel(std::move(framework), std::move(utils), std::move(extensionIdentifier)));
    tunnel->m_framework->setDelegate(tunnel.get());
    return tunnel;
}

QVTunnel::QVTunnel(std::shared_ptr<TunnelFramework> framework, std::shared_ptr<TanvexUtils> utils,
                   QString extensionIdentifier)
    : m_framework(std::move(framework)),
      m_utils(std::move(utils)),
      m_extensionIdentifier(std::move(extensionIdentifier)),
      m_scope(common::app::tanvexScope())
{
}

// The framework is shared and may outlive the tunnel, and it was given a plain pointer, so that
// pointer has to be taken back here.
QVTunnel::~QVTunnel()
{
    m_scope.cancel();
    m_framework->setDelegate(nullptr);
}

qint64 QVTunnel::currentState() const
{
    // A framework without a status reads as 0.
    return m_framework->vpnStatus().value_or(0);
}

QVTunnel::StatusCallback QVTunnel::statusCallback() const
{
    // Held weakly so that a stored callback does not keep the framework alive. The handler is
    // looked up at each call, so one set after this callback was handed out is still reached.
    std::weak_ptr<TunnelFramework> framework = m_framework;
    return [framework](std::int64_t raw) {
        const auto f = framework.lock();
        if (!f) {
            return;
        }
        if (const auto handler = f->onVPNStatusChange()) {
            handler(normalizedVpnStatus(raw));
        }
    };
}

void QVTunnel::setStatusCallback(StatusCallback callback)
{
    // The wrapper is installed even for an empty callback, so state changes are still logged when
    // nobody listens.
    m_framework->setOnVPNStatusChange([callback = std::move(callback)](std::int64_t status) {
        shellLog(QStringLiteral("new state: ") + vpnStatusText(status));
        if (callback) {
            callback(status);
        }
    });
}

void QVTunnel::addLogger(Logger logger)
{
    m_logger = std::move(logger);
}

void QVTunnel::addErrorLogger(Logger logger)
{
    m_errorLogger = std::move(logger);
}

void QVTunnel::setNoticeCallback(NoticeCallback callback)
{
    m_noticeCallback = std::move(callback);
}

void QVTunnel::configure(QString config, QString login, QString pass, std::function<void(ConfigureOutcome)> callback)
{
    shellLog(QStringLiteral("configuring..."));
    // Set at once, before the coroutine starts, so the credentials are in place when the profile
    // is configured.
    m_framework->setCredentials(login.toUtf8(), pass.toUtf8());
    // The device id lives in the keychain, which answers asynchronously.
    std::weak_ptr<QVTunnel> weak = weak_from_this();
    QByteArray configBytes = config.toUtf8();
    // A null QString converts to a null QByteArray; the framework gets an empty, non-null one
    // instead.
    if (configBytes.isNull()) {
        configBytes = QByteArray("");
    }
    m_scope.launch([weak, configBytes, callback = std::move(callback)]() -> Task<void> {
        // If the tunnel is gone before the coroutine runs, nothing is configured and the callback
        // is not called. Otherwise this reference keeps the tunnel alive while the device id is
        // loaded.
        const auto self = weak.lock();
        if (!self) {
            co_return;
        }
        const std::shared_ptr<TanvexUtils> utils = self->m_utils;
        const QString deviceId = co_await utils->loadOrCreateDeviceId();
        const auto again = weak.lock();
        if (!again) {
            co_return;
        }
        again->m_framework->configureVPN(configBytes, deviceId, QString(),
                                         [weak, callback](const ConfigureOutcome& outcome) {
                                             // Only the note needs the tunnel; the caller gets its
                                             // outcome even when the tunnel has gone meanwhile.
                                             if (const auto self = weak.lock()) {
                                                 self->noteConfigured(outcome);
                                             }
                                             if (callback) {
                                                 callback(outcome);
                                             }
                                         });
    });
}

// Logs a failure only when its reason differs from the last one logged. Outcomes with reasons A,
// A, B give two lines; A, stored, A also gives two, because storing clears the remembered reason.
void QVTunnel::noteConfigured(const ConfigureOutcome& outcome)
{
    if (outcome.stored()) {
        m_notStoredReason.clear();
        return;
    }
    const QString reason = outcome.reason.isEmpty() ? QStringLiteral("no reason given") : outcome.reason;
    if (reason == m_notStoredReason) {
        return;
    }
    m_notStoredReason = reason;
    shellLog(QStringLiteral("the tunnel profile was not stored: ") + reason);
}

void QVTunnel::connect(std::function<void(std::optional<QString>)> onError)
{
    shellLog(QStringLiteral("connecting..."));
    // Not waited for: the connection is asked for whatever the registration brings, and a failed
    // registration does not reach onError.
    registerWithProvider(1);
    m_framework->connectVPN([onError = std::move(onError)](const std::optional<QString>& text) {
        if (onError) {
            onError(text);
        }
    });
}

void QVTunnel::disconnect(std::function<void()> callback)
{
    m_framework->disconnectVPN([callback = std::move(callback)]() {
        if (callback) {
            callback();
        }
    });
}

// Asks once and, on failure, calls itself with the next number after the retry delay. Attempts run
// from 1 to 20, so a helper that never accepts costs at most 19 waits of 250 ms, 4750 ms in all,
// plus the time its answers take.
void QVTunnel::registerWithProvider(int attempt)
{
    std::weak_ptr<QVTunnel> weak = weak_from_this();
    m_framework->registerWithExtension(m_extensionIdentifier, [weak, attempt](bool success) {
        // The completion may come on any thread; the retries run on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, attempt, success]() {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                shellLog(QStringLiteral("registerWithProvider success=%1 attempt=%2")
                             .arg(success ? QStringLiteral("true") : QStringLiteral("false"))
                             .arg(attempt));
                if (success || attempt >= kMaxRegistrationAttempts) {
                    return;
                }
                common::coroutines::clock().startTimer(kRegistrationRetryMs, [weak, attempt]() {
                    if (const auto again = weak.lock()) {
                        again->registerWithProvider(attempt + 1);
                    }
                });
            },
            Qt::QueuedConnection);
    });
}

void QVTunnel::vpnManagerLogs(const std::optional<QString>& log)
{
    if (log && m_logger) {
        m_logger(*log);
    }
}

void QVTunnel::vpnManagerConnectionFailed(const QString& localizedDescription)
{
    if (m_errorLogger) {
        m_errorLogger(localizedDescription);
    }
}

void QVTunnel::vpnManagerNotice(platform::tunnel::TunnelNotice notice)
{
    shellLog(QStringLiteral("notice: ") + platform::tunnel::toString(notice));
    if (m_noticeCallback) {
        m_noticeCallback(notice);
    }
}

void QVTunnel::promptUserWithAboutFlow(const QString& text)
{
    // Each line becomes an entry of its own, in the shell's log and in the logger if one is set.
    for (const QString& line : splitLines(text)) {
        shellLog(line);
        if (m_logger) {
            m_logger(line);
        }
    }
}

QStringList QVTunnel::splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            // A break closes the current line only if it holds text. In "a\r\nb" the CR stores
            // "a", the LF then finds nothing to store, and "b" follows.
            if (!current.isEmpty()) {
                lines.push_back(current);
                current.clear();
            }
            break;
        default: current.push_back(c);
        }
    }
    // Text that does not end in a break still has its last line here.
    if (!current.isEmpty()) {
        lines.push_back(current);
    }
    return lines;
}

} // namespace tanvex::shell
