// The TV server lists drawn offscreen on a TV identity over the real view models, walked with
// the arrow keys; the pictures go to the test's folder.

#include "app/ui/servers/countries/ServerCountriesVM.h"
#include "app/ui/servers/country_servers/CountryServersVM.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Ui_TvPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_CountriesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_CountryServersPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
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

namespace tanvex::app::ui::tv {
namespace {

using common::account::AccessTier;
using navigation::testing::makeAccount;
using navigation::testing::makeServer;
using servers::CountryServersVM;
using servers::ServerCountriesVM;
using servers::ServerOptionItem;
using TabType = servers::ServerCountriesState::TabType;

// Holds six countries with a server each, US and JP with a VIP server besides, and one list screen
// drawn over them. openCountries and openCountry open a view model in the bed, keep it in `held`
// and pass it to load, which draws the named QML element; press, focused and find then work on
// that scene, so one of them has to come first.
class TVServersScreensTest : public ::testing::Test {
protected:
    TVServersScreensTest()
    {
        bed.names->names = {{"en:DE", "Germany"}, {"en:US", "United States"}, {"en:NL", "Netherlands"},
                            {"en:JP", "Japan"},   {"en:FR", "France"},        {"en:CH", "Switzerland"}};
        for (const char* code : {"DE", "US", "NL", "JP", "FR", "CH"}) {
            models.append(makeServer(QString::fromLatin1(code).toLower() + "1", QString::fromLatin1(code)));
        }
        // The second entry is US, whose id is "us1": the same id that openCountries passes in its
        // arguments.
        models[1].selected = true;
        for (const char* code : {"US", "JP"}) {
            // The ids end in "v" ("usv", "jpv"), so they stay apart from "us1" and "jp1"; these
            // two servers give the VIP tab its rows.
            models.append(
                makeServer(QString::fromLatin1(code).toLower() + "v", QString::fromLatin1(code), AccessTier::Vip));
        }
        bed.holder->setModels(models);
        bed.accounts->current.setValue(makeAccount());
    }
    ~TVServersScreensTest() override
    {
        // The scene's QML refers to the view model through a plain pointer, so the scene goes
        // first. The members' own order would release `held` before `scene`, as it is declared
        // after it.
        scene.reset();
        held.reset();
    }

    ServerCountriesVM& openCountries()
    {
        auto vm = bed.open<ServerCountriesVM>(
            std::make_shared<const navigation::ServerCountriesArgs>(QStringLiteral("us1"), false,
                                                                    QList<ServerOptionItem>{}));
        // Waits for the rows before drawing, so that the first focus is decided on a filled list.
        // It is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
        // a value; after a failure the screen is still loaded.
        EXPECT_TRUE(bed.settleUntil([&] { return !vm->stateValue().general.isEmpty(); }));
        // Keeps the view model alive beyond this function, which makes the returned reference
        // valid.
        held = vm;
        load(vm.get(), "TVServerCountriesScreen");
        return *vm;
    }
    CountryServersVM& openCountry(QList<common::servers::ServerModel> cities)
    {
        // The cities go to the catalogue and also take the place of the constructor's six
        // countries in the holder, both before the view model is opened.
        bed.catalogue->servers = cities;
        bed.holder->setModels(cities);
        auto vm = bed.open<CountryServersVM>(
            std::make_shared<const navigation::CountryServersArgs>(QStringLiteral("DE"), AccessTier::General,
                                                                   common::text::TextString{QStringLiteral("Germany")},
                                                                   QList<ServerOptionItem>{}));
        // No state is waited for here, unlike in openCountries; the bed's time is moved on by a
        // fixed amount before the screen is drawn.
        bed.advance(500);
        held = vm;
        load(vm.get(), "TVCountryServersScreen");
        return *vm;
    }
    void load(QObject* vm, const char* element)
    {
        // Runs on the bed's clock, so that time moved in the bed also moves the scene.
        scene = std::make_unique<servers::testing::ServersScene>(*bed.clock, QSize(960, 540));
        // Comes before load, because the QML binds screenVm while it is being created.
        scene->expose("screenVm", vm);
        EXPECT_TRUE(scene->load(QByteArray(R"(import QtQuick
            import Tanvex.Ui.Tv
            Item { )") + element +
                                R"( { objectName: "screen"; anchors.fill: parent; vm: screenVm } })"));
        (void)scene->settledGrab();
    }
    // Sends a full key stroke to the window and tells whether the press was taken by an item,
    // which is how the tests see that a key has nowhere to go.
    bool press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // An event starts out accepted; with the flag cleared, a press that nobody handles comes
        // back as false.
        event.setAccepted(false);
        QCoreApplication::sendEvent(&scene->scene().window(), &event);
        // The release completes the stroke for controls that act on it, but does not count in the
        // result.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&scene->scene().window(), &release);
        bed.settle();
        return event.isAccepted();
    }
    QQuickItem* focused() { return scene->scene().window().activeFocusItem(); }
    QQuickItem* find(const QString& name) { return scene->find(name); }
    void picture(const QString& name) { scene->save(scene->settledGrab(), name); }

