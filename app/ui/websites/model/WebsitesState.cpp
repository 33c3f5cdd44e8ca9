/*
 * Supplies one shared sample list of the presets, built on the first call from copies of them and
 * returned by reference from then on.
 */
#include "app/ui/websites/model/WebsitesState.h"

namespace tanvex::app::ui::websites {

const QList<WebsitesItem>& WebsitesState::sampleList()
{
    static const QList<WebsitesItem> list{WebsitesItem::facebook(), WebsitesItem::twitter(),   WebsitesItem::youtube(),
                                          WebsitesItem::google(),   WebsitesItem::instagram(), WebsitesItem::pornhub(),
                                          WebsitesItem::swag()};
    return list;
}

} // namespace tanvex::app::ui::websites
