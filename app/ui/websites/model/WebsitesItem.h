#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/features/websites/repository/WebsiteModel.h"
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

    // The rows of well-known services: a literal title, the service's own icon, the id of the
    // stored default site they stand for (Swag has none).
    [[nodiscard]] static const WebsitesItem& facebook();
    [[nodiscard]] static const WebsitesItem& twitter();
    [[nodiscard]] static const WebsitesItem& youtube();
    [[nodiscard]] static const WebsitesItem& google();
    [[nodiscard]] static const WebsitesItem& instagram();
    [[nodiscard]] static const WebsitesItem& pornhub();
    [[nodiscard]] static const WebsitesItem& swag();
};

// The row of a stored site. A default site (id "facebook", "twitter", "youtube", "instagram",
// "google" or "pornhub", compared exactly) shows its preset's title and icon where its own are
// blank; any other site shows its title and the web icon of its icon address, or, without one,
// the optimal-server icon tinted black.
[[nodiscard]] WebsitesItem toWebsitesItem(const common::websites::WebsiteModel& model);

TANVEX_JSON_SERIAL_RECORD(WebsitesItem, "com.tanvex.xpl.ui.websites.model.WebsitesItem",
                          TANVEX_JSON_REQUIRED(url, "url"), TANVEX_JSON_REQUIRED(title, "title"),
                          TANVEX_JSON_REQUIRED(icon, "icon"), TANVEX_JSON_DEFAULT(iconTintHex, "iconTintHex"),
                          TANVEX_JSON_DEFAULT(iconPaddingDp, "iconPaddingDp"), TANVEX_JSON_REQUIRED(id, "id"))

} // namespace tanvex::app::ui::websites
