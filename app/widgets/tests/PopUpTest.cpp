/*
 * Checks the pop-up panel itself: its vertical spacing, which controls appear for which
 * properties, what the options do by default, and how it differs on a TV. `load` builds a root
 * with counters and a `closing` callback and inserts the test's own properties into a PopUp two
 * levels below it. Tests then measure with `top` and `bottom` in the panel's coordinates, or click
 * and read the counters through `count`. The texts are provided once, before loading, while the
 * identity is chosen in `load`.
 */
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQmlExpression>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML plugins are pulled in by name. When a widget starts to import a further
// static module, its plugin needs a line like these, or the import can fail at run time.
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;

class PopUpTest : public ::testing::Test {
protected:
    PopUpTest() { testing::useEnglishTexts(scene.engine()); }
    ~PopUpTest() override
    {
        // Ends the scene while the virtual clock still exists; `scene` must not be used from here
        // on.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool load(bool tv, const QByteArray& properties)
    {
        // Set before the QML objects are created, so that whatever reads the identity during
        // loading sees the wanted kind of device.
        testing::useIdentity(tv);
        // `properties` lands inside the PopUp, where `parent` is the Item and `parent.parent` the
        // root rectangle. That is why tests write `parent.parent.closing` for the callback that
        // adds one to `closes`. Empty text leaves a panel with just a title and an image.
        const bool ok = scene.load(QByteArray(R"(import QtQuick
            import Tanvex.App.Widgets
            import Tanvex.Presentation.Images
            Rectangle { color: "#101010"
                property int closes: 0
                property int primaries: 0
                property var closing: () => closes++
                Item { width: parent.width
                    PopUp { objectName: "popUp"
                        title: "No Network Connection"
                        image: Images.vectorIcon("NoInternet")
                        )") + properties + " } } }");
        EXPECT_TRUE(ok) << scene.errors().toStdString();
        return ok;
    }
    // The top of an element's drawn body, in the pop-up's coordinates.
    double top(const char* name, const char* inner = nullptr)
    {
        QQuickItem* item = scene.find(name);
        if (inner) {
            item = item->findChild<QQuickItem*>(inner);
        }
        return item->mapToItem(scene.find("popUp"), {0, 0}).y();
    }
    double bottom(const char* name, const char* inner = nullptr)
    {
        QQuickItem* item = scene.find(name);
        if (inner) {
            item = item->findChild<QQuickItem*>(inner);
        }
        // Adding the item's own height to the mapped top holds as long as nothing between the item
        // and the panel is scaled.
        return top(name, inner) + item->height();
    }
    int count(const char* name) { return scene.root()->property(name).toInt(); }

    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 720));
    QmlTestScene& scene = *holder;
};

