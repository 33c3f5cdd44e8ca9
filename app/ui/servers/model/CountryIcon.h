/*
 * Holds one of three icon choices as a variant and exposes it both to C++ and, through read-only
 * properties, to QML. C++ code builds an icon from one of the nested structs and looks inside with
 * as(), on which the kind checks and code() rest. For JSON, the variant carries the record and
 * family declarations, and the codec at the end converts between the variant and the wrapping
 * class.
 */
#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/utils/json/Json.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <variant>

namespace tanvex::app::ui::servers {

// Which round icon a server row shows: the optimal server's, the personal servers', or the flag
// of a country. In QML: `icon.bestAvailable`, `icon.personal`, `icon.regionalFlag` and
// `icon.code` (the flag's country code, "" for the other two).
class CountryIcon {
    Q_GADGET
    QML_VALUE_TYPE(countryIcon)
    Q_PROPERTY(bool bestAvailable READ isBestAvailable CONSTANT)
    Q_PROPERTY(bool personal READ isPersonal CONSTANT)
    Q_PROPERTY(bool regionalFlag READ isRegionalFlag CONSTANT)
    Q_PROPERTY(QString code READ code CONSTANT)

public:
    struct BestAvailable {
        // With no fields to differ in, two such values are equal, so comparing icons of this kind
        // comes down to the variants holding the same alternative.
        bool operator==(const BestAvailable&) const = default;
    };
    struct Personal {
        bool operator==(const Personal&) const = default;
    };
    struct RegionalFlag {
        QString code;
        bool operator==(const RegionalFlag&) const = default;
    };
    using Kind = std::variant<BestAvailable, Personal, RegionalFlag>;

    // The optimal server's icon (QML values need a default).
    CountryIcon() : m_kind(BestAvailable{}) {}
    // Left implicit so that a function returning CountryIcon can simply return one of the nested
    // structs, as ServerOptionItem::iconFor does.
    CountryIcon(BestAvailable v) : m_kind(v) {} // NOLINT(google-explicit-constructor)
    CountryIcon(Personal v) : m_kind(v) {} // NOLINT(google-explicit-constructor)
    CountryIcon(RegionalFlag v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] const Kind& kind() const { return m_kind; }
    // Gives a pointer into this icon, or null when another alternative is held. The pointer is
    // good only while the icon lives and keeps that alternative.
    template <class K>
    [[nodiscard]] const K* as() const
    {
        return std::get_if<K>(&m_kind);
    }

    [[nodiscard]] bool isBestAvailable() const { return as<BestAvailable>() != nullptr; }
    [[nodiscard]] bool isPersonal() const { return as<Personal>() != nullptr; }
    [[nodiscard]] bool isRegionalFlag() const { return as<RegionalFlag>() != nullptr; }
    // The kind is checked first because as() gives null for the other two, and dereferencing that
    // would be undefined.
    [[nodiscard]] QString code() const { return isRegionalFlag() ? as<RegionalFlag>()->code : QString(); }

    bool operator==(const CountryIcon&) const = default;
    [[nodiscard]] std::int32_t hashCode() const;
    // "BestAvailable", "Personal" or "RegionalFlag(code=DE)".
    [[nodiscard]] QString toString() const;

private:
    Kind m_kind;
};

TANVEX_JSON_SERIAL_RECORD(CountryIcon::BestAvailable, "com.tanvex.xpl.ui.servers.model.CountryIcon.BestAvailable")
TANVEX_JSON_SERIAL_RECORD(CountryIcon::Personal, "com.tanvex.xpl.ui.servers.model.CountryIcon.Personal")
TANVEX_JSON_SERIAL_RECORD(CountryIcon::RegionalFlag, "com.tanvex.xpl.ui.servers.model.CountryIcon.RegionalFlag",
                          TANVEX_JSON_REQUIRED(code, "code"))
TANVEX_JSON_NAMED_FAMILY(CountryIcon::Kind, "com.tanvex.xpl.ui.servers.model.CountryIcon",
                         (CountryIcon::BestAvailable, "com.tanvex.xpl.ui.servers.model.CountryIcon.BestAvailable"),
                         (CountryIcon::Personal, "com.tanvex.xpl.ui.servers.model.CountryIcon.Personal"),
                         (CountryIcon::RegionalFlag, "com.tanvex.xpl.ui.servers.model.CountryIcon.RegionalFlag"))

} // namespace tanvex::app::ui::servers

template <>
struct tanvex::common::json::JsonCodec<tanvex::app::ui::servers::CountryIcon> {
    using CountryIcon = tanvex::app::ui::servers::CountryIcon;
    static JsonValue encode(const CountryIcon& icon) { return JsonCodec<CountryIcon::Kind>::encode(icon.kind()); }
    static CountryIcon decode(const JsonValue& value)
    {
        // The decoded variant has to be unpacked, as CountryIcon has a constructor for each
        // alternative and none for Kind; forwarding lets a flag's code be moved rather than
        // copied.
        return std::visit([](auto&& kind) { return CountryIcon(std::forward<decltype(kind)>(kind)); },
                          JsonCodec<CountryIcon::Kind>::decode(value));
    }
};
