#pragma once

#include "app/ui/servers/model/ServerOptionItem.h"
#include "common/core/text/RecordForms.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::servers {

// What the list of one country's servers shows: the toolbar, whether a refresh runs, and the
// rows (cities) in the order given.
class CountryServersState {
    Q_GADGET
    QML_VALUE_TYPE(countryServersState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(QVariantList servers READ serversVariant CONSTANT)

public:
    common::presentation::ToolbarState toolbar;
    bool isLoading = false;
    QList<ServerOptionItem> servers;

    [[nodiscard]] QVariantList serversVariant() const { return rowValues(servers); }

    TANVEX_RECORD_FIELDS(toolbar, isLoading, servers)
    friend bool operator==(const CountryServersState&, const CountryServersState&) = default;
    // "CountryServersState(toolbar=..., isLoading=..., servers=[...])".
    [[nodiscard]] QString toString() const
    {
        return common::text::recordText(u"CountryServersState", fieldNames(), fields());
    }
};

// What the user does on the list of one country's servers.
struct CountryServersAction {
    // The user chose the row with this id.
    struct SelectServer {
        std::optional<QString> id;
        bool operator==(const SelectServer&) const = default;
    };
    // The user pulled the list (platforms with the pull gesture only).
    struct Refresh {
        bool operator==(const Refresh&) const = default;
    };

    using Kind = std::variant<SelectServer, Refresh>;
    Kind kind;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    CountryServersAction(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    bool operator==(const CountryServersAction&) const = default;
    // "SelectServer(id=...)" or "Refresh".
    [[nodiscard]] QString toString() const
    {
        if (const auto* select = std::get_if<SelectServer>(&kind)) {
            return QStringLiteral("SelectServer(id=") + select->id.value_or(QStringLiteral("null")) + u')';
        }
        return QStringLiteral("Refresh");
    }
};

} // namespace tanvex::app::ui::servers
