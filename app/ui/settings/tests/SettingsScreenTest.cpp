/*
 * Loads the settings screen and its rows as real QML in a test scene and checks what comes out:
 * the order of rows, texts, sizes, colours, pixels and the actions sent. State goes in through
 * context properties, and taps come back through QML properties that the tests read from C++. One
 * fixture shows the screen with a plain rectangle as platform row, one with the platform's real
 * rows, and one a single row on its own. After a load or a change of state the scene is settled on
 * the virtual clock before it is read. Two further tests decode the icons and sample their pixels.
 */
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/menu/testing/ScreenScene.h"
#include "app/ui/settings/SettingsState.h"
#include "app/ui/settings/platform/PlatformSettingsIcons.h"
#include "app/ui/settings/platform/PlatformSettingsVM.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/AppColors.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>

// Statically linked QML modules need these imports: without them the linker may drop the plugins,
// and the imports in the QML below would not resolve. The macros declare symbols of the global
// namespace, so they stand outside the project's.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Settings_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Settings_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::settings {
namespace {

using common::presentation::AppColors;

// The flags are the positions of the two switches, and the callback does nothing. `hideOptions` is
// set afterwards, as the arguments for the initial state do not carry it.
SettingsState stateOf(bool countries, bool websites, bool hideOptions = false)
{
    SettingsState s =
        SettingsState::initial(navigation::SettingsArgs(countries, websites), common::presentation::Callback([] {}));
    s.hideOptions = hideOptions;
    return s;
}

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the load, because the QML binds `uiState` to this context property while it
        // is being created.
        show(stateOf(true, false));
        // The actions are gathered with concat and an assignment, since a QML var property signals
        // a change when it is assigned and not when its array is altered in place. Nothing answers
        // the actions with a new state, so a test sees just what a tap asks for.
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Ui.Settings
            SettingsUI {
                id: screen
                objectName: "screen"
                property var sent: []
                uiState: settingsState
                platformItems: Component {
                    Rectangle { objectName: "platformRow"; implicitHeight: 56; color: "#808080" }
                }
                onSettingsAction: action => sent = sent.concat([action])
            })"))
            << scene->errors().toStdString();
        scene.settle(*clock);
    }
    // Setting the property again under the same name makes the bindings that read it run anew, so
    // a loaded screen takes the new state without another load.
    void show(const SettingsState& state)
    {
        scene->engine().rootContext()->setContextProperty("settingsState", QVariant::fromValue(state));
    }
    // The list's rows by their keys, top first.
    QStringList rows()
    {
        // Pairs compare by their first part, the height in the scene, so the result follows the
        // screen and not the list of keys. A key without an item adds nothing, which is how
        // missing rows show.
        QList<std::pair<double, QString>> found;
        for (const char* key : {"settings_reconnect_note", "settings_switch_countries_title",
                                "settings_show_websites_title", "platform"}) {
            for (QQuickItem* row : scene.all(key)) {
                found.append({row->mapToScene({0, 0}).y(), row->objectName()});
            }
        }
        std::sort(found.begin(), found.end());
        QStringList out;
        for (const auto& [y, key] : found) {
            out.append(key);
        }
        return out;
    }
    // QML hands each action over as a number; it is turned back into the enum and then into its
    // name, so that a failed comparison can be read.
    QStringList sent()
    {
        QStringList out;
        for (const QVariant& action : scene->find("screen")->property("sent").toList()) {
            out.append(toString(SettingsAction(action.toInt())));
        }
        return out;
    }

    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<const app::testing::PlatformIdentity> identity =
        app::testing::useIdentity(common::utils::Platform::MacOS);
    // Declared last, so that the clock and the macOS identity are in place when the scene is built
    // and still there when it is destroyed.
    menu::testing::ScreenScene scene{QSize(400, 700)};
};

