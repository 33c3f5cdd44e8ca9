/*
 * Tests the tab row: first the plain search for the selected index, then the AppTabs component in
 * a rendered scene 300 wide. Each scene test hands over a fresh list of TabInfo values through
 * show() and reads back the bar, the label weights and colours, or the recorded clicks. Replacing
 * the list is how a selection changes here, and the virtual clock decides whether a test sees the
 * springs on their way or at rest.
 */
#include "app/widgets/tabs/TabsSupport.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/tabs/TabInfo.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/theme/AppColors.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Pulls in the statically linked QML modules that the scene imports, directly or through other
// modules; it has to stay outside the namespaces.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::Color;
using common::presentation::TabInfo;
using common::presentation::testing::QmlTestScene;

// The label serves as text and as `type`, and the click handlers record `type`, so a test can name
// the tab it expects. `tint` is ARGB: 0xFF00961C is the opaque green checked as QColor(0x00, 0x96,
// 0x1C).
TabInfo tab(const char* label, bool selected, bool enabled = true, quint32 tint = 0xFFFA3B1E)
{
    TabInfo t;
    t.text = common::text::TextString{QString::fromLatin1(label)};
    t.type = QString::fromLatin1(label);
    t.selected = selected;
    t.enabled = enabled;
    t.tint = Color{tint};
    return t;
}

// fromValue keeps TabInfo as the variant's exact type, which selectedIndex requires.
QVariantList list(std::initializer_list<TabInfo> tabs)
{
    QVariantList out;
    for (const TabInfo& t : tabs) {
        out.append(QVariant::fromValue(t));
    }
    return out;
}

TEST(TabsSelection, IsTheFirstMarkedTab)
{
    EXPECT_EQ(TabsSupport::selectedIndex({}), -1);
    EXPECT_EQ(TabsSupport::selectedIndex(list({tab("a", false), tab("b", false)})), -1);
    // Tabs 1 and 2 are both marked; the lower index wins.
    EXPECT_EQ(TabsSupport::selectedIndex(list({tab("a", false), tab("b", true), tab("c", true)})), 1);
}

class TabsTest : public ::testing::Test {
protected:
    TabsTest()
    {
        testing::useIdentity(false);
        // EXPECT and not ASSERT, because ASSERT returns from the function on failure and a
        // constructor does not allow that.
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.App.Widgets.Tabs
            Rectangle { color: "#1D1F28"
                property var clicked: []
                property var disabledClicked: []
                AppTabs { objectName: "tabs"; width: parent.width
                    onTabClick: (tab) => parent.clicked = parent.clicked.concat([tab.type])
                    onDisabledTabClick: (tab) => parent.disabledClicked = parent.disabledClicked.concat([tab.type]) } })"))
            << scene.errors().toStdString();
        tabs = scene.find("tabs");
    }
    ~TabsTest() override
    {
        // Destroys the scene before the clock member, then runs the pending deleteLater()
        // deletions, which no event loop would do here.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void show(const QVariantList& l) { tabs->setProperty("tabs", l); }
    QQuickItem* indicator() { return scene.find("tabsIndicator"); }
    // `tabAt` is a function written in QML, so its argument and result pass as QVariant. If the
    // call fails, `item` stays empty and the result is null; weight() does not check for that and
    // needs an index that exists.
    QQuickItem* cell(int i)
    {
        QVariant item;
        QMetaObject::invokeMethod(tabs, "tabAt", Q_RETURN_ARG(QVariant, item), Q_ARG(QVariant, i));
        return qvariant_cast<QQuickItem*>(item);
    }
    int weight(int i) { return cell(i)->findChild<QQuickItem*>("tabLabel")->property("font").value<QFont>().weight(); }

    // Declared before the scene so that it outlives it; `scene` in turn needs `holder` to be
    // initialised already.
    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(300, 60));
    QmlTestScene& scene = *holder;
    QQuickItem* tabs = nullptr;
};

TEST_F(TabsTest, AnEmptyListDrawsOnlyTheDivider)
{
    show({});
    EXPECT_FALSE(indicator()->isVisible());
    EXPECT_EQ(tabs->height(), 42);
    const QImage image = scene.grab();
    // Row 41 is the last of the 42, so the divider lies along the bottom edge.
    EXPECT_EQ(image.pixelColor(150, 41), QColor(0x34, 0x37, 0x40));
}

TEST_F(TabsTest, TwoSelectedTabsPutTheBarUnderTheFirstAndEachDrawsItsOwnWeight)
{
    // Three tabs share the width of 300, which puts the second cell at 100 to 200. The third is
    // marked as well, to show that the bar takes the first marked tab while each label's weight
    // follows its own flag.
    show(list({tab("Countries", false), tab("Favourites", true, true, 0xFF00961C), tab("Recent", true)}));
    clock->advanceBy(1000);
    EXPECT_TRUE(indicator()->isVisible());
    EXPECT_EQ(indicator()->x(), 100);
    EXPECT_EQ(indicator()->width(), 100);
    EXPECT_EQ(tabs->property("indicatorColor").value<QColor>(), QColor(0x00, 0x96, 0x1C));
    EXPECT_EQ(weight(0), 400);
    EXPECT_EQ(weight(1), 600);
    EXPECT_EQ(weight(2), 600);
    // The hooks for screens that point at a tab: its cell and its label row.
    QVariant content;
    QMetaObject::invokeMethod(tabs, "tabContentAt", Q_RETURN_ARG(QVariant, content), Q_ARG(QVariant, 1));
    ASSERT_TRUE(qvariant_cast<QQuickItem*>(content));
    EXPECT_EQ(qvariant_cast<QQuickItem*>(content)->objectName(), QStringLiteral("tabContent"));
    EXPECT_EQ(cell(1)->x(), 100);
    const QImage image = scene.grab();
    scene.save(image, "tabs_two_selected.png");
    // The indicator item is as wide as the cell, but the bar painted in it covers 125 to 175. So x
    // = 150 has the tint, and x = 110, still inside the cell, has not.
    EXPECT_EQ(image.pixelColor(150, 39), QColor(0x00, 0x96, 0x1C)); // the bar
    EXPECT_NE(image.pixelColor(110, 39), QColor(0x00, 0x96, 0x1C)); // 50 dp wide, centred
}

