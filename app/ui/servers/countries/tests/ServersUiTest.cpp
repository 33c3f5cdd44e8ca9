/*
 * Loads the real QML of the countries screen over the real view model and checks what is drawn:
 * positions, colours, badges, tab slides and clicks. The fixture fills the fakes, open() waits for
 * grouped rows and then loads the screen into a scene of a given size. The scene runs on the bed's
 * clock, so an animation can be stopped half way. Tests either look items up by object name or
 * sample pixels of a grabbed picture, which is also saved under a name for viewing.
 */
#include "app/ui/servers/countries/CountriesScreenPreparation.h"
#include "app/ui/servers/countries/ServerCountriesVM.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "common/presentation/theme/AppColors.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// QML modules linked statically are registered only if something refers to their plugin class;
// without these lines the linker may drop them and the imports in the loaded QML would fail.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_CountriesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_IconsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::servers {
namespace {

using common::account::AccessTier;
using common::presentation::AppColors;
using navigation::testing::makeAccount;
using navigation::testing::makeServer;
using TabType = ServerCountriesState::TabType;

// Compares each channel on its own and ignores alpha. With the default tolerance, 30 against 38 is
// near and 30 against 39 is not.
bool near(QColor a, QColor b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Ten countries with one general server each, three of which also have a VIP server. Enough rows
// for a list, and codes such as DE that exist on one tab alone.
class ServersUiTest : public ::testing::Test {
protected:
    ServersUiTest()
    {
        bed.names->names = {{"en:DE", "Germany"},    {"en:US", "United States"}, {"en:NL", "Netherlands"},
                            {"en:JP", "Japan"},      {"en:FR", "France"},        {"en:GB", "United Kingdom"},
                            {"en:SG", "Singapore"},  {"en:CA", "Canada"},        {"en:SE", "Sweden"},
                            {"en:CH", "Switzerland"}};
        QList<common::servers::ServerModel> models;
        // Ids are the lower-case code plus "1" here and "v" for the VIP servers below, such as us1
        // and usv.
        for (const char* code : {"DE", "US", "NL", "JP", "FR", "GB", "SG", "CA", "SE", "CH"}) {
            models.append(makeServer(QString::fromLatin1(code).toLower() + "1", QString::fromLatin1(code)));
        }
        // The index relies on the order of the codes above: 0 is DE, 1 is US. It matches the
        // selected id that open() passes.
        models[1].selected = true; // a server in the United States
        for (const char* code : {"US", "JP", "CH"}) {
            models.append(
                makeServer(QString::fromLatin1(code).toLower() + "v", QString::fromLatin1(code), AccessTier::Vip));
        }
        bed.holder->setModels(models);
        // The stored account replaces the argument's flag after half a second, so it too must have
        // a purchase or the personal row would vanish during a test.
        bed.accounts->current.setValue(
            makeAccount({}, std::nullopt, QList<common::account::AccountModel::ServerPurchaseModel>(1)));
    }
    // The view model is exposed before the QML loads, as the screen's vm property is bound to that
    // name. The returned reference outlives the local pointer because the screen stays on the
    // bed's stack.
    ServerCountriesVM& open(QSize size)
    {
        auto vm = bed.open<ServerCountriesVM>(
            std::make_shared<const navigation::ServerCountriesArgs>(QStringLiteral("us1"), true,
                                                                    QList<ServerOptionItem>{}));
        EXPECT_TRUE(bed.settleUntil([&] { return !vm->stateValue().general.isEmpty(); }));
        scene = std::make_unique<testing::ServersScene>(*bed.clock, size);
        scene->expose("countriesVm", vm.get());
        EXPECT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Ui.Servers.Countries
            Item { ServerCountriesScreen { objectName: "screen"; anchors.fill: parent; vm: countriesVm } })"));
        return *vm;
    }
    // The scene uses the bed's clock and a raw pointer to the view model, so it has to go before
    // the bed does.
    ~ServersUiTest() override { scene.reset(); }

    // The slots of the tab switch: the contents it shows (two while it slides).
    QList<QQuickItem*> slots() const
    {
        // Looks at direct children only, so slots nested deeper in a tab's contents are not
        // counted.
        QList<QQuickItem*> out;
        for (QQuickItem* child : scene->find("serversTabContent")->childItems()) {
            if (child->objectName() == "animatedContentSlot") {
                out.append(child);
            }
        }
        return out;
    }
    // The colour at `at` of the item `name` (item coordinates) in `image`.
    QColor colourIn(const QImage& image, const char* name, QPointF at) const
    {
        QQuickItem* item = scene->find(QString::fromLatin1(name));
        if (!item) {
            // Records the failure and lets the test go on. The invalid colour returned reads as 0,
            // 0, 0, so a comparison with black could still pass, and this message is the one to
            // look at.
            ADD_FAILURE() << name << " not found";
            return {};
        }
        // Scene coordinates are used directly as pixel positions, which holds for a picture
        // grabbed at one pixel per unit.
        const QPointF p = item->mapToScene(at);
        return image.pixelColor(int(p.x()), int(p.y()));
    }

    testing::ScreensBed bed;
    std::unique_ptr<testing::ServersScene> scene;
};

// Preparing the screen before its first opening makes its rows without a word from QML, and
// the screen then opens as ever.
TEST_F(ServersUiTest, PreparingTheScreenMakesItsRowsQuietly)
{
    // Static because the message handler is a plain function pointer: its lambda cannot capture,
    // so it can reach no local variable of the test. It is cleared for the case that the test runs
    // more than once.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Debug and info lines are let through unrecorded; warnings and worse count.
            if (type != QtDebugMsg && type != QtInfoMsg) {
                messages.append(text);
            }
        });
    testing::ServersScene warm(*bed.clock, QSize(400, 800));
    prepareCountriesScreen(warm.scene().engine());
    // Put back before the checks, so that messages from the second scene below go to the usual
    // handler.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    open(QSize(400, 800));
    EXPECT_NE(scene->find(QStringLiteral("countryRow_US")), nullptr);
}