TEST_F(SettingsScreenTest, ListsTheNoteTheTwoSwitchesAndThenThePlatformRows)
{
    scene->save(scene->grab(), QStringLiteral("settings.png"));
    EXPECT_EQ(rows(), QStringList({"settings_reconnect_note", "settings_switch_countries_title",
                                   "settings_show_websites_title", "platform"}));
    EXPECT_EQ(scene->find("settingsNoteText")->property("text").toString(),
              QStringLiteral("<span style=\"font-weight:600\">Note:</span> Changes made in Settings will only "
                             "take effect after you reconnect."));

    QQuickItem* countries = scene->find("switchCountriesRow");
    QQuickItem* websites = scene->find("showWebsitesRow");
    EXPECT_EQ(countries->findChild<QQuickItem*>("settingsItemTitle")->property("text").toString(),
              QStringLiteral("Allow Server Location Change"));
    EXPECT_EQ(websites->findChild<QQuickItem*>("settingsItemTitle")->property("text").toString(),
              QStringLiteral("Show Recommended Websites"));
    // The positions given in SetUp by stateOf(true, false): countries on, websites off.
    EXPECT_TRUE(scene->find("switchCountriesSwitch")->property("checked").toBool());
    EXPECT_FALSE(scene->find("showWebsitesSwitch")->property("checked").toBool());
    // The group's corners: the location row closes it at the bottom, the websites row neither.
    EXPECT_EQ(countries->property("isLast").toBool(), true);
    EXPECT_EQ(countries->property("isFirst").toBool(), false);
    EXPECT_EQ(websites->property("isLast").toBool(), false);
    EXPECT_EQ(websites->property("isFirst").toBool(), false);

    const QRectF toolbar = menu::testing::ScreenScene::sceneRect(scene->find("layoutTopBar"));
    const QRectF list = menu::testing::ScreenScene::sceneRect(scene->find("settingsList"));
    EXPECT_DOUBLE_EQ(list.top(), toolbar.bottom()) << "the list starts below the toolbar";
    EXPECT_TRUE(scene->find("layoutDivider")->isVisible());

    // The icon badges: 36 dp white circles, the picture 6 dp in, tinted black.
    for (QQuickItem* row : {countries, websites}) {
        QQuickItem* badge = row->findChild<QQuickItem*>("settingsItemBadge");
        QQuickItem* icon = row->findChild<QQuickItem*>("settingsItemIcon");
        EXPECT_EQ(badge->size(), QSizeF(36, 36));
        // 24 with 6 on either side fills the badge's 36.
        EXPECT_EQ(icon->size(), QSizeF(24, 24));
        EXPECT_EQ(icon->property("tint").value<QColor>(), AppColors::Default.black.toQColor());
    }
}

TEST_F(SettingsScreenTest, ATapOnARowAndOnItsSwitchEachSendItsToggleOnce)
{
    scene->click(scene->find("switchCountriesRow")->findChild<QQuickItem*>("settingsItemTitle"));
    scene->click(scene->find("switchCountriesSwitch"));
    scene->click(scene->find("showWebsitesRow")->findChild<QQuickItem*>("settingsItemTitle"));
    scene->click(scene->find("showWebsitesSwitch"));
    // Four clicks give four actions, in the order title, switch, title, switch. A switch whose tap
    // also reached the row beneath it would add a further entry.
    EXPECT_EQ(sent(), QStringList({"ToggleSwitchCountriesAllowed", "ToggleSwitchCountriesAllowed",
                                   "ToggleShowWebsitesAfterSuccessfulConnection",
                                   "ToggleShowWebsitesAfterSuccessfulConnection"}));
    // `settingsState` has not changed, so the switch must still be on; one that flipped itself
    // when clicked would be off by now.
    EXPECT_TRUE(scene->find("switchCountriesSwitch")->property("checked").toBool())
        << "the switch waits for the stored value";
}

TEST_F(SettingsScreenTest, HiddenOptionsLeaveOnlyThePlatformRowsAndLetTheFocusGo)
{
    scene->find("screen")->forceActiveFocus();
    // Makes sure that the focus was really there, so that the last check shows a loss and not a
    // focus that was never taken.
    ASSERT_TRUE(scene->find("screen")->hasActiveFocus());
    show(stateOf(true, true, true));
    scene.settle(*clock);
    scene->save(scene->grab(), QStringLiteral("settings_options_hidden.png"));
    EXPECT_EQ(rows(), QStringList{"platform"});
    EXPECT_FALSE(scene->find("screen")->hasActiveFocus());
}

