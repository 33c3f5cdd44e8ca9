#pragma once

#include "common/core/result/Error.h"
#include "extension/PeerPolicy.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tanvex::extension {

// The helper's command line.
struct HelperOptions {
    QString socketPath;
    QString stateFolder;
    QString runFolder;
    QString openvpnProgram = QStringLiteral("/usr/sbin/openvpn");
    QString viciSocket = QStringLiteral("/var/run/charon.vici");
    // The certificate authorities charon may trust for IKEv2 servers.
    QString caBundle = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    // How long an IKEv2 tunnel that was lost is connected again before it ends as a failed one.
    qint64 reconnectLimitMs = 120000;
    // Set for the helper's own watch of an IKEv2 connection (Ikev2Guardian): the helper it watches.
    std::optional<qint64> endIkev2Of;
    PeerPolicy policy;
    std::optional<uid_t> socketOwner;
    std::optional<gid_t> socketGroup;

    // Parses the arguments (without the program name). At least one --allow-user or
    // --allow-group is required: the helper serves nobody by default.
    [[nodiscard]] static common::Result<HelperOptions> parse(const QStringList& arguments);
    [[nodiscard]] static QString usage();
};

} // namespace tanvex::extension
