/*
 * Draws the personal servers screen offscreen with its working view model over fake repositories,
 * then checks texts, visibility and positions. Each test fills the bed's catalogue, opens the view
 * model with matching arguments, exposes it as personalVm and only then loads the QML that refers
 * to that name. The scene shares the bed's virtual clock, so settling the scene also moves the
 * view model's time. The saved images are not compared with anything; the checks read the items'
 * properties.
 */
#include "app/ui/servers/model/PersonalServerItem.h"
#include "app/ui/servers/personal_servers/PersonalServersVM.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "common/core/utils/TimeUtils.h"
#include "common/presentation/theme/AppColors.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// QML modules linked statically have to be imported by name, or the linker can drop their plugins
// and the QML imports fail at load. A module newly used by the screen needs its line here too.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_PersonalServersPlugin)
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

using common::text::TextString;

TEST(PersonalServersUiTest, RowsWithTheirExpiryDates)
{
    testing::ScreensBed bed;
    const auto amsterdam = testing::personalServer("p1", "NL", "Amsterdam", "2031-02-03 10:00:00", true);
    const auto tokyo = testing::personalServer("p2", "JP", "Tokyo", "2032-07-08 10:00:00");
    bed.catalogue->servers = {amsterdam.model, tokyo.model};
    // The repository holds the same two servers as the arguments. Settling takes the clock past
    // the half second after which the view model follows the repository, and the rows must not
    // change then.
    bed.catalogue->personal.setValue({amsterdam, tokyo});
    auto vm = bed.open<PersonalServersVM>(std::make_shared<const navigation::PersonalServersArgs>(
        QList<ServerOptionItem>{toPersonalServerItem(amsterdam, TextString{"Amsterdam"}),
                                toPersonalServerItem(tokyo, TextString{"Tokyo"})}));

    // Each size gets a new scene on the same view model and clock. The view model is declared
    // outside the loop, so it outlives the scenes that hold it by plain pointer.
    for (const QSize size : {QSize(400, 800), QSize(1000, 800)}) {
        testing::ServersScene scene(*bed.clock, size);
        scene.expose("personalVm", vm.get());
        ASSERT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.Ui.Servers.PersonalServers
            Item { PersonalServersScreen { anchors.fill: parent; vm: personalVm } })"));
        const QImage image = scene.settledGrab();
        scene.save(image, QStringLiteral("personal_servers_%1x%2.png").arg(size.width()).arg(size.height()));
        QQuickItem* row = scene.find("personalRow_p2");
        // The lookups below go through this pointer, so a missing row has to stop the test here.
        ASSERT_NE(row, nullptr);
        QQuickItem* description = row->findChild<QQuickItem*>("countryItemDescription");
        ASSERT_TRUE(description->isVisible());
        // The expected date goes through the same toDateString as the row's, so the check covers
        // the wording and the pattern without a fixed date text.
        EXPECT_EQ(description->property("text").toString(),
                  "Expire date: " + common::utils::toDateString(*tokyo.purchase.endAt, QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(scene.find("sectionHeaderText")->property("text").toString(), "SERVER LOCATIONS");
        EXPECT_EQ(scene.find("toolbarTitle")->property("text").toString(), "Personal Servers");
        // Two rows fit: the list does not scroll, so no divider under the bars.
        EXPECT_FALSE(scene.find("layoutDivider")->isVisible());
    }
}

TEST(PersonalServersUiTest, AListLongerThanTheScreenStartsUnderTheToolbarWhenTheScreenIsSizedLate)
{
    testing::ScreensBed bed;
    QList<testing::PersonalServerBundleModel> servers;
    QList<ServerOptionItem> items;
    // Six rows that differ only in their ids, p0 to p5, are meant to overflow a scene 300 high;
    // the check of contentHeight below confirms that they do.
    for (int i = 0; i < 6; ++i) {
        servers.append(testing::personalServer(QStringLiteral("p%1").arg(i), "NL", "Amsterdam", "2031-02-03 10:00:00"));
        items.append(toPersonalServerItem(servers.last(), TextString{"Amsterdam"}));
        bed.catalogue->servers.append(servers.last().model);
    }
    bed.catalogue->personal.setValue(servers);
    auto vm = bed.open<PersonalServersVM>(std::make_shared<const navigation::PersonalServersArgs>(items));

    // As in the window's stack: made at no size, then sized; the bars are measured only then.
    testing::ServersScene scene(*bed.clock, QSize(400, 300));
    scene.expose("personalVm", vm.get());
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Ui.Servers.PersonalServers
        Item { id: top; property bool sized: false
               PersonalServersScreen { vm: personalVm
                   width: top.sized ? parent.width : 0; height: top.sized ? parent.height : 0 } })"));
    (void)scene.settledGrab();
    // The first grab has settled the screen at 0 by 0. Setting the property now switches both
    // bindings to the parent's size, so the bars get their height after the list already exists.
    scene.scene().root()->setProperty("sized", true);
    const QImage image = scene.settledGrab();
    scene.save(image, QStringLiteral("personal_servers_sized_late.png"));
    QQuickItem* bar = scene.find("toolbarBar");
    QQuickItem* list = scene.find("personalServersList");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(list, nullptr);
    // Without this the last check would prove little: a list that fits has no scroll offset to get
    // wrong. The top margin is taken off because rows at rest do not use that space.
    ASSERT_GT(list->property("contentHeight").toDouble(), list->height() - list->property("topMargin").toDouble())
        << "the rows do not fit";
    // Both points are mapped to the scene because the items have different parents. The header's
    // top must meet the bar's lower edge exactly: a smaller y would hide it under the bar, a
    // larger one would leave a gap.
    EXPECT_DOUBLE_EQ(scene.find("personalServersHeader")->mapToScene({0, 0}).y(),
                     bar->mapToScene({0, bar->height()}).y());
}

} // namespace
} // namespace tanvex::app::ui::servers