// The screen with the platform's real rows below the two switches.
class SettingsPlatformRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene->engine().rootContext()->setContextProperty("settingsState", QVariant::fromValue(stateOf(true, false)));
        // The rows run on the preview view model, whose switch is off and whose toggles do
        // nothing. The scene gets a plain pointer; the shared instance is held by a static and
        // outlives it.
        scene->engine().rootContext()->setContextProperty("platformVM", PlatformSettingsVMTest::instance().get());
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Ui.Settings
            import Tanvex.Ui.Settings.Platform
            SettingsUI {
                uiState: settingsState
                platformItems: Component { PlatformSettingsItems { vm: platformVM } }
            })"))
            << scene->errors().toStdString();
        scene.settle(*clock);
    }
    // Searches within one row, because the rows use the same object names for their parts and a
    // search of the whole scene could not tell them apart.
    [[nodiscard]] static QQuickItem* part(QQuickItem* row, const char* name)
    {
        return row->findChild<QQuickItem*>(name);
    }

    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<const app::testing::PlatformIdentity> identity =
        app::testing::useIdentity(common::utils::Platform::MacOS);
    menu::testing::ScreenScene scene{QSize(400, 700)};
};

TEST_F(SettingsPlatformRowTest, TheRunOnStartUpRowLooksLikeTheWebsitesRow)
{
    // The pixel comparisons below all read this one picture, so both rows are seen at the same
    // moment.
    const QImage shot = scene->grab();
    scene->save(shot, QStringLiteral("settings_platform_row.png"));
    QQuickItem* websites = scene->find("showWebsitesRow");
    QQuickItem* startUp = scene->find("runOnStartUpRow");
    ASSERT_NE(startUp, nullptr);
    EXPECT_EQ(part(startUp, "settingsItemTitle")->property("text").toString(), QStringLiteral("Run on Startup"));

    // The same badge; the power icon 8 dp in, the web icon 6 dp in.
    EXPECT_EQ(part(startUp, "settingsItemBadge")->size(), part(websites, "settingsItemBadge")->size());
    EXPECT_EQ(part(startUp, "settingsItemBadge")->property("color"),
              part(websites, "settingsItemBadge")->property("color"));
    // 20 with 8 on either side fills the same 36 as the web icon's 24 with 6.
    EXPECT_EQ(part(startUp, "settingsItemIcon")->size(), QSizeF(20, 20));
    EXPECT_EQ(part(startUp, "settingsItemIcon")->property("imageData"), PlatformSettingsIcons::power());

    // The same text sizes and colours.
    for (const char* text : {"settingsItemTitle", "settingsItemDescription"}) {
        EXPECT_EQ(part(startUp, text)->property("font").value<QFont>().pixelSize(),
                  part(websites, text)->property("font").value<QFont>().pixelSize())
            << text;
        EXPECT_EQ(part(startUp, text)->property("color"), part(websites, text)->property("color")) << text;
    }

    // The same background, and the same off switch on it, pixel for pixel.
    const auto pixelAt = [&](QQuickItem* row, QPointF at) {
        // Takes one pixel of the picture for one unit of the scene and cuts fractions off.
        const QPointF p = row->mapToScene(at);
        return shot.pixelColor(int(p.x()), int(p.y()));
    };
    // The points are the top middle, 4 down, and the left edge, 2 in at half height. Both lie away
    // from the corners, where the two rows differ because only the start-up row is rounded at the
    // top.
    EXPECT_EQ(pixelAt(startUp, {startUp->width() / 2, 4}), pixelAt(websites, {websites->width() / 2, 4}));
    EXPECT_EQ(pixelAt(startUp, {2, startUp->height() / 2}), pixelAt(websites, {2, websites->height() / 2}));
    const QRectF onStartUp = menu::testing::ScreenScene::sceneRect(scene->find("runOnStartUpSwitch"));
    const QRectF onWebsites = menu::testing::ScreenScene::sceneRect(scene->find("showWebsitesSwitch"));
    // Asserted first, since pictures of different sizes would be unequal whatever they show.
    ASSERT_EQ(onStartUp.size(), onWebsites.size());
    EXPECT_EQ(shot.copy(onStartUp.toRect()), shot.copy(onWebsites.toRect()))
        << "the off track shows as on the other row";

    // The platform row opens its group: round top, square bottom.
    EXPECT_TRUE(startUp->property("isFirst").toBool());
    EXPECT_FALSE(startUp->property("isLast").toBool());
}