TEST_F(ServersUiTest, TheGeneralTabAtTheWindowSize)
{
    open({400, 800});
    const QImage image = scene->settledGrab();
    scene->save(image, "countries_general_400x800.png");
    // The list starts under the toolbar and the tabs.
    EXPECT_EQ(scene->find("personalServersRow")->mapToScene(QPointF(0, 0)).y(), scene->find("layoutTopBar")->height());
    // The personal servers' entry on bgAccent, the optimal row on black, then the caption.
    EXPECT_TRUE(near(colourIn(image, "personalServersRow", {250, 4}), AppColors::Default.bgAccent.toQColor()));
    EXPECT_TRUE(near(colourIn(image, "optimalRow", {250, 4}), AppColors::Default.black.toQColor()));
    // Checked in capitals, as the caption is shown.
    EXPECT_EQ(scene->find("sectionHeaderText")->property("text").toString(), "SERVER LOCATIONS");
    EXPECT_NE(scene->find("countryRow_DE"), nullptr);
    // The selected country's icon has the badge.
    EXPECT_TRUE(scene->find("countryRow_US")->findChild<QQuickItem*>("countryIconBadge")->isVisible());
    EXPECT_FALSE(scene->find("countryRow_DE")->findChild<QQuickItem*>("countryIconBadge")->isVisible());
    // Narrow: full-width rows with lines, the list on bg1, the bars on bg2.
    EXPECT_EQ(scene->find("countryRow_DE")->findChild<QQuickItem*>("optionRow")->width(), 400);
    EXPECT_TRUE(near(image.pixelColor(200, 10), AppColors::Default.bg2.toQColor()));
}

TEST_F(ServersUiTest, TheVipTabHasNoOptimalRow)
{
    ServerCountriesVM& vm = open({400, 800});
    vm.changeTab(static_cast<int>(TabType::VipCountries));
    bed.settle();
    const QImage image = scene->settledGrab();
    scene->save(image, "countries_vip_400x800.png");
    // The settled grab waits for the slide to end, after which one slot is left.
    EXPECT_EQ(slots().size(), 1);
    EXPECT_EQ(scene->find("optimalRow"), nullptr);
    EXPECT_NE(scene->find("personalServersRow"), nullptr);
    // JP has a VIP server and DE has none, so this pair tells the two lists apart.
    EXPECT_NE(scene->find("countryRow_JP"), nullptr);
    EXPECT_EQ(scene->find("countryRow_DE"), nullptr);
}

