#pragma once

#include "common/features/account/AccessTier.h"
#include "common/features/account/AccountModel.h"
#include "common/features/servers/model/ServerType.h"

#include <QHashFunctions>
#include <QString>

namespace tanvex::common::servers {

using account::AccessTier;
using account::AccountModel;
using account::AccountModelPtr;

// A server as the connection control, the selection and the screens see it.
struct ServerModel {
    QString city;
    QString ip;
    QString id;
    QString countryCode;
    QString countryName;
    QString hoster;
    QString config;
    ServerType type = ServerType::OpenVPNXor;
    QString subtype;
    bool isPersonal = false;
    bool optimal = false;
    bool isRunning = true;
    bool radius = false;
    bool selected = false;
    AccessTier accessTier = AccessTier::General;

    bool operator==(const ServerModel&) const = default;
    // "ServerModel(city=..., ip=..., ...)".
    [[nodiscard]] QString toString() const;
};

[[nodiscard]] size_t qHash(const ServerModel& s, size_t seed = 0);

// The OpenVPN profile of a server: its own configuration, then the shared material. A line break
// is put between them when the configuration does not end with one.
[[nodiscard]] QString openVpnProfileText(const QString& serverConfig, const QString& sharedConfig);

} // namespace tanvex::common::servers
