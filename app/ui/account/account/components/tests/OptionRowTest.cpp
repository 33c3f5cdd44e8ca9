/*
 * Renders account rows in small QML scenes and checks heights, colours and divider positions pixel
 * by pixel. The group helper writes the QML for a column of rows starting at y 40, and lineRows
 * lists the heights at which a column of the picture shows the divider colour. OptionRowTest
 * covers the background; InfoItemTest reuses its fixture for a row with texts and clicks. Expected
 * positions follow from a row height of 56 and, on the wide window, a centred card 500 wide.
 */
#include "common/core/text/TextData.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/theme/AppColors.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Static QML plugins have to be imported by name, or the linker may drop them and the imports in
// the scenes' QML fail to resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::AppColors;
using common::presentation::testing::QmlTestScene;

const QColor Page("#000000");
const QColor Divider = AppColors::Default.divider.toQColor();
const QColor Bg2 = AppColors::Default.bg2.toQColor();

// Compares red, green and blue separately and ignores alpha. A difference equal to the tolerance
// still counts as near.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// `count` rows of the group in a column on a black page, 40 px from the top.
QByteArray group(int count, bool inSection = true, const QByteArray& extra = {})
{
    // The extra text goes into every row, so it has to be valid QML property lines. With a count
    // of 1 the single row has index 0 and is both first and last.
    return QByteArray(R"(import QtQuick
        import Tanvex.Ui.Account.Account.Components
        Rectangle {
            color: "#000000"
            Column {
                objectName: "column"
                y: 40
                width: parent.width
                Repeater {
                    model: )") +
           QByteArray::number(count) + R"(
                    AppItemOptionBackground {
                        required property int index
                        objectName: "row" + index
                        width: parent.width
                        isFirst: index === 0
                        isLast: index === )" +
           QByteArray::number(count - 1) + R"(
                        inSection: )" +
           (inSection ? "true" : "false") + "\n" + extra + R"(
                    }
                }
            }
        })";
}

// The rows of y (in the picture, at column x) that are divider lines.
QList<int> lineRows(const QImage& image, int x)
{
    QList<int> out;
    // Each matching pixel row is reported, so a divider two pixels thick would give two entries
    // and fail the exact lists in the tests.
    for (int y = 0; y < image.height(); ++y) {
        if (near(image.pixelColor(x, y), Divider, 3)) {
            out.append(y);
        }
    }
    return out;
}

