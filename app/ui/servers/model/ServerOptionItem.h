#pragma once

#include "app/ui/servers/model/CountryIcon.h"
#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/presentation/images/ImageData.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tanvex::app::ui::servers {

// The row of every server list: the optimal choice, the entry of the personal servers, a
// country, a server of one country, a personal server. Immutable; equality, hash and text form
// cover the six constructor fields, never the derived `icon`.
class ServerOptionItem {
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
    CountryIcon icon = CountryIcon::BestAvailable{};

    TANVEX_RECORD_FIELDS(id, title, description, countryCode, selected, trailingIcon)

    bool operator==(const ServerOptionItem& other) const { return fields() == other.fields(); }
    [[nodiscard]] std::int32_t hashCode() const;
    // "ServerOptionItem(id=..., title=..., description=..., countryCode=..., selected=...,
    // trailingIcon=...)".
    [[nodiscard]] QString toString() const;

    // The values the serial form leaves out when they hold: the id, and the icon of iconFor.
    [[nodiscard]] QString derivedCountryCode() const { return id; }
    [[nodiscard]] CountryIcon derivedIcon() const { return iconFor(id, countryCode); }

private:
    ServerOptionItem() = default;
    friend struct common::json::JsonAccess;
};

TANVEX_JSON_SERIAL_RECORD(ServerOptionItem, "com.tanvex.xpl.ui.servers.model.ServerOptionItem",
                          TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_REQUIRED(title, "title"),
                          TANVEX_JSON_DEFAULT(description, "description"),
                          TANVEX_JSON_DERIVED(countryCode, "countryCode", &ServerOptionItem::derivedCountryCode),
                          TANVEX_JSON_REQUIRED(selected, "selected"), TANVEX_JSON_DEFAULT(trailingIcon, "trailingIcon"),
                          TANVEX_JSON_DERIVED(icon, "icon", &ServerOptionItem::derivedIcon))

} // namespace tanvex::app::ui::servers
