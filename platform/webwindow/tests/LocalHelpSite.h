#pragma once

#include <QByteArray>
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

// A help centre on 127.0.0.1 over https (a certificate of the test authority, sent with it):
// every GET is answered with `page(path)` as HTML, a null page with 404. The paths asked for
// are recorded (the page's icon aside).
class LocalHelpSite final : public QObject {
public:
    using Pages = std::function<QByteArray(const QByteArray& path)>;

    explicit LocalHelpSite(Pages pages);

    [[nodiscard]] bool listening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    // "https://127.0.0.1:<port>" + `path`.
    [[nodiscard]] QUrl url(const QString& path) const;

    QStringList paths;

private:
    Pages m_pages;
    QSslServer m_server;
};

} // namespace tanvex::platform::webwindow::testing