class OptionRowTest : public ::testing::Test {
protected:
    void open(QSize window, const QByteArray& qml)
    {
        // A test may call this several times; the assignment destroys the previous scene, so item
        // pointers taken from it must not be used afterwards.
        scene = std::make_unique<QmlTestScene>(window);
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(scene->load(qml)) << scene->errors().toStdString();
    }
    ~OptionRowTest() override
    {
        // The scene goes first, while the virtual clock still exists. Flushing the deferred
        // deletes then destroys objects released with deleteLater before the next test starts.
        scene.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> scene;
};

TEST_F(OptionRowTest, NarrowRowsHaveALineAboveTheFirstAndBelowEach)
{
    open({390, 400}, group(1));
    QImage one = scene->grab();
    scene->save(one, "option_row_narrow_one.png");
    // The row covers y 40 to 96, so the line above it is pixel row 39 and the one inside its
    // bottom edge is 95.
    EXPECT_EQ(lineRows(one, 200), QList<int>({39, 95})); // above the row, inside its bottom edge
    EXPECT_EQ(scene->find("row0")->height(), 56);
    EXPECT_TRUE(near(one.pixelColor(200, 60), Page)); // no card on a narrow window
    EXPECT_TRUE(near(one.pixelColor(0, 95), Divider, 3)); // across the full width
    EXPECT_TRUE(near(one.pixelColor(389, 95), Divider, 3));

    open({390, 400}, group(3));
    const QImage three = scene->grab();
    scene->save(three, "option_row_narrow_three.png");
    // Rows end at 96, 152 and 208. Each adds one line just inside its end, and the first adds 39,
    // so neighbours never show a double line.
    EXPECT_EQ(lineRows(three, 200), QList<int>({39, 95, 151, 207}));

    // inSection changes nothing on a narrow window.
    open({390, 400}, group(3, false));
    EXPECT_EQ(lineRows(scene->grab(), 200), QList<int>({39, 95, 151, 207}));
}

TEST_F(OptionRowTest, WideRowsFormARoundedCardWithLinesBetweenThem)
{
    open({1000, 800}, group(3));
    const QImage image = scene->grab();
    scene->save(image, "option_row_wide_three.png");
    // The card is 500 wide, centred; lines only between rows.
    EXPECT_EQ(scene->find("optionRow")->width(), 500);
    // The same row ends as on the narrow window, but without 39 above the group and 207 at its
    // end.
    EXPECT_EQ(lineRows(image, 500), QList<int>({95, 151}));
    EXPECT_TRUE(near(image.pixelColor(500, 60), Bg2));
    // The card spans x 250 to 750, so 251 lies just inside its left edge and 248 just outside.
    EXPECT_TRUE(near(image.pixelColor(251, 60), Bg2));
    EXPECT_TRUE(near(image.pixelColor(248, 60), Page));
    // Rounded at the top of the first row and the bottom of the last; square in between.
    EXPECT_TRUE(near(image.pixelColor(251, 41), Page));
    // The last row ends at 208, so this pixel is close to the card's bottom left corner, where the
    // rounding leaves the page visible.
    EXPECT_TRUE(near(image.pixelColor(251, 206), Page));
    EXPECT_TRUE(near(image.pixelColor(251, 120), Bg2));
    // The arc's centre is at (270, 60) with radius 20: this pixel is about 18.5 away and inside,
    // while (251, 41) is about 26 away and outside.
    EXPECT_TRUE(near(image.pixelColor(270, 41), Bg2)); // 20 in from the corner

    // One row: four rounded corners, no line.
    open({1000, 800}, group(1));
    const QImage one = scene->grab();
    scene->save(one, "option_row_wide_one.png");
    EXPECT_TRUE(lineRows(one, 500).isEmpty());
    EXPECT_TRUE(near(one.pixelColor(251, 41), Page));
    EXPECT_TRUE(near(one.pixelColor(251, 94), Page));
    EXPECT_TRUE(near(one.pixelColor(748, 94), Page));
    EXPECT_TRUE(near(one.pixelColor(500, 94), Bg2));
}

TEST_F(OptionRowTest, OutsideASectionAWideGroupKeepsEightDpAboveAndBelow)
{
    open({1000, 800}, group(2, false));
    // The extra 8 is part of the outer rows' height: the first item covers y 40 to 104 with its
    // card starting at 48, and the second covers 104 to 168 with its card ending at 160.
    EXPECT_EQ(scene->find("row0")->height(), 8 + 56);
    EXPECT_EQ(scene->find("row1")->height(), 56 + 8);
    const QImage image = scene->grab();
    EXPECT_TRUE(near(image.pixelColor(500, 44), Page));
    EXPECT_TRUE(near(image.pixelColor(500, 52), Bg2));
    // The first card ends at 104, so its line is at 103; the last row has none.
    EXPECT_EQ(lineRows(image, 500), QList<int>({103}));
}

TEST_F(OptionRowTest, ARowWithItsOwnBottomLineHasOneUnderTheLastRowTooInsideTheCard)
{
    // Wide, outside a section: the line under the last row lies inside its rounded card.
    open({1000, 800}, group(2, false, "bottomLine: true"));
    const QImage image = scene->grab();
    scene->save(image, "option_row_wide_bottom_line.png");
    // The second row's card ends at 160, which puts its own line at 159.
    EXPECT_EQ(lineRows(image, 500), QList<int>({103, 159}));
    EXPECT_TRUE(near(image.pixelColor(251, 159), Page)); // cut by the rounded corner
    EXPECT_TRUE(near(image.pixelColor(251, 103), Divider, 3)); // square between the rows

    // Under a row colour the line inside the bottom edge is covered; the one above is not.
    open({390, 400}, group(1, true, "bottomLine: true; rowColor: \"#ff0000\""));
    const QImage covered = scene->grab();
    // The row colour fills 40 to 96 and hides the line at 95, while the line at 39 lies outside
    // that rectangle.
    EXPECT_EQ(lineRows(covered, 200), QList<int>({39}));
    EXPECT_TRUE(near(covered.pixelColor(200, 95), QColor("#ff0000")));
}

TEST_F(OptionRowTest, AFlexibleRowGrowsWithItsContentAndAFixedOneDoesNot)
{
    open({390, 400}, R"(import QtQuick
        import Tanvex.Ui.Account.Account.Components
        Column {
            width: 390
            AppItemOptionBackground { objectName: "fixed"; isFirst: true; isLast: false
                Item { implicitHeight: 90 } }
            AppItemOptionBackground { objectName: "flexible"; isFirst: false; isLast: true; flexibleHeight: true
                Item { implicitHeight: 90 } }
            AppItemOptionBackground { objectName: "small"; isFirst: false; isLast: true; flexibleHeight: true
                Item { implicitHeight: 20 } }
        })");
    // The fixed row stays at 56 although its content is 90 high. A flexible row takes the larger
    // of 56 and its content, so 90 gives 90 and 20 gives 56.
    EXPECT_EQ(scene->find("fixed")->height(), 56);
    EXPECT_EQ(scene->find("flexible")->height(), 90);
    EXPECT_EQ(scene->find("small")->height(), 56);
}

// Puts a single InfoItemUI on the black page, both first and last, so on a wide window its card
// has four rounded corners.
class InfoItemTest : public OptionRowTest {
protected:
    void openRow(const QByteArray& properties, QSize window = {390, 200})
    {
        // Builds the scene here instead of calling open, because the context properties must exist
        // before the QML that names them is loaded.
        scene = std::make_unique<QmlTestScene>(window);
        auto* context = scene->engine().rootContext();
        context->setContextProperty("deviceTitle", QVariant::fromValue(common::text::TextData(
                                                       common::text::TextString{QStringLiteral("Device ID")})));
        context->setContextProperty("deviceValue", QVariant::fromValue(common::text::TextData(
                                                       common::text::TextString{QStringLiteral("A1B2-C3")})));
        // The properties are pasted into the item's body, where parent is the root rectangle; a
        // click action can therefore count in parent.clicks, which the tests read from the root.
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Ui.Account.Account.Components
            Rectangle {
                color: "#000000"
                property int clicks: 0
                InfoItemUI { objectName: "item"; y: 40; width: parent.width; isFirst: true; isLast: true
                    title: deviceTitle
                    )" + properties +
                                R"( }
            })"))
            << scene->errors().toStdString();
    }
    // The middle of an item in the row's coordinates.
    double middle(const char* name) const
    {
        QQuickItem* item = scene->find(QString::fromLatin1(name));
        // Mapping into the row removes the offset of 40 on the page, so the centre of a 56 high
        // row is 28.
        return item->mapToItem(scene->find("optionRow"), QPointF(0, item->height() / 2)).y();
    }
};

