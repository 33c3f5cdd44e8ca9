#include "platform/webwindow/WebEngineSetup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSslKey>

#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcWebWindow)

namespace tanvex::platform::webwindow {

namespace {

// Adds `flag` to the engine's switches, unless they hold it already (an application made again, a
// second set-up). The engine takes a switch's last value.
void addEngineSwitch(const QByteArray& flag)
{
    const QByteArray flags = qgetenv(kChromiumFlagsVariable);
    if (!flags.split(' ').contains(flag)) {
        qputenv(kChromiumFlagsVariable, flags.isEmpty() ? flag : flags + ' ' + flag);
    }
}

// Reading certificates loads Qt's TLS back end, which ties itself to the application object:
// this runs once that exists (from its constructor), long before the first web view starts the
// engine, which reads the switch then.
void trustDevelopmentAuthorities()
{
    const QString file = qEnvironmentVariable(kExtraCaFileVariable);
    if (file.isEmpty()) {
        return;
    }
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(file, QSsl::Pem);
    const QByteArray trust = developmentTrustSwitch(authorities);
    if (trust.isEmpty()) {
        qCWarning(lcWebWindow) << "the extra authorities' file holds no certificate; the help windows trust none of it";
        return;
    }
    addEngineSwitch(trust);
}

} // namespace

void prepareWebEngine()
{
    // The application makes the global share context when it starts (with the default surface
    // format), and the web engine, loaded later, takes that one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan &&
        api != QSGRendererInterface::Metal && api != QSGRendererInterface::Direct3D11) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
    if (geteuid() == 0) {
        qputenv(kDisableSandboxVariable, "1");
    }
    // Whatever a page's scripts do, a peer connection sends nothing over UDP (no STUN, no TURN over
    // UDP, no name looked up for them): the engine lets WebRTC use TCP through a proxy only. The
    // help windows take the peer connection from their pages as well (WebWindow.qml).
    addEngineSwitch("--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
    // WebTransport opens HTTP/3 sessions over UDP to any host, in windows and workers, and the
    // engine's request filters never see them: the pages have none.
    addEngineSwitch("--disable-blink-features=WebTransport");
    // The engine describes its graphics set-up and switches (some twenty lines) at info level when
    // it starts: Qt's own report, no warning of anything to mend here. QT_LOGGING_RULES still
    // shows it (it takes precedence over these rules).
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // When the application is made (at once if it exists already).
    qAddPreRoutine(&trustDevelopmentAuthorities);
}

bool webEngineCanStart()
{
    return QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) &&
           QOpenGLContext::globalShareContext() != nullptr;
}

QByteArray developmentTrustSwitch(const QList<QSslCertificate>& authorities)
{
    QByteArrayList hashes;
    for (const QSslCertificate& authority : authorities) {
        // The key's DER form is its SubjectPublicKeyInfo, which the engine hashes too.
        const QByteArray key = authority.publicKey().toDer();
        if (!key.isEmpty()) {
            hashes.append(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64());
        }
    }
    return hashes.isEmpty() ? QByteArray() : "--ignore-certificate-errors-spki-list=" + hashes.join(',');
}

} // namespace tanvex::platform::webwindow
