#pragma once

// An HttpsTestServer whose authorities the default TLS configuration trusts (the plain clients'
// stand-in for the system store) for as long as it runs. Needs Qt Network as well.

#include "tests/support/https_test_server/HttpsTestServer.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>

namespace tanvex::tests {

class TrustedHttpsTestServer final : public HttpsTestServer {
public:
    // `trusted`: the PKI keys of the authorities to trust ("ca_cert", "other_ca_cert", ...).
    TrustedHttpsTestServer(const QList<Listener>& listeners, const QString& pkiDir,
                           const QStringList& trusted = {QStringLiteral("ca_cert")})
        : HttpsTestServer(listeners, pkiDir), m_before(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration conf = m_before;
        for (const QString& key : trusted) {
            conf.addCaCertificates(pkiPath(key));
        }
        QSslConfiguration::setDefaultConfiguration(conf);
    }
    // The default configuration is the one before again.
    ~TrustedHttpsTestServer() { QSslConfiguration::setDefaultConfiguration(m_before); }

    TrustedHttpsTestServer(const TrustedHttpsTestServer&) = delete;
    TrustedHttpsTestServer& operator=(const TrustedHttpsTestServer&) = delete;

private:
    QSslConfiguration m_before;
};

} // namespace tanvex::tests
