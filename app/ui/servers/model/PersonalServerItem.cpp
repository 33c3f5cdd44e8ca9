#include "app/ui/servers/model/PersonalServerItem.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/utils/TimeUtils.h"

namespace tanvex::app::ui::servers {

ServerOptionItem toPersonalServerItem(const common::servers::PersonalServerBundleModel& bundle,
                                      common::text::TextData title)
{
    const auto& endAt = bundle.purchase.endAt;
    // An end the service wrote in a form that does not read gives no description: "Expire date: "
    // with a gap, or with the service's raw text, would tell the user nothing true.
    std::optional<common::text::TextData> description;
    if (endAt) {
        description = textDataWithArgs(AppString::personal_server_expire_date,
                                       {common::utils::toDateString(*endAt, QStringLiteral("yyyy-MM-dd"))});
    }
    return ServerOptionItem::server(bundle.model.id, std::move(title), bundle.model.countryCode, bundle.model.selected,
                                    std::move(description));
}

} // namespace tanvex::app::ui::servers
