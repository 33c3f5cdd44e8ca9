#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QSslServer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace tanvex::platform::webwindow::testing {

// The development authority of the web-window tests: a test PKI made once per process in a
// temporary folder (tools/fake_service/make_pki.py), named by TANVEX_EXTRA_CA_FILE. Call it
// before prepareWebEngine, which makes the web views trust it. Returns the PKI's folder, empty
// when it could not be made.
QString useTestAuthority();

// A help centre over https (a certificate of the test authority, sent with it), on `address` and
// `port` (0: one the kernel picks), reached by the name `host` (none: by its address): every GET
// is answered with `page(path)` as HTML, a null page with 404. The paths asked for are recorded
// (the page's icon aside).
class LocalHelpSite final : public QObject {
public:
    using Pages = std::function<QByteArray(const QByteArray& path)>;

    explicit LocalHelpSite(Pages pages, const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0,
                           QString host = {});

    [[nodiscard]] bool listening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    // The listening socket's descriptor.
    [[nodiscard]] qintptr socketDescriptor() const { return m_server.socketDescriptor(); }
    // "https://<host or address>:<port>" + `path` (the port left out when it is 443).
    [[nodiscard]] QUrl url(const QString& path) const;

    QStringList paths;

private:
    Pages m_pages;
    QSslServer m_server;
    QString m_host;
};

} // namespace tanvex::platform::webwindow::testing