TEST_F(InfoItemTest, ATitleAloneIsCentredInTheRow)
{
    openRow("");
    EXPECT_FALSE(scene->find("infoItemValue")->isVisible());
    EXPECT_NEAR(middle("infoItemTitle"), 28, 1);
    EXPECT_EQ(scene->find("infoItemTitle")->property("text").toString(), "Device ID");
    EXPECT_EQ(scene->find("infoItemTitle")->property("color").value<QColor>(), QColor(Qt::white));
    const QPointF start = scene->find("infoItemTitle")->mapToItem(scene->find("optionRow"), QPointF(0, 0));
    EXPECT_EQ(start.x(), 12 + 4);
}

TEST_F(InfoItemTest, TwoLinesAreCentredTogetherAndTheSecondIsTheTintAtSixtyFivePercent)
{
    openRow(R"(value: deviceValue; tint: "#FA3B1E")");
    QQuickItem* title = scene->find("infoItemTitle");
    QQuickItem* value = scene->find("infoItemValue");
    ASSERT_TRUE(value->isVisible());
    const QPointF top = title->mapToItem(scene->find("optionRow"), QPointF(0, 0));
    const QPointF bottom = value->mapToItem(scene->find("optionRow"), QPointF(0, value->height()));
    // Measures from the title's top to the value's bottom, so the pair must be centred as one
    // block, not either text alone.
    EXPECT_NEAR((top.y() + bottom.y()) / 2, 28, 1);
    EXPECT_EQ(value->property("text").toString(), "A1B2-C3");
    EXPECT_EQ(title->property("color").value<QColor>(), QColor("#FA3B1E"));
    const QColor second = value->property("color").value<QColor>();
    // QColor::rgb() reports an opaque colour, so this compares the hue alone; the transparency is
    // checked separately below.
    EXPECT_EQ(second.rgb(), QColor("#FA3B1E").rgb());
    EXPECT_NEAR(second.alphaF(), 0.65, 0.01);
}

TEST_F(InfoItemTest, OnlyARowWithAClickActionTakesClicks)
{
    openRow("");
    // Click and hover are sent before the checks, so a row that wrongly reacted to the pointer
    // could show it in its level.
    scene->click(scene->find("optionRow"));
    scene->hover(scene->find("optionRow"));
    EXPECT_FALSE(scene->find("infoItemClickable")->isEnabled());
    EXPECT_EQ(scene->find("infoItemClickable")->property("level").toDouble(), 0);

    openRow("clickAction: () => parent.clicks += 1");
    // The paddings belong to the clickable area too.
    scene->click(scene->find("optionRow"), QPointF(4, 28));
    // The click landed 4 from the row's left edge, left of the texts, which start at 16. The count
    // began at 0 because openRow made a new scene.
    EXPECT_EQ(scene->root()->property("clicks").toInt(), 1);
}

TEST_F(InfoItemTest, OnAWideWindowThePressTintKeepsToTheCardsRoundedCorners)
{
    openRow(R"(clickAction: () => parent.clicks += 1; tint: "#FA3B1E")", {1000, 800});
    QQuickItem* row = scene->find("optionRow");
    // The positions below depend on this width: the row's point (250, 28) is (500, 68) in the
    // window.
    ASSERT_EQ(row->width(), 500);
    // The picture is taken while the button is held down, since the tint belongs to the press. The
    // release afterwards completes the click counted at the end.
    scene->press(row, QPointF(250, 28));
    const QImage pressed = scene->grab();
    scene->save(pressed, "info_item_wide_pressed.png");
    scene->release(row, QPointF(250, 28));
    // The card spans x 250..750, y 40..96; its corners are rounded by 20.
    const QColor middle = pressed.pixelColor(500, 68);
    // The tint's red is far above the card's, so a rise of more than 40 can't be mistaken for a
    // small rendering difference.
    EXPECT_GT(middle.red(), Bg2.red() + 40) << "the press tint shows";
    // One pixel in from each side of the card's corners, where a tint filling a plain rectangle
    // would colour the page.
    for (const QPoint corner : {QPoint(251, 41), QPoint(748, 41), QPoint(251, 94), QPoint(748, 94)}) {
        EXPECT_TRUE(near(pressed.pixelColor(corner), Page)) << corner.x() << ", " << corner.y();
    }
    EXPECT_EQ(scene->root()->property("clicks").toInt(), 1);
}

} // namespace
} // namespace tanvex::app
