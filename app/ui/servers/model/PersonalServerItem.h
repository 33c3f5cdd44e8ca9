#pragma once

#include "app/ui/servers/model/ServerOptionItem.h"
#include "common/core/text/TextData.h"
#include "common/features/servers/model/PersonalServerBundleModel.h"

namespace tanvex::app::ui::servers {

// The row of one personal server: the server's id, country and selection, the given title, and
// as description the app text "personal_server_expire_date" with the purchase's end date
// ("yyyy-MM-dd" in the device's time zone); no description when the end could not be read.
[[nodiscard]] ServerOptionItem toPersonalServerItem(const common::servers::PersonalServerBundleModel& bundle,
                                                    common::text::TextData title);

} // namespace tanvex::app::ui::servers
