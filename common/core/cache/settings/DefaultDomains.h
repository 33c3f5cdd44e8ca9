#pragma once

#include <QStringList>

namespace tanvex::common::settings {

// The built-in domain lists behind the remote configuration, each in order of preference. They
// hold the service's own addresses (HTTPS scheme and host only), set per deployment by the build
// settings TANVEX_TRACKING_DOMAINS, TANVEX_API_DOMAINS and TANVEX_API_DOMAINS_MTLS.

// 4 base addresses of the analytics and metrics endpoints.
extern const QStringList TRACKING_DOMAINS_DEFAULT;
// 3 base addresses of API hosts reached without a client certificate.
extern const QStringList API_DOMAINS_DEFAULT;
// 3 base addresses of API hosts that require the client certificate (IPv4 literals).
extern const QStringList API_DOMAINS_DEFAULT_MTLS;

} // namespace tanvex::common::settings
