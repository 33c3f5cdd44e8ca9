#include "platform/webwindow/WebEngineSetup.h"

#include "platform/webwindow/HelpPagePolicy.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSslKey>

#include <algorithm>

#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcWebWindow)

namespace tanvex::platform::webwindow {

namespace {

// The engine's switches as it reads them: separated by blanks, a switch with blanks in its value
// quoted as a whole.
QByteArrayList engineSwitches(const QByteArray& flags)
{
    QByteArrayList switches;
    QByteArray current;
    bool quoted = false;
    bool any = false;
    for (const char c : flags) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) {
                switches.append(current);
            }
            current.clear();
            any = false;
        } else {
            current.append(c);
            any = true;
        }
    }
    if (any) {
        switches.append(current);
    }
    return switches;
}

// Adds `flag` to the engine's switches, unless they hold it already (an application made again, a
// second set-up); quoted when its value has blanks. The engine takes a switch's last value.
void addEngineSwitch(const QByteArray& flag)
{
    const QByteArray flags = qgetenv(kChromiumFlagsVariable);
    if (engineSwitches(flags).contains(flag)) {
        return;
    }
    const QByteArray written = flag.contains(' ') ? '"' + flag + '"' : flag;
    qputenv(kChromiumFlagsVariable, flags.isEmpty() ? written : flags + ' ' + written);
}

// Whether `host` (as QUrl gives it, in its ASCII form) can stand in the engine's rules as the one
// host they name: an address, or a name of letters, digits, dots and hyphens (no pattern, no
// separator of the rules).
bool isPlainHost(const QString& host)
{
    if (QHostAddress(host).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol) {
        return true;
    }
    return !host.isEmpty() && std::all_of(host.begin(), host.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
               c == u'-';
    });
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
    // UDP): the engine lets WebRTC use TCP through a proxy only, and what it sends over TCP reaches
    // the help centre's site alone (keepWebEngineToSite). The help windows take the peer
    // connection from their pages as well (WebWindow.qml). Nor does a peer connection make the
    // engine answer mDNS for names standing in for the machine's addresses: it listens on
    // 224.0.0.251:5353 for that. (The engine merges these features with the ones it turns off.)
    addEngineSwitch("--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
    addEngineSwitch("--disable-features=WebRtcHideLocalIpsWithMdns");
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

QByteArrayList siteOnlySwitches(const QUrl& home)
{
    const QString host = home.host(QUrl::FullyEncoded);
    if (!HelpPagePolicy::isHelpAddress(home) || !isPlainHost(host)) {
        return {};
    }
    // As the resolver writes what it is asked for: an IPv6 address in brackets, the port always.
    QUrl site;
    site.setHost(host);
    site.setPort(home.port(443));
    const QByteArray hostAndPort = site.authority(QUrl::FullyEncoded).toLatin1();
    // The first rule that matches holds; a rule with a port matches only that port.
    return {"--host-resolver-rules=MAP " + hostAndPort + ' ' + hostAndPort + ", MAP * ~NOTFOUND", "--no-proxy-server"};
}

bool keepWebEngineToSite(const QUrl& home)
{
    // The site the engine is kept to (none yet).
    static QUrl kept;
    if (!kept.isEmpty()) {
        if (HelpPagePolicy::isInside(kept, home)) {
            return true;
        }
        qCWarning(lcWebWindow) << "the web engine of this process serves another help centre's site only; a page"
                                  " of another site does not open";
        return false;
    }
    const QByteArrayList switches = siteOnlySwitches(home);
    if (switches.isEmpty()) {
        qCWarning(lcWebWindow) << "the help centre's host cannot be the only one the web engine reaches; no page"
                                  " opens";
        return false;
    }
    for (const QByteArray& flag : switches) {
        addEngineSwitch(flag);
    }
    kept = home;
    return true;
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
