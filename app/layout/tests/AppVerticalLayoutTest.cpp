/*
 * Checks AppVerticalLayout by loading small QML snippets and comparing item geometry and grabbed
 * pixels with exact numbers. Each test passes a body to load(), which wraps it in a root Item,
 * then looks items up by objectName in the fixture's 101 x 300 scene. Tests that give a content
 * component cover the full form, where the content fills the whole height and is told the bars'
 * heights; those with plain children cover the simple form, where a scrolling column leaves the
 * room for the bars itself.
 */
#include "app/layout/PaddingValues.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML plugins register their types only when something refers to them. The macro
// declares a global function, so these lines must stay outside the namespaces or the link fails.
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;

// Compared with grabbed pixels without tolerance, so a change of these colours in the theme has to
// be repeated here.
const QColor bg1(0x1D, 0x1F, 0x28);
const QColor divider(0x45, 0x48, 0x51);

class AppVerticalLayoutTest : public ::testing::Test {
protected:
    AppVerticalLayoutTest() { testing::useIdentity(false); }
    ~AppVerticalLayoutTest() override
    {
        // The scene goes first, while the clock still exists; flushing the deferred deletes then
        // keeps objects left by deleteLater() from reaching the next test. `scene` dangles from
        // here on.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool load(const QByteArray& body)
    {
        const bool ok = scene.load(QByteArray(R"(import QtQuick
            import Tanvex.App.Layout
            Item { )") + body + "\n}");
        EXPECT_TRUE(ok) << scene.errors().toStdString();
        return ok;
    }

    common::coroutines::ScopedVirtualClock clock;
    // The odd width makes centring an even-width item land on half a pixel, which shows the
    // rounding. `scene` is bound from holder, so holder must be declared before it.
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(101, 300));
    QmlTestScene& scene = *holder;
};

TEST_F(AppVerticalLayoutTest, FullFormContentCoversTheLayoutAndIsToldTheBarsHeights)
{
    ASSERT_TRUE(load(R"(
        AppVerticalLayout { objectName: "layout"; anchors.fill: parent
            bottomBar: Component { Rectangle { property var blurState; width: 101; height: 40; color: "blue" } }
            content: Component { Rectangle { objectName: "content"; color: "#FF00FF00"
                required property paddingValues innerPadding } } })"));
    auto* content = scene.find("content");
    ASSERT_TRUE(content);
    const auto padding = content->property("innerPadding").value<PaddingValues>();
    // 56 is the top bar's height and 40 the bottom bar's; the content still starts at 0 and spans
    // all 300, running beneath both.
    EXPECT_EQ(padding, (PaddingValues{0, 56, 0, 40}));
    EXPECT_EQ(content->y(), 0);
    EXPECT_EQ(content->height(), 300);
    const QImage image = scene.grab();
    EXPECT_EQ(image.pixelColor(50, 30), bg1); // the opaque top bar over the content
    EXPECT_EQ(image.pixelColor(50, 150), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(50, 280), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 56), QColor(0, 255, 0)); // no divider by default
}

TEST_F(AppVerticalLayoutTest, AnEmptyBottomBarGivesNoBottomPaddingAndATranslucentBarColourIsOpaque)
{
    ASSERT_TRUE(load(R"(
        AppVerticalLayout { anchors.fill: parent; barColor: "#80FF0000"; withTopDivider: true
            content: Component { Rectangle { objectName: "content"; color: "white"
                required property paddingValues innerPadding } } })"));
    EXPECT_EQ(scene.find("content")->property("innerPadding").value<PaddingValues>().bottom, 0);
    const QImage image = scene.grab();
    scene.save(image, "layout_divider.png");
    // QML puts alpha first, so the bar colour is half-transparent red; blended over the white
    // content it would be pink, not pure red.
    EXPECT_EQ(image.pixelColor(50, 20), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(50, 56), divider); // the 1.33 dp line right under the bar
    EXPECT_EQ(image.pixelColor(50, 58), QColor(Qt::white));
}

TEST_F(AppVerticalLayoutTest, ANarrowTopBarIsCentredWithTheOddPixelOnTheLeft)
{
    ASSERT_TRUE(load(R"(
        AppVerticalLayout { anchors.fill: parent
            toolbarUI: Component { Rectangle { property var toolbarState; width: 50; height: 20; color: "red" } }
            content: Component { Item { required property paddingValues innerPadding } } })"));
    auto* top = scene.find("layoutTopBar");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->width(), 50);
    EXPECT_EQ(top->x(), 26); // (101 - 50) x 0.5 = 25.5, rounded half up
}

struct DividerCase {
    const char* name;
    const char* flag; // "" leaves it out
    int contentHeight;
    bool shown;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const DividerCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimpleFormDivider : public AppVerticalLayoutTest, public ::testing::WithParamInterface<DividerCase> {};

TEST_P(SimpleFormDivider, FollowsTheFlagOrWhetherTheColumnCanScroll)
{
    const DividerCase& c = GetParam();
    // The line break after the flag ends its binding, as the flags carry no semicolon of their
    // own; an empty flag just leaves a blank.
    ASSERT_TRUE(load(QByteArray("AppVerticalLayout { objectName: \"layout\"; anchors.fill: parent; ") + c.flag +
                     "\n Rectangle { objectName: \"child\"; width: 60; height: " + QByteArray::number(c.contentHeight) +
                     "; color: \"white\" } }"));
    auto* layout = scene.find("layout");
    EXPECT_EQ(layout->property("dividerShown").toBool(), c.shown);
    auto* child = scene.find("child");
    EXPECT_EQ(child->mapToScene({0, 0}).y(), 56); // below the top bar, inside the column
    EXPECT_EQ(child->x(), 21); // centred across the column: (101 - 60) / 2 rounded
}

// With no flag the column decides: 56 + 100 = 156 fits in 300, 56 + 400 = 456 scrolls. The other
// two cases show an explicit flag winning over that. The names become part of the test names, so
// they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, SimpleFormDivider,
                         ::testing::Values(DividerCase{"absentFits", "", 100, false},
                                           DividerCase{"absentScrolls", "", 400, true},
                                           DividerCase{"falseScrolls", "withTopDivider: false", 400, false},
                                           DividerCase{"trueFits", "withTopDivider: true", 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppVerticalLayoutTest, SimpleFormScrollsItsChildrenUnderTheBars)
{
    ASSERT_TRUE(load(R"(
        AppVerticalLayout { objectName: "layout"; anchors.fill: parent
            bottomBar: Component { Rectangle { property var blurState; width: 101; height: 30; color: "blue" } }
            Rectangle { width: 80; height: 500; color: "white" } })"));
    auto* column = scene.find("layoutColumn");
    ASSERT_TRUE(column);
    EXPECT_EQ(column->property("contentHeight").toDouble(), 56 + 500 + 30);
    // Scrolls to the end: 586 - 300 = 286. The child, at 56 to 556 in the column, then ends at y =
    // 270, exactly where the 30-high bottom bar begins.
    column->setProperty("contentY", column->property("contentHeight").toDouble() - 300);
    const QImage image = scene.grab();
    EXPECT_EQ(image.pixelColor(50, 265), QColor(Qt::white)); // the last item just above the bottom bar
    EXPECT_EQ(image.pixelColor(50, 285), QColor(0, 0, 255));
}

} // namespace
} // namespace tanvex::app
