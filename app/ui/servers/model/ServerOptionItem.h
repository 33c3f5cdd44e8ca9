#pragma once

#include "app/ui/servers/model/CountryIcon.h"
#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/presentation/images/ImageData.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tanvex::app::ui::servers {

// The row of every server list: the optimal choice, the entry of the personal servers, a
// country, a server of one country, a personal server. Immutable; equality, hash and text form
// cover the six constructor fields, never the derived `icon`. In QML a row is a value with the
// seven fields as properties; `title` is a TextData, `description` and `trailingIcon` a TextData
// and an ImageData or null.
class ServerOptionItem {
    Q_GADGET
    QML_VALUE_TYPE(serverOptionItem)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant description READ descriptionVariant CONSTANT)
    Q_PROPERTY(QString countryCode MEMBER countryCode CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(QVariant trailingIcon READ trailingIconVariant CONSTANT)
    Q_PROPERTY(tanvex::app::ui::servers::CountryIcon icon MEMBER icon CONSTANT)

public:
    static constexpr const char* kOptimalId = "optimal";
    static constexpr const char* kPersonalId = "personal";

    // `countryCode` none: the id. The icon is derived from `id` and `countryCode`.
    ServerOptionItem(QString id, common::text::TextData title, std::optional<common::text::TextData> description,
                     std::optional<QString> countryCode, bool selected,
                     std::optional<common::images::ImageData> trailingIcon = std::nullopt);

    // The optimal choice: a check mark when selected.
    [[nodiscard]] static ServerOptionItem optimal(bool selected);
    // The entry that opens the personal servers: never selected, always a forward chevron.
    [[nodiscard]] static ServerOptionItem personal(common::text::TextData title);
    // One server: a check mark when selected.
    [[nodiscard]] static ServerOptionItem server(QString id, common::text::TextData title, QString countryCode,
                                                 bool selected, std::optional<common::text::TextData> description);

    // BestAvailable for the id "optimal", Personal for "personal" (exact), else the flag of
    // `countryCode`.
    [[nodiscard]] static CountryIcon iconFor(const QString& id, const QString& countryCode);

    QString id;
    common::text::TextData title;
    std::optional<common::text::TextData> description;
    QString countryCode;
    bool selected = false;
    std::optional<common::images::ImageData> trailingIcon;
    CountryIcon icon = CountryIcon::RegionalFlag{};

    // An empty row (id "", a flag without a code): the value QML starts from.
    ServerOptionItem() = default;

    [[nodiscard]] QVariant titleVariant() const { return QVariant::fromValue(title); }
    [[nodiscard]] QVariant descriptionVariant() const
    {
        return description ? QVariant::fromValue(*description) : QVariant();
    }
    [[nodiscard]] QVariant trailingIconVariant() const
    {
        return trailingIcon ? QVariant::fromValue(*trailingIcon) : QVariant();
    }

    TANVEX_RECORD_FIELDS(id, title, description, countryCode, selected, trailingIcon)

    bool operator==(const ServerOptionItem& other) const { return fields() == other.fields(); }
    [[nodiscard]] std::int32_t hashCode() const;
    // "ServerOptionItem(id=..., title=..., description=..., countryCode=..., selected=...,
    // trailingIcon=...)".
    [[nodiscard]] QString toString() const;

    // The values the serial form leaves out when they hold: the id, and the icon of iconFor.
    [[nodiscard]] QString derivedCountryCode() const { return id; }
    [[nodiscard]] CountryIcon derivedIcon() const { return iconFor(id, countryCode); }
};

// Rows as a list of QML values.
[[nodiscard]] QVariantList rowValues(const QList<ServerOptionItem>& rows);

TANVEX_JSON_SERIAL_RECORD(ServerOptionItem, "com.tanvex.xpl.ui.servers.model.ServerOptionItem",
                          TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_REQUIRED(title, "title"),
                          TANVEX_JSON_DEFAULT(description, "description"),
                          TANVEX_JSON_DERIVED(countryCode, "countryCode", &ServerOptionItem::derivedCountryCode),
                          TANVEX_JSON_REQUIRED(selected, "selected"), TANVEX_JSON_DEFAULT(trailingIcon, "trailingIcon"),
                          TANVEX_JSON_DERIVED(icon, "icon", &ServerOptionItem::derivedIcon))

} // namespace tanvex::app::ui::servers
