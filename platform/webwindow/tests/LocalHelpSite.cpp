/*
 * Runs a small https server inside the test process, with a certificate from a throwaway authority
 * that a Python script makes. The first caller needing the PKI folder triggers that script; later
 * callers share its result, so the environment variable and the server's certificate come from one
 * authority. Each connection gathers its request until the headers end, records the path, gets one
 * answer from the page callback and is closed. It all runs on Qt signals, so requests are served
 * only while the event loop turns.
 */
#include "platform/webwindow/tests/LocalHelpSite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>

namespace tanvex::platform::webwindow::testing {

namespace {

QString pkiFolder()
{
    // A failure is kept too: after an empty result the script isn't tried again in this process.
    static const QString folder = []() -> QString {
        // Lives as long as the process; the engine reads the authority when it starts.
        static QTemporaryDir dir;
        if (!dir.isValid()) {
            return {};
        }
        // The maker describes what it made on its standard output: not on ours, where the test
        // runner reads the names of the tests when they are listed.
        QProcess maker;
        maker.setStandardOutputFile(QProcess::nullDevice());
        maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        maker.start(QStringLiteral(TANVEX_WEBWINDOW_TEST_PYTHON),
                    {QStringLiteral(TANVEX_WEBWINDOW_TEST_SOURCE_DIR "/tools/fake_service/make_pki.py"), dir.path()});
        // The wait is also false when the script never started or took over two minutes; the exit
        // code means something only after a normal exit.
        const bool made =
            maker.waitForFinished(120000) && maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
        return made ? dir.path() : QString();
    }();
    return folder;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString useTestAuthority()
{
    const QString folder = pkiFolder();
    if (!folder.isEmpty()) {
        qputenv("TANVEX_EXTRA_CA_FILE", QDir(folder).filePath(QStringLiteral("root_ca.crt")).toLocal8Bit());
    }
    return folder;
}

LocalHelpSite::LocalHelpSite(Pages pages, const QHostAddress& address, quint16 port, QString host)
    : m_pages(std::move(pages)), m_host(host.isEmpty() ? address.toString() : std::move(host))
{
    const QDir pki(pkiFolder());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The server's own certificate must come first in the chain, its issuer after it.
    tls.setLocalCertificateChain(QSslCertificate::fromData(readAll(pki.filePath(QStringLiteral("server.crt"))) +
                                                           readAll(pki.filePath(QStringLiteral("root_ca.crt")))));
    tls.setPrivateKey(QSslKey(readAll(pki.filePath(QStringLiteral("server.key"))), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    m_server.listen(address, port);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this]() {
        while (auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection())) {
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QSslSocket::readyRead, socket, [this, socket, request]() {
                *request += socket->readAll();
                // A request may arrive in several pieces, so nothing is answered before the blank
                // line that ends its headers.
                if (!request->contains("\r\n\r\n")) {
                    return;
                }
                // "GET /hc/a?x=1 HTTP/1.1" gives "/hc/a?x=1": the query stays in the recorded
                // path.
                const QByteArray path = request->split(' ').value(1);
                request->clear();
                if (path != "/favicon.ico") {
                    paths.append(QString::fromUtf8(path));
                }
                const QByteArray body = m_pages ? m_pages(path) : QByteArray();
                // Null and empty differ: an empty but non-null page is a 200 of length 0.
                const QByteArray status = body.isNull() ? "404 Not Found" : "200 OK";
                socket->write("HTTP/1.1 " + status +
                              "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                              "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // Closes only after the pending answer is written.
                socket->disconnectFromHost();
            });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LocalHelpSite::url(const QString& path) const
{
    QUrl origin;
    origin.setScheme(QStringLiteral("https"));
    origin.setHost(m_host);
    if (m_server.serverPort() != 443) {
        origin.setPort(m_server.serverPort());
    }
    // Joined as text, so a "?" in `path` starts a query, which setPath would escape.
    return QUrl(origin.toString() + path);
}

} // namespace tanvex::platform::webwindow::testing
