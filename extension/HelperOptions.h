#pragma once

#include "common/core/result/Error.h"
#include "extension/PeerPolicy.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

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
    // Set for the helper's own watch (HelperWatch, --clean-up-after): the helper it waits for.
    std::optional<pid_t> cleanUpAfter;
    // The helper's clean-up alone (--clean-up): what an ended helper left goes, then it exits.
    bool cleanUp = false;
    PeerPolicy policy;
    std::optional<uid_t> socketOwner;
    std::optional<gid_t> socketGroup;

    // Parses the arguments (without the program name). At least one --allow-user or
    // --allow-group is required to serve (the helper serves nobody by default); the clean-up and
    // the watch serve nobody and need none.
    [[nodiscard]] static common::Result<HelperOptions> parse(const QStringList& arguments);
    [[nodiscard]] static QString usage();
};

} // namespace tanvex::extension
