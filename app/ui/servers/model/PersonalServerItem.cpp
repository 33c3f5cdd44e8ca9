#include "app/ui/servers/model/PersonalServerItem.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/utils/TimeUtils.h"

namespace tanvex::app::ui::servers {

ServerOptionItem toPersonalServerItem(const common::servers::PersonalServerBundleModel& bundle,
                                      common::text::TextData title)
{
    const auto& purchase = bundle.purchase;
    const QString endDate =
        purchase.endAt ? common::utils::toDateString(*purchase.endAt, QStringLiteral("yyyy-MM-dd")) : purchase.endAtUtc;
    return ServerOptionItem::server(bundle.model.id, std::move(title), bundle.model.countryCode, bundle.model.selected,
                                    textDataWithArgs(AppString::personal_server_expire_date, {endDate}));
}

} // namespace tanvex::app::ui::servers