TEST(PlatformSettingsIconsTest, ThePowerIconIsDrawnOnceAsABlackPicture)
{
    const common::images::ImageData& icon = PlatformSettingsIcons::powerIcon();
    // std::get throws when the variant holds something else, so this is asserted first. The PNG is
    // then decoded again, and the checks read the pixels a consumer would get.
    ASSERT_TRUE(std::holds_alternative<common::images::ImageBytes>(icon));
    const auto& bytes = std::get<common::images::ImageBytes>(icon).bytes;
    const QImage image =
        QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    ASSERT_EQ(image.size(), QSize(96, 96));
    // The picture is four times the 24-unit drawing, so pixel (48, 60) is the point (12, 15) of
    // the icon, and (2, 2) is (0.5, 0.5).
    EXPECT_EQ(image.pixelColor(48, 60), QColor(Qt::black)) << "the plug's body";
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "the corner stays clear";
}

// One row on its own, in the forms the settings use.
class SettingsItemTest : public ::testing::Test {
protected:
    // The given text is pasted into the item's body as QML, which lets each test choose title,
    // description and click action. It must not set a property that is already set there, such as
    // `icon`, because QML refuses a second value. Row taps and switch changes are counted apart on
    // the root.
    void load(const QByteArray& properties)
    {
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.App.Widgets as Widgets
            import Tanvex.Presentation.Images
            import Tanvex.Ui.Settings
            import Tanvex.Ui.Settings.Components
            Rectangle {
                id: root
                objectName: "root"
                color: "#1D1F28"
                property int rowTaps: 0
                property int switchChanges: 0
                SettingsItem {
                    objectName: "row"
                    width: parent.width
                    icon: SettingsIcons.web()
                    roundTop: true
                    roundBottom: true
                    trailingContent: Component {
                        Widgets.Switch { objectName: "rowSwitch"; checked: true
                                         onCheckedChange: root.switchChanges += 1 }
                    }
                    )" + properties +
                                R"(
                }
            })"))
            << scene->errors().toStdString();
        scene.settle(*clock);
    }
    // A name that the root does not have also reads as 0, since an invalid QVariant converts to
    // it.
    [[nodiscard]] int counter(const char* name) { return scene->find("root")->property(name).toInt(); }

    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<const app::testing::PlatformIdentity> identity =
        app::testing::useIdentity(common::utils::Platform::MacOS);
    menu::testing::ScreenScene scene{QSize(400, 120)};
};

TEST_F(SettingsItemTest, WithoutADescriptionShowsTheTitleAloneInAFiftySixHighRow)
{
    // The action can reach `root` by its id, because the text becomes part of the same QML
    // document.
    load(R"(title: "Only a title"; clickAction: () => root.rowTaps += 1)");
    scene->save(scene->grab(), QStringLiteral("settings_item_title_only.png"));
    EXPECT_FALSE(scene->find("settingsItemDescription")->isVisible());
    EXPECT_DOUBLE_EQ(scene->find("row")->height(), 56);
    scene->click(scene->find("settingsItemTitle"));
    EXPECT_EQ(counter("rowTaps"), 1);
}

TEST_F(SettingsItemTest, WithoutAClickActionOnlyTheSwitchTakesTaps)
{
    load(R"(title: "A title"; description: "A description that is long enough to take two lines in this row")");
    EXPECT_TRUE(scene->find("settingsItemDescription")->isVisible());
    EXPECT_GT(scene->find("row")->height(), 56) << "the row grows with its texts";
    EXPECT_FALSE(scene->find("settingsItemClickable")->property("enabled").toBool());
    // The tap on the title has no action to run and must not reach the switch; the second tap hits
    // the switch itself, so one change is counted in all.
    scene->click(scene->find("settingsItemTitle"));
    scene->click(scene->find("rowSwitch"));
    EXPECT_EQ(counter("switchChanges"), 1);
}

TEST(SettingsIconsTest, TheWebIconIsDrawnOnceAsAPicture)
{
    const common::images::ImageData& icon = SettingsIcons::webIcon();
    ASSERT_TRUE(std::holds_alternative<common::images::ImageBytes>(icon));
    const auto& bytes = std::get<common::images::ImageBytes>(icon).bytes;
    const QImage image =
        QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(96, 96));
    // At four pixels to the unit this is the point (12, 6) of the drawing. The check asks for some
    // ink there and not for a full or a certain colour.
    EXPECT_GT(qAlpha(image.pixel(48, 24)), 0) << "the frame's top band";
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "the corner stays clear";
}

} // namespace
} // namespace tanvex::app::ui::settings
