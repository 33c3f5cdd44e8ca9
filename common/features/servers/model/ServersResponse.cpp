#include "common/features/servers/model/ServersResponse.h"

namespace tanvex::common::servers {

ServerEntity asEntity(const ServerResponse& server)
{
    return ServerEntity{
        .id = server.guid,
        .ip = server.domain,
        .city = server.city,
        .country = server.country,
        .countryName = server.countryName,
        .host = server.hoster,
        .obsKey = QString(),
        .config = server.config,
        .type = server.type,
        .accessTier = score(server.tier()),
        .subtype = server.subtype.value_or(QString()),
        .isPersonal = server.personal,
        .optimal = server.isOptimal,
        .isRunning = true,
        .radius = server.radius,
    };
}

std::optional<ServerModel> asModel(const ServerEntity& entity, bool selected)
{
    const std::optional<ServerType> type = parseType(entity.type);
    if (!type) {
        return std::nullopt;
    }
    return ServerModel{
        .city = entity.city,
        .ip = entity.ip,
        .id = entity.id,
        .countryCode = entity.country,
        .countryName = entity.countryName,
        .hoster = entity.host,
        .config = entity.config,
        .type = *type,
        .subtype = entity.subtype,
        .isPersonal = entity.isPersonal,
        .optimal = entity.optimal,
        .isRunning = entity.isRunning,
        .radius = entity.radius,
        .selected = selected,
        .accessTier = account::parseScore(entity.accessTier),
    };
}

std::optional<PersonalServerBundleModel> asBundleModel(const ServerEntity& entity, bool selected,
                                                       const AccountModel::ServerPurchaseModel& purchase)
{
    std::optional<ServerModel> model = asModel(entity, selected);
    if (!model) {
        return std::nullopt;
    }
    return PersonalServerBundleModel{purchase, std::move(*model)};
}

} // namespace tanvex::common::servers
