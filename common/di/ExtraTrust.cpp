/*
 * Reads additional certificate authorities from a PEM file named by an environment variable and
 * adds them to an HTTP client's TLS settings, falling back to none when the file cannot be used.
 */
#include "common/di/ExtraTrust.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSslConfiguration>

namespace tanvex::common::di {

namespace {
Q_LOGGING_CATEGORY(lcExtraTrust, "tanvex.di.trust")
}

Result<QList<QSslCertificate>> readCaFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The two-argument arg() fills both places in one pass, so a path that itself contains %2
        // is not expanded.
        return failure(ErrorKind::Io,
                       QStringLiteral("Cannot read the certificate file %1: %2").arg(path, file.errorString()));
    }
    QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty()) {
        return failure(ErrorKind::Io, QStringLiteral("The certificate file %1 holds no PEM certificate").arg(path));
    }
    return certificates;
}

const QList<QSslCertificate>& extraCaCertificates()
{
    // Runs on the first call only; changing the variable or the file later has no effect in this
    // process.
    static const QList<QSslCertificate> certificates = [] {
        const QString path = qEnvironmentVariable(kExtraCaFileVariable);
        if (path.isEmpty()) {
            return QList<QSslCertificate>();
        }
        Result<QList<QSslCertificate>> read = readCaFile(path);
        if (!read) {
            qCWarning(lcExtraTrust, "%s is ignored: %s", kExtraCaFileVariable, qPrintable(read.error().message));
            return QList<QSslCertificate>();
        }
        qCInfo(lcExtraTrust, "The plain clients also trust the %lld authorities of %s", qlonglong(read->size()),
               qPrintable(path));
        return *read;
    }();
    return certificates;
}

void trustAlso(network::HttpClientConfig& config, const QList<QSslCertificate>& authorities)
{
    if (authorities.isEmpty()) {
        return;
    }
    // Replaces any configure hook set before. The list is captured by value because the hook
    // outlives this call, and the default configuration is fetched anew on each run.
    config.tls.configure = [authorities](const QUrl&) -> Result<QSslConfiguration> {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(authorities);
        return tls;
    };
}

} // namespace tanvex::common::di
