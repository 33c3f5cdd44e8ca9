#pragma once

#include "common/core/utils/json/Json.h"
#include "common/features/account/AccessTier.h"
#include "common/features/account/AccountModel.h"
#include "common/features/servers/dao/ServerEntity.h"
#include "common/features/servers/model/PersonalServerBundleModel.h"
#include "common/features/servers/model/ServerModel.h"

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::common::servers {

// One server of the downloaded list. Every key is optional; only "server_sub_type" may be null.
struct ServerResponse {
    QString guid;
    QString city;
    QString country;
    QString countryName;
    QString domain;
    QString hoster;
    QString config;
    bool isVip = false;
    QString type;
    bool personal = false;
    std::optional<QString> subtype;
    bool isOptimal = false;
    bool isTest = false;
    bool radius = false;

    // Vip when isVip, else General.
    [[nodiscard]] AccessTier tier() const { return isVip ? AccessTier::Vip : AccessTier::General; }

    bool operator==(const ServerResponse&) const = default;
};
TANVEX_JSON_RECORD(ServerResponse, TANVEX_JSON_FIELD(guid, "guid"), TANVEX_JSON_FIELD(city, "city"),
                   TANVEX_JSON_FIELD(country, "country"), TANVEX_JSON_FIELD(countryName, "country_name"),
                   TANVEX_JSON_FIELD(domain, "domain_name"), TANVEX_JSON_FIELD(hoster, "hoster"),
                   TANVEX_JSON_FIELD(config, "config"), TANVEX_JSON_FIELD(isVip, "is_vip"),
                   TANVEX_JSON_FIELD(type, "server_type"), TANVEX_JSON_FIELD(personal, "personal"),
                   TANVEX_JSON_FIELD(subtype, "server_sub_type"), TANVEX_JSON_FIELD(isOptimal, "is_optimal"),
                   TANVEX_JSON_FIELD(isTest, "is_test"), TANVEX_JSON_FIELD(radius, "radius_new"))

// The OpenVPN material shared by all OpenVPN servers.
struct OpenVpnInfoResponse {
    QString key;
    QString cert;
    QString ca;
    QString tls;

    bool operator==(const OpenVpnInfoResponse&) const = default;
};
TANVEX_JSON_RECORD(OpenVpnInfoResponse, TANVEX_JSON_FIELD(key, "key"), TANVEX_JSON_FIELD(cert, "cert"),
                   TANVEX_JSON_FIELD(ca, "ca"), TANVEX_JSON_FIELD(tls, "tls-crypt"))

// The downloaded server list.
struct ServersResponse {
    bool isOk = false;
    std::optional<QList<ServerResponse>> servers;
    std::optional<OpenVpnInfoResponse> openVpnConfig;

    bool operator==(const ServersResponse&) const = default;
};
TANVEX_JSON_RECORD(ServersResponse, TANVEX_JSON_FIELD(isOk, "ok"), TANVEX_JSON_FIELD(servers, "list"),
                   TANVEX_JSON_FIELD(openVpnConfig, "ovpn"))

// The stored row of one server of the list.
[[nodiscard]] ServerEntity asEntity(const ServerResponse& server);
// The model of a row; none when its type is not a known key.
[[nodiscard]] std::optional<ServerModel> asModel(const ServerEntity& entity, bool selected);
// The row's model paired with `purchase`; none when the row yields no model.
[[nodiscard]] std::optional<PersonalServerBundleModel> asBundleModel(const ServerEntity& entity, bool selected,
                                                                     const AccountModel::ServerPurchaseModel& purchase);

} // namespace tanvex::common::servers
