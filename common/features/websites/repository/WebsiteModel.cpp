/*
 * Converts between stored rows and screen models. A model carries no added time, so a row turned
 * into a model and back gets a new one.
 */
#include "common/features/websites/repository/WebsiteModel.h"

#include "common/core/utils/TimeUtils.h"

namespace tanvex::common::websites {

WebsiteModel asModel(const WebsiteEntity& entity)
{
    return WebsiteModel{entity.id, entity.url, entity.iconUrl, entity.title};
}

WebsiteEntity asEntity(const WebsiteModel& model)
{
    return WebsiteEntity{model.id, model.url, model.iconUrl, model.title, utils::now()};
}

} // namespace tanvex::common::websites