    // Declared before the scene and therefore destroyed after it, since the scene uses the bed's
    // clock.
    servers::testing::ScreensBed bed{true};
    QList<common::servers::ServerModel> models;
    std::unique_ptr<servers::testing::ServersScene> scene;
    // The view model drawn, kept while the scene shows it (a choice pops its entry).
    std::shared_ptr<QObject> held;
};

TEST_F(TVServersScreensTest, TheFirstTabTakesTheFocusAndDownReachesTheOptimalRow)
{
    ServerCountriesVM& vm = openCountries();
    picture("tv_countries_general_960x540.png");
    ASSERT_NE(find("tvServerTabs"), nullptr);
    EXPECT_TRUE(find("tvServerTabs")->isVisible());
    EXPECT_EQ(find("tvOptimalRow")->width(), 620);
    EXPECT_EQ(find("tvServerTabs")->width(), 620);
    EXPECT_EQ(focused(), find("tvServerTab0"));
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(focused(), find("tvServerTab1"));
    // There is no third tab, so the key is left unhandled and the focus stays on the second one.
    EXPECT_FALSE(press(Qt::Key_Right));
    // Right only moved the focus and did not choose the VIP tab, so the list below still has its
    // optimal row.
    EXPECT_TRUE(press(Qt::Key_Down));
    // The optimal row first, a group of its own; row 0 is the first of its group all the same.
    QQuickItem* optimal = find("tvOptimalRow");
    ASSERT_NE(optimal, nullptr);
    EXPECT_EQ(focused(), optimal);
    // A group of one row is both the first and the last of its group.
    EXPECT_TRUE(optimal->property("isFirst").toBool() && optimal->property("isLast").toBool());
    EXPECT_TRUE(find("tvServerRow0")->property("isFirst").toBool());
    picture("tv_countries_optimal_focused_960x540.png");
    // Up returns to the selected tab, not to the one last focused.
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), find("tvServerTab0"));

    // The list's own moves below the first row, and back.
    press(Qt::Key_Down);
    // From tab 0 the first Down reaches the optimal row, the second one row 0.
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), find("tvServerRow0"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), find("tvServerRow1"));
    // Row 1 to row 0, then past the top of the list to the optimal row.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), optimal);

    // Select on the optimal row chooses it.
    press(Qt::Key_Return);
    // Return both records the choice and leaves the list for the VPN screen; the scene can still
    // be torn down in order because `held` keeps the view model.
    EXPECT_EQ(bed.choices("optimal_server_button_click"), QStringList({"optimal"}));
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
    (void)vm;
}

TEST_F(TVServersScreensTest, OnTheVipTabRowZeroTakesTheListHeadAndUpGoesToTheVipTab)
{
    ServerCountriesVM& vm = openCountries();
    // Right moves the focus to the second tab; the tab changes only with the Return after it.
    press(Qt::Key_Right);
    press(Qt::Key_Return); // the VIP tab
    bed.settle();
    ASSERT_EQ(vm.stateValue().currentTab(), TabType::VipCountries);
    picture("tv_countries_vip_960x540.png");
    // Without an optimal row the way down from the tabs leads straight to row 0.
    EXPECT_EQ(find("tvOptimalRow"), nullptr);
    EXPECT_EQ(focused(), find("tvServerTab1")); // the tab keeps the focus
    // Puts the focus on tab 0 while the VIP tab stays selected. The Up below then has to choose
    // between the tab last focused (0) and the selected one (1), and goes to 1.
    press(Qt::Key_Left);
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focused(), find("tvServerRow0"));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), find("tvServerTab1"));
}

TEST_F(TVServersScreensTest, ACountryHasNoTabsAndItsFirstRowTakesTheFocus)
{
    QList<common::servers::ServerModel> cities;
    for (const char* city : {"Berlin", "Frankfurt", "Munich"}) {
        // The id is the city in lower case, which is what the recorded choice shows at the end.
        auto server = makeServer(QString::fromLatin1(city).toLower(), QStringLiteral("DE"));
        server.city = QString::fromLatin1(city);
        cities.append(server);
    }
    openCountry(cities);
    picture("tv_country_servers_960x540.png");
    EXPECT_FALSE(find("tvServerTabs")->isVisible());
    EXPECT_EQ(find("tvOptimalRow"), nullptr);
    EXPECT_EQ(find("tvServersTitle")->property("text").toString(), "Germany");
    EXPECT_EQ(focused(), find("tvServerRow0"));
    // With the tabs hidden, row 0 is the topmost target: the key is not accepted and the focus
    // does not move.
    EXPECT_FALSE(press(Qt::Key_Up)); // nothing above
    EXPECT_EQ(focused(), find("tvServerRow0"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), find("tvServerRow1"));
    // Row 1 is the second city appended, Frankfurt.
    press(Qt::Key_Return);
    EXPECT_EQ(bed.choices("server_selected"), QStringList({"frankfurt"}));
}

TEST_F(TVServersScreensTest, WithAnEmptyListDownLeavesTheFocusOnTheTab)
{
    // Takes away the constructor's servers. openCountries cannot be used here, as it waits for a
    // general list that is not empty.
    bed.holder->setModels({});
    auto vm = bed.open<ServerCountriesVM>(
        std::make_shared<const navigation::ServerCountriesArgs>(QStringLiteral("us1"), false,
                                                                QList<ServerOptionItem>{}));
    bed.settle();
    vm->changeTab(static_cast<int>(TabType::VipCountries));
    bed.settle();
    // The rest makes sense only on an empty list, so the test stops here otherwise.
    ASSERT_TRUE(vm->stateValue().vip.isEmpty());
    held = vm;
    load(vm.get(), "TVServerCountriesScreen");
    EXPECT_EQ(focused(), find("tvServerTab0"));
    // No row exists to take the focus, so it must not get lost on the way down.
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), find("tvServerTab0"));
}

} // namespace
} // namespace tanvex::app::ui::tv