TEST_F(ServersUiTest, BothTabsInAWideWindowAreRoundedCards)
{
    ServerCountriesVM& vm = open({1000, 800});
    const QImage general = scene->settledGrab();
    scene->save(general, "countries_general_1000x800.png");
    QQuickItem* first = scene->find("countryRow_DE")->findChild<QQuickItem*>("optionRow");
    // Half of the 1000-wide window, where the narrow layout would fill it.
    EXPECT_EQ(first->width(), 500);
    // The first country's top corners are rounded: the very corner shows the page.
    const QPointF corner = first->mapToScene(QPointF(1, 1));
    EXPECT_TRUE(near(general.pixelColor(int(corner.x()), int(corner.y())), AppColors::Default.bg1.toQColor()));
    // 25 across and 3 down lies past the curve of the corner but still close to the top edge, so
    // the card's own colour must show.
    const QPointF inside = first->mapToScene(QPointF(25, 3));
    EXPECT_TRUE(near(general.pixelColor(int(inside.x()), int(inside.y())), AppColors::Default.bg2.toQColor()));

    vm.changeTab(static_cast<int>(TabType::VipCountries));
    bed.settle();
    const QImage vip = scene->settledGrab();
    scene->save(vip, "countries_vip_1000x800.png");
    EXPECT_EQ(scene->find("optimalRow"), nullptr);
}

TEST_F(ServersUiTest, SwitchingTabsSlidesTheListInFromItsSide)
{
    ServerCountriesVM& vm = open({400, 800});
    (void)scene->settledGrab();
    vm.changeTab(static_cast<int>(TabType::VipCountries));
    bed.settle();
    ASSERT_EQ(slots().size(), 2);
    // Stops 64 ms into the slide, while both lists are still there.
    bed.clock->advanceBy(64);
    scene->waitForPictures();
    const QImage mid = scene->scene().grab();
    scene->save(mid, "countries_tab_switch_mid.png");
    const QList<QQuickItem*> two = slots();
    ASSERT_EQ(two.size(), 2);
    // The incoming list is known by its higher z, not by its place among the children.
    QQuickItem* incoming = two[0]->z() > two[1]->z() ? two[0] : two[1];
    QQuickItem* outgoing = incoming == two[0] ? two[1] : two[0];
    const double in = incoming->mapToItem(scene->find("serversTabContent"), QPointF(0, 0)).x();
    const double out = outgoing->mapToItem(scene->find("serversTabContent"), QPointF(0, 0)).x();
    // The offset stays below 80 in a window 400 wide: the lists shift a little while they fade and
    // do not cross the whole width.
    EXPECT_GT(in, 0); // VIP comes in from the right
    EXPECT_LT(in, 80);
    EXPECT_LT(out, 0); // General leaves to the left
    EXPECT_GT(out, -80);
    // Strictly between the two ends, which shows that the fade is running at this moment.
    EXPECT_GT(incoming->opacity(), 0);
    EXPECT_LT(incoming->opacity(), 1);

    // New rows on the same tab show in place, without a slide.
    bed.clock->advanceBy(1000);
    scene->waitForPictures();
    scene->scene().processEvents();
    ASSERT_EQ(slots().size(), 1);
    // A refresh changes the state through isLoading but leaves the tab as it is, so no second slot
    // may appear.
    vm.refresh();
    bed.settle();
    EXPECT_EQ(slots().size(), 1);

    // Back to General: from the left.
    vm.changeTab(static_cast<int>(TabType::General));
    bed.settle();
    bed.clock->advanceBy(64);
    const QList<QQuickItem*> back = slots();
    ASSERT_EQ(back.size(), 2);
    QQuickItem* general = back[0]->z() > back[1]->z() ? back[0] : back[1];
    // A negative x means that General enters from the left, mirroring the way it left.
    EXPECT_LT(general->mapToItem(scene->find("serversTabContent"), QPointF(0, 0)).x(), 0);
}

TEST_F(ServersUiTest, ClicksSendTheirActions)
{
    open({400, 800});
    (void)scene->settledGrab();
    // A click on the drawn row goes through QML to the view model and on to the navigator, so the
    // new screen on the stack proves the whole chain. The grab before it has let the layout
    // settle, so the row is where the click lands.
    scene->scene().click(scene->find("countryRow_DE"));
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs", "ServerCountriesArgs", "CountryServersArgs"}));
}

} // namespace
} // namespace tanvex::app::ui::servers
