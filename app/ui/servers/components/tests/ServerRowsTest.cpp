/*
 * Loads short QML snippets into a scene of a chosen size and checks them in two ways: by the
 * colour of single pixels in a grabbed image, and by the properties of items found by object name.
 * A fixture test fills `values` first and then calls open(), which exposes them under the names
 * that the snippet binds to. Pixel positions are worked out from where the snippet puts the item.
 * The last test needs no scene and checks the tab transitions as plain values.
 */
#include "app/ui/servers/components/ServersTransitions.h"
#include "common/presentation/cupertino/CupertinoEasing.h"
#include "app/ui/servers/model/ServerOptionItem.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/theme/AppColors.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// QML modules linked in statically register their types only when their plugins are imported into
// the binary; without these lines the imports in the snippets would not resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_IconsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::servers {
namespace {

using common::presentation::AppColors;
using common::text::TextString;

// The same black as the root Rectangle in open(), so a pixel near it means that nothing was
// painted there. The two have to change together.
const QColor Page("#000000");
const QColor Bg4 = AppColors::Default.bg4.toQColor();
const QColor Green1 = AppColors::Default.green1.toQColor();

// Each colour channel is compared on its own and alpha is ignored: a difference of 8 in all three
// still passes, 9 in one fails. The slack absorbs smoothed edges.
bool near(QColor a, QColor b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The parameter type turns an alternative such as RegionalFlag into a CountryIcon first, so the
// variant holds a CountryIcon whichever alternative the test names.
QVariant value(const CountryIcon& icon)
{
    return QVariant::fromValue(icon);
}

// GoogleTest makes a new fixture for each test, so clock, values and scene are not shared between
// them. scene() may be used only after open(), which creates the scene.
class ServerRowsTest : public ::testing::Test {
protected:
    void open(QSize size, const QByteArray& body)
    {
        holder = std::make_unique<testing::ServersScene>(*clock, size);
        // The names have to be known before load(), because the snippet's bindings read them while
        // its items are created.
        for (const auto& [name, v] : values) {
            holder->expose(name, v);
        }
        ASSERT_TRUE(holder->load(R"(import QtQuick
            import Tanvex.Ui.Servers.Components
            Rectangle { color: "#000000"
                )" + body + R"( })"));
    }
    testing::ServersScene& scene() { return *holder; }

    // Declared before `holder`, so that members, destroyed in reverse order, let the scene go
    // before the clock it was built with.
    common::coroutines::ScopedVirtualClock clock;
    std::vector<std::pair<QString, QVariant>> values;
    std::unique_ptr<testing::ServersScene> holder;
};

TEST_F(ServerRowsTest, TheIconHasARingOverAFlagAndAnUnclippedBadgeWhenSelected)
{
    values = {{"germany", value(CountryIcon::RegionalFlag{"DE"})}};
    open({80, 80}, R"(CountryIconUI { objectName: "icon"; x: 20; y: 20; icon: germany; selected: true })");
    const QImage image = scene().settledGrab();
    scene().save(image, "country_icon_selected.png");
    EXPECT_TRUE(near(image.pixelColor(35, 21), Bg4)) << "the ring at the top";
    EXPECT_TRUE(near(image.pixelColor(21, 35), Bg4)) << "the ring at the left";
    // The icon is 30 wide and starts at 20, so the centre is at 20 + 30 - 7 = 43 across and 20 +
    // 30 - 5.25 = 44.75 down, which falls in pixel row 44.
    EXPECT_TRUE(near(image.pixelColor(43, 44), Green1)) << "the badge's centre at (w - 7, h - 5.25)";
    EXPECT_TRUE(near(image.pixelColor(49, 44), Bg4)) << "the badge's bg4 edge";
    // The square ends at 50 and the badge at 51.75: row 51 is still mostly covered, while row 52
    // is bare page.
    EXPECT_TRUE(near(image.pixelColor(43, 51), Bg4)) << "the badge hangs 1.75 below the square, unclipped";
    EXPECT_TRUE(near(image.pixelColor(43, 52), Page));
    EXPECT_FALSE(near(image.pixelColor(35, 35), Page)) << "the flag inside";
    // This pixel is about 19 away from the centre at (35, 35), more than the half width of 15, so
    // a round ring leaves it bare.
    EXPECT_TRUE(near(image.pixelColor(21, 21), Page)) << "the corner of the square stays empty";
    EXPECT_TRUE(scene().find("countryFlag")->isVisible());
}

TEST_F(ServerRowsTest, WithoutSelectionThereIsNoBadge)
{
    values = {{"germany", value(CountryIcon::RegionalFlag{"DE"})}};
    open({80, 80}, R"(CountryIconUI { x: 20; y: 20; icon: germany })");
    const QImage image = scene().settledGrab();
    // The two points that the badge covers on a selected icon. Row 51 lies below the square, so
    // nothing but a badge could paint it.
    EXPECT_FALSE(near(image.pixelColor(43, 44), Green1));
    EXPECT_TRUE(near(image.pixelColor(43, 51), Page));
}

TEST_F(ServerRowsTest, ACodeWithoutAFlagShowsTheOptimalPictureInTheRing)
{
    values = {{"nowhere", value(CountryIcon::RegionalFlag{"XX"})}, {"optimal", value(CountryIcon::BestAvailable{})}};
    open({120, 80}, R"(Row { x: 20; y: 20; spacing: 20
        CountryIconUI { objectName: "missing"; icon: nowhere }
        CountryIconUI { objectName: "best"; icon: optimal } })");
    const QImage image = scene().settledGrab();
    scene().save(image, "country_icon_fallback.png");
    QQuickItem* missing = scene().find("missing");
    // Both icons contain children with the same object names, so each search starts from its own
    // icon; one from the scene could not tell them apart.
    EXPECT_FALSE(missing->findChild<QQuickItem*>("countryFlag")->isVisible());
    EXPECT_TRUE(missing->findChild<QQuickItem*>("countryIconImage")->isVisible());
    // A QColor without a value is invalid, so this holds while no tint colour is set and the
    // picture keeps its own colours.
    EXPECT_FALSE(missing->findChild<QQuickItem*>("countryIconImage")->property("tint").value<QColor>().isValid());
    EXPECT_TRUE(near(image.pixelColor(35, 21), Bg4)) << "the ring stays";
    EXPECT_FALSE(near(image.pixelColor(35, 35), Page)) << "the stand-in picture";
    // The optimal server's icon: the same picture, without the ring.
    QQuickItem* best = scene().find("best");
    EXPECT_FALSE(best->findChild<QQuickItem*>("countryIconRing")->isVisible());
    EXPECT_TRUE(best->findChild<QQuickItem*>("countryIconImage")->isVisible());
    // The second icon starts at 20 + 30 + 20 = 70, which makes 85 its middle column; row 21 is
    // where the first icon shows its ring.
    EXPECT_TRUE(near(image.pixelColor(85, 21), Page)) << "no ring";
    EXPECT_FALSE(near(image.pixelColor(85, 35), Page));
}

TEST_F(ServerRowsTest, TheTitleIsSemiBoldWhileSelectedAndTheRowEndsInItsOwnIcon)
{
    values = {{"on", QVariant::fromValue(ServerOptionItem::optimal(true))},
              {"off", QVariant::fromValue(ServerOptionItem::optimal(false))}};
    open({390, 200}, R"(Column { width: parent.width
        ServerOptionItemUI { objectName: "on"; width: parent.width; item: on; isFirst: true }
        ServerOptionItemUI { objectName: "off"; width: parent.width; item: off }
        CountryItemUI { objectName: "plain"; width: parent.width; icon: off.icon; title: off.title } })");
    // The inner object names repeat in every row, so a lookup takes the row's name first and the
    // child's name second.
    const auto child = [&](const char* row, const char* name) {
        return scene().find(QString::fromLatin1(row))->findChild<QQuickItem*>(QString::fromLatin1(name));
    };
    // The two items differ only in the flag given to optimal(), so the weight can come from
    // nothing but the selection.
    EXPECT_EQ(child("on", "countryItemTitle")->property("font").value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(child("off", "countryItemTitle")->property("font").value<QFont>().weight(), QFont::Normal);
    EXPECT_EQ(child("on", "countryItemTitle")->property("text").toString(), "Optimal server");
    EXPECT_TRUE(child("on", "countryItemTrailing")->isVisible()); // the check mark
    EXPECT_FALSE(child("off", "countryItemTrailing")->isVisible()); // its own: none
    EXPECT_TRUE(child("plain", "countryItemTrailing")->isVisible()); // the chevron by default
    // Variants compare equal only when the types they hold match too, hence the explicit ImageData
    // around the expected icon.
    EXPECT_EQ(child("plain", "countryItemTrailing")->property("imageData"),
              QVariant::fromValue(
                  common::images::ImageData(common::icons::imageData(common::icons::AppVectorIcons::Right))));
    EXPECT_EQ(scene().find("on")->height(), 56);
}

TEST_F(ServerRowsTest, ADescribedRowStacksTitleAndDescription)
{
    values = {{"described", QVariant::fromValue(ServerOptionItem::server("p1", TextString{"Amsterdam"}, "NL", false,
                                                                         TextString{"Expire date: 2031-02-03"}))}};
    open(
        {390, 100},
        R"(ServerOptionItemUI { objectName: "row"; y: 20; width: parent.width; item: described; isFirst: true; isLast: true })");
    QQuickItem* row = scene().find("row");
    // Both title items exist in the row, so visibility is what tells which one is in use.
    EXPECT_FALSE(row->findChild<QQuickItem*>("countryItemTitle")->isVisible());
    QQuickItem* title = row->findChild<QQuickItem*>("countryItemDescribedTitle");
    QQuickItem* description = row->findChild<QQuickItem*>("countryItemDescription");
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->property("font").value<QFont>().weight(), QFont::DemiBold); // whatever the selection
    EXPECT_EQ(description->property("text").toString(), "Expire date: 2031-02-03");
    EXPECT_EQ(description->property("color").value<QColor>(), AppColors::Default.text1SemiTransparent().toQColor());
    // Mapping into the row gives the offset from the row's own corner, however deeply the title is
    // nested.
    const QPointF start = title->mapToItem(row, QPointF(0, 0));
    // 62 in all. The 30 is the icon's width, so another icon size would move the title and this
    // sum.
    EXPECT_EQ(start.x(), 16 + 30 + 12 + 4);
}

TEST_F(ServerRowsTest, TheSectionHeaderIsInUpperCaseInText2)
{
    open({390, 100}, R"(SectionHeader { objectName: "header"; width: parent.width; text: "Server locations" })");
    QQuickItem* text = scene().find("sectionHeaderText");
    // The property itself holds capitals, so the string is converted; a font set to draw capitals
    // would leave the text as it was given.
    EXPECT_EQ(text->property("text").toString(), "SERVER LOCATIONS");
    EXPECT_EQ(text->property("color").value<QColor>(), AppColors::Default.text2.toQColor());
    EXPECT_EQ(text->property("font").value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(text->x(), 16);
    EXPECT_EQ(text->y(), 24);
    // 24 above the text and 8 below it are fixed, and the text's own height is read back, so the
    // check does not depend on the font's metrics.
    EXPECT_EQ(scene().find("header")->height(), 24 + text->height() + 8);
}

TEST(ServersTransitionsTest, TheTabSwitchSlidesAFifthOnTheIosCurveOver450Ms)
{
    const auto right = serversSlideToRightTransition();
    const auto left = serversSlideToLeftTransition();
    EXPECT_TRUE(right.timed);
    EXPECT_EQ(right.fraction, 0.2);
    EXPECT_EQ(right.tween.durationMs(), 450);
    EXPECT_EQ(right.tween.easing(), common::cupertino::IosStandardEasing);
    // Towards VIP the new content comes from the right, back to General from the left.
    const QSizeF size(400, 700);
    // A fifth of 400 is 80, and a negative offset lies to the left. Enter and exit have opposite
    // signs because both contents move the same way: here the new one goes from 80 to 0 and the
    // old one from 0 to -80.
    EXPECT_EQ(common::uikit::TransitionsQml::enterOffset(right, size, size), QPointF(80, 0));
    EXPECT_EQ(common::uikit::TransitionsQml::exitOffset(right, size, size), QPointF(-80, 0));
    EXPECT_EQ(common::uikit::TransitionsQml::enterOffset(left, size, size), QPointF(-80, 0));
    EXPECT_EQ(common::uikit::TransitionsQml::exitOffset(left, size, size), QPointF(80, 0));
}

} // namespace
} // namespace tanvex::app::ui::servers
