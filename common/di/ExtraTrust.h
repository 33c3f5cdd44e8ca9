#pragma once

#include "common/core/network/http/HttpClient.h"
#include "common/core/result/Error.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace tanvex::common::di {

// Development trust: the start-up variable that names a PEM file of further certificate
// authorities for the two plain HTTP clients (a local test service). Read once per process.
inline constexpr const char* kExtraCaFileVariable = "TANVEX_EXTRA_CA_FILE";

// The certificates of a PEM file; a file that cannot be read or holds none is an Io failure.
[[nodiscard]] Result<QList<QSslCertificate>> readCaFile(const QString& path);

// The authorities the variable names: none when it is unset or empty; when the file is unusable
// the failure is logged once and none are added.
[[nodiscard]] const QList<QSslCertificate>& extraCaCertificates();

// Makes `config` trust `authorities` beside the system's: every https request gets the default
// TLS configuration with them added. With none, `config` is left as it is.
void trustAlso(network::HttpClientConfig& config, const QList<QSslCertificate>& authorities);

} // namespace tanvex::common::di