TEST_F(TabsTest, ADisabledTabLooksTheSameButReportsItsClickApart)
{
    show(list({tab("Invite", true), tab("Affiliate", false, false)}));
    // Each of the two cells is 150 wide, so x = 225 and x = 75 are their centres. One entry in
    // each list afterwards means that neither click raised the other signal.
    scene.click(tabs, {225, 20});
    scene.click(tabs, {75, 20});
    EXPECT_EQ(scene.root()->property("clicked").toStringList(), QStringList({"Invite"}));
    EXPECT_EQ(scene.root()->property("disabledClicked").toStringList(), QStringList({"Affiliate"}));
}

TEST_F(TabsTest, ANewSelectionMovesTheBarAndSpringsTheColourAndWeights)
{
    show(list({tab("A", true), tab("B", false, true, 0xFF00961C)}));
    clock->advanceBy(1000);
    show(list({tab("A", false), tab("B", true, true, 0xFF00961C)}));
    // Part of the way through the move from 0 to 150, the bar must be strictly between the two
    // cells; a jump to the end would fail here.
    clock->advanceBy(48);
    EXPECT_GT(indicator()->x(), 0);
    EXPECT_LT(indicator()->x(), 150);
    EXPECT_NE(tabs->property("indicatorColor").value<QColor>(), QColor(0x00, 0x96, 0x1C));
    clock->advanceBy(1000);
    EXPECT_EQ(indicator()->x(), 150);
    EXPECT_EQ(tabs->property("indicatorColor").value<QColor>(), QColor(0x00, 0x96, 0x1C));
    EXPECT_EQ(weight(0), 400);
    EXPECT_EQ(weight(1), 600);

    // Only the tint changes: the colour springs, the bar stays.
    show(list({tab("A", false), tab("B", true, true, 0xFFFA3B1E)}));
    // One short step is enough to notice a bar that starts to travel again although its tab is the
    // same.
    clock->advanceBy(16);
    EXPECT_EQ(indicator()->x(), 150);
    clock->advanceBy(1000);
    EXPECT_EQ(tabs->property("indicatorColor").value<QColor>(), QColor(0xFA, 0x3B, 0x1E));
}

TEST_F(TabsTest, InTheMiddleOfASwitchTheLabelsAreBetweenTheirWeightsAndColours)
{
    const QColor green(0x00, 0x96, 0x1C);
    const QColor text2 = common::presentation::AppColors::Default.text2.toQColor();
    show(list({tab("A", true), tab("B", false, true, 0xFF00961C)}));
    clock->advanceBy(1000);
    // Remembered to prove that a new list updates the existing cells. A cell created anew would
    // have no earlier look to spring from.
    QQuickItem* const first = cell(0);
    show(list({tab("A", false), tab("B", true, true, 0xFF00961C)}));
    clock->advanceBy(32);
    (void)scene.grab();
    // The same cells, their springs on the way: neither label has reached its new look yet.
    EXPECT_EQ(cell(0), first);
    // The first label is going from 600 down to 400 and the second from 400 up to 600, so both
    // have to lie strictly between.
    EXPECT_GT(weight(0), 400);
    EXPECT_LT(weight(0), 600);
    EXPECT_GT(weight(1), 400);
    EXPECT_LT(weight(1), 600);
    const auto colour = [&](int i) {
        return cell(i)->findChild<QQuickItem*>("tabLabel")->property("color").value<QColor>();
    };
    // The second label has left `text2`, where it began, and not yet reached its tint. The first
    // is heading for `text2` and must not be there either.
    EXPECT_NE(colour(1), green);
    EXPECT_NE(colour(1), text2);
    EXPECT_NE(colour(0), text2);
    clock->advanceBy(1000);
    EXPECT_EQ(weight(0), 400);
    EXPECT_EQ(weight(1), 600);
    EXPECT_EQ(colour(0), text2);
    EXPECT_EQ(colour(1), green);
}

TEST_F(TabsTest, WithoutASelectedTabThereIsNoBar)
{
    show(list({tab("A", false), tab("B", false)}));
    EXPECT_FALSE(indicator()->isVisible());
    // The colour keeps a value even without a selection; here it equals the tint that tab() gives
    // by default.
    EXPECT_EQ(tabs->property("indicatorColor").value<QColor>(), QColor(0xFA, 0x3B, 0x1E));
}

} // namespace
} // namespace tanvex::app
