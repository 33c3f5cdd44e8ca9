/*
 * Loads the fonts, then builds fifteen rows from a small inline component and drops them all when
 * the function returns.
 */
#include "app/ui/servers/countries/CountriesScreenPreparation.h"

#include "app/theme/AppTypography.h"
#include "app/ui/servers/model/ServerOptionItem.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>
#include <vector>

namespace tanvex::app::ui::servers {

void prepareCountriesScreen(QQmlEngine& engine)
{
    // (weight, pixel size): the toolbar's title, the tabs, the caption, a row's title (semi-bold
    // when selected), a described row's title and description.
    AppTypography::prepareMainFonts({{600, 18}, {400, 14}, {600, 14}, {400, 16}, {600, 16}, {400, 12}});

    QQmlComponent row(&engine);
    // The source is given inline; the URL only names it in messages and serves as the base for
    // relative paths.
    row.setData("import QtQuick\nimport Tanvex.Ui.Servers.Components\nServerOptionItemUI { width: 400 }",
                QUrl(QStringLiteral("qrc:/CountriesScreenPreparation.qml")));
    const QStringList codes{QStringLiteral("US"), QStringLiteral("DE"), QStringLiteral("GB"), QStringLiteral("NL"),
                            QStringLiteral("FR"), QStringLiteral("JP"), QStringLiteral("CA"), QStringLiteral("SG"),
                            QStringLiteral("SE"), QStringLiteral("CH"), QStringLiteral("AU"), QStringLiteral("ES"),
                            QStringLiteral("IT"), QStringLiteral("PL"), QStringLiteral("HK")};
    // Keeps the rows alive together until the end, so that memory for all fifteen is taken at once
    // instead of one row's being reused.
    std::vector<std::unique_ptr<QObject>> rows;
    for (const QString& code : codes) {
        // rows.empty() is true only for the first code, so one selected row is prepared along with
        // fourteen unselected ones.
        const ServerOptionItem item =
            ServerOptionItem::server(code, common::text::textString(code), code, rows.empty(), std::nullopt);
        // The caller owns the created object, hence the unique_ptr.
        rows.emplace_back(row.createWithInitialProperties({{QStringLiteral("item"), QVariant::fromValue(item)}}));
    }
}

} // namespace tanvex::app::ui::servers