// Most gaps are taken from the outer box of one element to the drawn body of the next, so any room
// a button keeps above its body counts towards the gap. Worked through, the badge spans 24 to 104
// and the title starts at 128; the later parts are placed relative to the one before, and the
// panel ends 24 below the last button.
TEST_F(PopUpTest, TheFullPanelKeepsItsVerticalRhythm)
{
    ASSERT_TRUE(load(false, R"(description: "We couldn't detect your network."
        secondaryOption: "Send email"; tertiaryOption: "Later"; closeAction: parent.parent.closing)"));
    const QImage image = scene.grab();
    scene.save(image, "popup_full.png");
    EXPECT_EQ(top("popUpBadge"), 24);
    EXPECT_EQ(bottom("popUpBadge"), 24 + 80);
    EXPECT_EQ(top("popUpTitle"), 24 + 80 + 24);
    EXPECT_EQ(top("popUpDescription", "popUpDescriptionText"), bottom("popUpTitle") + 8);
    EXPECT_EQ(top("popUpPrimary", "buttonBody"), bottom("popUpDescription") + 24);
    EXPECT_EQ(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody")->height(), 48);
    EXPECT_EQ(top("popUpSecondary", "buttonBody"), bottom("popUpPrimary") + 12);
    EXPECT_EQ(scene.find("popUpSecondary")->findChild<QQuickItem*>("buttonBody")->height(), 48);
    EXPECT_EQ(top("popUpTertiary", "buttonBody"), bottom("popUpSecondary") + 12);
    EXPECT_EQ(scene.find("popUp")->height(), bottom("popUpTertiary") + 24);
    // The buttons span the panel less 24 dp each side.
    auto* panel = scene.find("popUp");
    auto* primary = scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody");
    EXPECT_EQ(primary->mapToItem(panel, {0, 0}).x(), 24);
    EXPECT_EQ(primary->width(), panel->width() - 48);
}

// A hidden part must give up its space as well: the tertiary option sits 12 below the primary, the
// same gap the secondary would have had.
TEST_F(PopUpTest, WithoutADescriptionThePrimaryFollowsTheTitleAndATertiaryFollowsThePrimary)
{
    ASSERT_TRUE(load(false, R"(tertiaryOption: "Later")"));
    EXPECT_FALSE(scene.find("popUpDescription")->isVisible());
    EXPECT_EQ(top("popUpPrimary", "buttonBody"), bottom("popUpTitle") + 24);
    EXPECT_FALSE(scene.find("popUpSecondary")->isVisible());
    EXPECT_EQ(top("popUpTertiary", "buttonBody"), bottom("popUpPrimary") + 12);
}

TEST_F(PopUpTest, OptionsLeftAtTheirDefaultCloseThePopUpAndTheDefaultLabelIsContinue)
{
    ASSERT_TRUE(load(false, R"(secondaryOption: "Send email"; closeAction: parent.parent.closing)"));
    auto* panel = scene.find("popUp");
    auto* primaryLabel = scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonLabel");
    EXPECT_EQ(primaryLabel->property("text").toString(), QStringLiteral("Continue"));
    EXPECT_TRUE(scene.find("popUpClose")->isVisible());
    // Two options without handlers of their own and the close control all lead to closeAction,
    // hence 3.
    scene.click(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    scene.click(scene.find("popUpSecondary")->findChild<QQuickItem*>("buttonBody"));
    scene.click(scene.find("popUpClose"));
    EXPECT_EQ(count("closes"), 3);

    // A new close callback is the one the defaults call from then on.
    scene.root()->setProperty("closes", 0);
    // The expression has the panel as its scope, so the assignment reaches the panel's
    // closeAction, replacing the binding made at load time, and `parent.parent` is the root again.
    // The next click must add to `primaries` and leave `closes` at the 0 set above, which shows
    // that the options look the callback up when clicked and keep no old copy.
    QQmlExpression replace(scene.engine().contextForObject(panel), panel,
                           QStringLiteral("closeAction = () => parent.parent.primaries++"));
    replace.evaluate();
    scene.click(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    EXPECT_EQ(count("primaries"), 1);
    EXPECT_EQ(count("closes"), 0);
}

TEST_F(PopUpTest, WithoutACloseCallbackThereIsNoCloseControlAndDefaultOptionsDoNothing)
{
    ASSERT_TRUE(load(false, R"(secondaryOption: "Send email"
        secondaryOptionBadge: Component { Rectangle { objectName: "badge"; width: 10; height: 10 } })"));
    EXPECT_FALSE(scene.find("popUpClose")->isVisible());
    // The placeholder is shown in the control's stead when there is no callback.
    EXPECT_TRUE(scene.find("popUpClosePlaceholder")->isVisible());
    EXPECT_TRUE(scene.find("badge"));
    scene.click(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    EXPECT_EQ(count("closes"), 0);
}

TEST_F(PopUpTest, ABadgeWithoutASecondaryOptionIsNotShown)
{
    ASSERT_TRUE(load(false, R"(secondaryOptionBadge: Component { Rectangle { objectName: "badge"; width: 10; height: 10 } })"));
    // The badge hangs on the secondary option; giving it alone must not bring that option up.
    EXPECT_FALSE(scene.find("popUpSecondary")->isVisible());
}

// Hiding the control must not disable the callback: the primary option still runs closeAction.
TEST_F(PopUpTest, OnATvTheCloseControlIsHiddenButDefaultsStillClose)
{
    ASSERT_TRUE(load(true, R"(closeAction: parent.parent.closing)"));
    EXPECT_FALSE(scene.find("popUpClose")->isVisible());
    scene.click(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    EXPECT_EQ(count("closes"), 1);
    // Focus lies on the button element, not on the inner "buttonBody" that receives the mouse
    // click.
    EXPECT_EQ(scene.window().activeFocusItem(), scene.find("popUpPrimary")); // the initial focus
}

TEST_F(PopUpTest, TheImageTakesTheTextColourUnlessItKeepsItsOwn)
{
    ASSERT_TRUE(load(false, ""));
    auto* image = scene.find("popUpImage");
    EXPECT_EQ(image->property("tint").value<QColor>(), QColor(Qt::white));
    // A variant holding nullptr reaches QML as null, whereas an invalid QVariant would arrive as
    // undefined.
    scene.find("popUp")->setProperty("imageTint", QVariant::fromValue(nullptr));
    EXPECT_TRUE(image->property("tint").isNull());
}

} // namespace
} // namespace tanvex::app
