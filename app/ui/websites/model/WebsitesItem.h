#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/presentation/images/ImageData.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tanvex::app::ui::websites {

// One row of the website shortcuts: the address it opens, its title and icon (tinted with
// `iconTintHex` and padded by `iconPaddingDp` when given) and the stored site's id.
struct WebsitesItem {
    QString url;
    common::text::TextData title;
    common::images::ImageData icon;
    std::optional<QString> iconTintHex;
    std::optional<float> iconPaddingDp;
    QString id;

    TANVEX_RECORD_FIELDS(url, title, icon, iconTintHex, iconPaddingDp, id)
    bool operator==(const WebsitesItem&) const = default;
    [[nodiscard]] std::int32_t hashCode() const { return common::text::recordHash(fields()); }
    // "WebsitesItem(url=..., title=..., icon=..., iconTintHex=..., iconPaddingDp=..., id=...)".
    [[nodiscard]] QString toString() const { return common::text::recordText(u"WebsitesItem", fieldNames(), fields()); }
};

TANVEX_JSON_SERIAL_RECORD(WebsitesItem, "com.tanvex.xpl.ui.websites.model.WebsitesItem",
                          TANVEX_JSON_REQUIRED(url, "url"), TANVEX_JSON_REQUIRED(title, "title"),
                          TANVEX_JSON_REQUIRED(icon, "icon"), TANVEX_JSON_DEFAULT(iconTintHex, "iconTintHex"),
                          TANVEX_JSON_DEFAULT(iconPaddingDp, "iconPaddingDp"), TANVEX_JSON_REQUIRED(id, "id"))

} // namespace tanvex::app::ui::websites
