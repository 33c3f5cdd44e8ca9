#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/features/websites/repository/WebsiteModel.h"
#include "common/presentation/images/ImageData.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tanvex::app::ui::websites {

// One row of the website shortcuts: the address it opens, its title and icon (tinted with
// `iconTintHex` and padded by `iconPaddingDp` when given) and the stored site's id.
struct WebsitesItem {
    Q_GADGET
    QML_VALUE_TYPE(websitesItem)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant icon READ iconVariant CONSTANT)
    Q_PROPERTY(QVariant tint READ tint CONSTANT)
    Q_PROPERTY(double iconPadding READ iconPadding CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)

public:
    QString url;
    common::text::TextData title;
    common::images::ImageData icon;
    std::optional<QString> iconTintHex;
    std::optional<float> iconPaddingDp;
    QString id;

    [[nodiscard]] QVariant titleVariant() const { return QVariant::fromValue(title); }
    [[nodiscard]] QVariant iconVariant() const { return QVariant::fromValue(icon); }
    // The colour of `iconTintHex` (a number sign and eight hexadecimal ARGB digits); none when it
    // is absent or not such a text.
    [[nodiscard]] std::optional<QColor> tintColor() const;
    // tintColor for QML: the colour, or null.
    [[nodiscard]] QVariant tint() const;
    // `iconPaddingDp` in dp, 0 when absent.
    [[nodiscard]] double iconPadding() const { return iconPaddingDp.value_or(0.0F); }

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

// The rows as QML reads them.
[[nodiscard]] QVariantList itemValues(const QList<WebsitesItem>& items);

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
