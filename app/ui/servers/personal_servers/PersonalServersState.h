#pragma once

#include "app/ui/servers/model/ServerOptionItem.h"
#include "common/core/text/RecordForms.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace tanvex::app::ui::servers {

// What the personal servers screen shows: the toolbar and one row per personal server, in the
// order given.
class PersonalServersState {
    Q_GADGET
    QML_VALUE_TYPE(personalServersState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(QVariantList servers READ serversVariant CONSTANT)

public:
    common::presentation::ToolbarState toolbar;
    QList<ServerOptionItem> servers;

    [[nodiscard]] QVariantList serversVariant() const { return rowValues(servers); }

    TANVEX_RECORD_FIELDS(toolbar, servers)
    friend bool operator==(const PersonalServersState&, const PersonalServersState&) = default;
    // "PersonalServersState(toolbar=..., servers=[...])".
    [[nodiscard]] QString toString() const
    {
        return common::text::recordText(u"PersonalServersState", fieldNames(), fields());
    }
};

// What the user does on the personal servers screen.
struct PersonalServersAction {
    // The user chose the row with this id.
    struct SelectServer {
        std::optional<QString> id;
        bool operator==(const SelectServer&) const = default;
    };

    using Kind = std::variant<SelectServer>;
    Kind kind;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    PersonalServersAction(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    bool operator==(const PersonalServersAction&) const = default;
    // "SelectServer(id=...)".
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("SelectServer(id=") + std::get<SelectServer>(kind).id.value_or(QStringLiteral("null")) +
               u')';
    }
};

} // namespace tanvex::app::ui::servers
