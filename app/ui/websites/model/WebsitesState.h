#pragma once

#include "app/ui/websites/model/WebsitesItem.h"
#include "common/core/text/RecordForms.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::websites {

// What the website shortcuts screen shows: its toolbar and the saved sites, in display order.
class WebsitesState {
    Q_GADGET
    QML_VALUE_TYPE(websitesState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(QVariantList websites READ websitesVariant CONSTANT)

public:
    common::presentation::ToolbarState toolbar;
    QList<WebsitesItem> websites;

    [[nodiscard]] QVariantList websitesVariant() const { return itemValues(websites); }

    // The rows of design-time previews: the seven presets, made once.
    [[nodiscard]] static const QList<WebsitesItem>& sampleList();

    TANVEX_RECORD_FIELDS(toolbar, websites)
    friend bool operator==(const WebsitesState&, const WebsitesState&) = default;
    // "WebsitesState(toolbar=..., websites=[...])".
    [[nodiscard]] QString toString() const
    {
        return common::text::recordText(u"WebsitesState", fieldNames(), fields());
    }
};

} // namespace tanvex::app::ui::websites
