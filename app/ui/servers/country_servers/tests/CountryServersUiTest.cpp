/*
 * Loads the country servers screen from QML over a working view model and checks its items, one
 * pixel of the drawing and the effect of a tap. The bed supplies the catalogue, the holder and the
 * navigation, and its clock is also given to each scene, so both run on the same time. The models
 * must be in the holder and half a second must pass before the rows can be looked up.
 */
#include "app/ui/servers/country_servers/CountryServersVM.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "common/presentation/theme/AppColors.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// These macros pull in the statically linked QML plugins, which nothing else here refers to;
// without them the imports of the loaded QML could not be resolved.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_CountryServersPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_IconsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::servers {
namespace {

using common::account::AccessTier;
using common::presentation::AppColors;
using common::text::TextString;
using navigation::testing::makeServer;

// Compares red, green and blue separately and ignores alpha, so slight differences from drawing do
// not matter. With the default tolerance 100 matches 108 but not 109.
bool near(QColor a, QColor b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(CountryServersUiTest, TheCitiesOfACountryWithTheSelectedOneMarked)
{
    testing::ScreensBed bed;
    QList<common::servers::ServerModel> models;
    for (const char* city : {"Berlin", "Frankfurt", "Munich", "Hamburg"}) {
        // The city in lower case serves as the id, and the row's object name ends in it:
        // "Frankfurt" is found below as serverRow_frankfurt.
        auto server = makeServer(QString::fromLatin1(city).toLower(), QStringLiteral("DE"));
        server.city = QString::fromLatin1(city);
        models.append(server);
    }
    // Index 1 is Frankfurt; Berlin stays unselected and serves below as the row without a check
    // mark.
    models[1].selected = true;
    bed.catalogue->servers = models;
    bed.holder->setModels(models);
    // The arguments carry no rows, so whatever rows are found below came from the holder.
    auto vm = bed.open<CountryServersVM>(
        std::make_shared<const navigation::CountryServersArgs>(QStringLiteral("DE"), AccessTier::General,
                                                               TextString{QStringLiteral("Germany")},
                                                               QList<ServerOptionItem>{}));
    bed.advance(500); // the holder's list replaces the arguments' rows

    for (const QSize size : {QSize(400, 800), QSize(1000, 800)}) {
        testing::ServersScene scene(*bed.clock, size);
        // The QML text binds vm to this name, so it has to be exposed before the load.
        scene.expose("serversVm", vm.get());
        ASSERT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.Ui.Servers.CountryServers
            Item { CountryServersScreen { anchors.fill: parent; vm: serversVm } })"));
        const QImage image = scene.settledGrab();
        scene.save(image, QStringLiteral("country_servers_selected_%1x%2.png").arg(size.width()).arg(size.height()));
        QQuickItem* selected = scene.find("serverRow_frankfurt");
        // An assertion that ends the test, since the next lines dereference the row.
        ASSERT_NE(selected, nullptr);
        EXPECT_TRUE(selected->findChild<QQuickItem*>("countryIconBadge")->isVisible());
        EXPECT_TRUE(selected->findChild<QQuickItem*>("countryItemTrailing")->isVisible()); // the check mark
        EXPECT_FALSE(scene.find("serverRow_berlin")->findChild<QQuickItem*>("countryItemTrailing")->isVisible());
        // The badge's green centre, 7 and 5.25 in from the icon's bottom right.
        QQuickItem* icon = selected->findChild<QQuickItem*>("countryItemIcon");
        // In the icon's own coordinates this is (23, 24.75), counted from its top left. Mapped to
        // the scene, it is used directly as a pixel position, which relies on one image pixel per
        // scene unit.
        const QPointF badge = icon->mapToScene(QPointF(30 - 7, 30 - 5.25));
        EXPECT_TRUE(near(image.pixelColor(int(badge.x()), int(badge.y())), AppColors::Default.green1.toQColor()));
        // The divider under the bars always shows.
        EXPECT_TRUE(scene.find("layoutDivider")->isVisible());
        EXPECT_EQ(scene.find("toolbarTitle")->property("text").toString(), "Germany");
    }

    // A tap on a city chooses it and returns to the main screen.
    testing::ServersScene scene(*bed.clock, {400, 800});
    // The scenes of the loop ended with their passes, so the tap needs a scene of its own over the
    // same view model.
    scene.expose("serversVm", vm.get());
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Ui.Servers.CountryServers
        Item { CountryServersScreen { anchors.fill: parent; vm: serversVm } })"));
    (void)scene.settledGrab();
    // The grab above is made only to let the scene settle, so that the row is in place when it is
    // clicked.
    scene.scene().click(scene.find("serverRow_munich"));
    // The click only starts the choice; its coroutines have to run before the report and the stack
    // can be checked.
    bed.settle();
    EXPECT_EQ(bed.choices("server_selected"), QStringList({"munich"}));
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
}

} // namespace
} // namespace tanvex::app::ui::servers
