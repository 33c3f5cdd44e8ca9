/*
 * Checks the icon set at three levels: a table drives one parameterised test over 27 icons, single
 * tests pin the lookup rules and two shapes, and a last one paints a sheet. The parameterised test
 * looks an icon up by name, compares its data with the row, then renders it and counts opaque
 * pixels. The sheet joins both name lists, so it fails when a listed name cannot be looked up.
 */
#include "common/presentation/cupertino/CupertinoIcons.h"
#include "tests/support/CaseText.h"
#include "tests/support/TestOutput.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tanvex::common::cupertino;

namespace {

struct IconCase {
    const char* name;
    double width;
    double height;
    std::size_t paths;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of IconCase; without it a failing case would be shown as raw bytes.
void PrintTo(const IconCase& c, std::ostream* os)
{
    *os << c.name << " " << c.width << "x" << c.height << ", " << c.paths << " paths";
}

class CupertinoIconsTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(CupertinoIconsTest, SizeViewportPathsAndFill)
{
    const auto& c = GetParam();
    const VectorImage* icon = CupertinoIcons::byName(QString::fromLatin1(c.name));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, QString::fromLatin1(c.name));
    EXPECT_DOUBLE_EQ(icon->defaultSize.width(), c.width);
    EXPECT_DOUBLE_EQ(icon->defaultSize.height(), c.height);
    EXPECT_EQ(icon->viewport, icon->defaultSize);
    EXPECT_FALSE(icon->autoMirror);
    ASSERT_EQ(icon->paths.size(), c.paths);
    const QRectF viewport(QPointF(0, 0), icon->viewport);
    for (const auto& p : icon->paths) {
        // fill holds the colour only: the invisible first path of PlusCircle passes here too,
        // because its transparency sits in fillAlpha.
        EXPECT_EQ(p.fill.rgba(), 0xFF000000u);
        EXPECT_EQ(p.strokeWidth, 0.0);
        EXPECT_FALSE(p.path.isEmpty());
        EXPECT_TRUE(viewport.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p.path.boundingRect())) << c.name;
    }
    // Something visible is drawn.
    const QImage img = icon->render(icon->defaultSize * 2);
    // Counts pixels more than half opaque at twice the default size, so a faint antialiased fringe
    // does not pass as a drawing.
    int ink = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            ink += qAlpha(img.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20) << c.name;
}

// The last argument names each test after its icon, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Icons, CupertinoIconsTest,
    ::testing::Values(IconCase{"ArrowClockwise", 20.707, 28.043, 1}, IconCase{"Checkmark", 20.1914, 20.6836, 1},
                      IconCase{"CheckmarkCircle", 23.9062, 23.918, 2}, IconCase{"ChevronBackward", 11.4609, 20.3555, 1},
                      IconCase{"ChevronDown", 20.3555, 12.4805, 1}, IconCase{"ChevronForward", 11.4609, 20.3555, 1},
                      IconCase{"ChevronUp", 20.3555, 12.4102, 1}, IconCase{"Envelope", 25.875, 20.2148, 1},
                      IconCase{"ExclamationmarkTriangle", 24.5625, 22.3945, 2},
                      IconCase{"Gearshape", 25.0781, 25.0664, 1}, IconCase{"InfoCircle", 23.9062, 23.918, 2},
                      IconCase{"Magnifyingglass", 22.8984, 23.1211, 1}, IconCase{"Paperplane", 24.5508, 25.9102, 1},
                      IconCase{"Pencil", 18.6677, 18.9746, 1}, IconCase{"Person", 20.4727, 22.0898, 1},
                      IconCase{"PlusCircle", 23.9062, 23.918, 3}, IconCase{"SquareAndArrowUp", 20.8008, 28.1836, 2},
                      IconCase{"Trash", 22.6875, 28.1836, 1}, IconCase{"Xmark", 18.583, 18.5948, 1},
                      IconCase{"HandRaisedSlash", 23.3408, 26.8711, 2}, IconCase{"Headphones", 23.8594, 24.8555, 1},
                      IconCase{"MessageBadge", 26.5781, 24.5508, 2}, IconCase{"Power", 23.9062, 25.2773, 1},
                      IconCase{"SquareOnSquare", 24.7969, 24.5742, 2}, IconCase{"Timer", 23.9062, 23.918, 2},
                      IconCase{"TrayAndArrowDown", 27.6328, 27.1289, 2}, IconCase{"WifiSlash", 26.986, 25.1016, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CupertinoIconSetTest, NamesOfBothSetsAndUnknownName)
{
    // 19 and 8 add up to the 27 rows above; a new icon needs a row there and a new count here.
    EXPECT_EQ(CupertinoIcons::standardNames().size(), 19);
    EXPECT_EQ(CupertinoIcons::extendedNames().size(), 8);
    EXPECT_EQ(CupertinoIcons::byName(QStringLiteral("Nope")), nullptr);
    // Comparing addresses shows that lookup hands out the accessor's own object rather than a
    // copy.
    EXPECT_EQ(&CupertinoIcons::ChevronBackward(), CupertinoIcons::byName(QStringLiteral("ChevronBackward")));
}

TEST(CupertinoIconSetTest, PlusCircleDrawsLikeItsTwoVisiblePaths)
{
    const VectorImage& plus = CupertinoIcons::PlusCircle();
    // A copy, because the erase below must not touch the shared icon.
    VectorImage visible = plus;
    visible.paths.erase(visible.paths.begin());
    EXPECT_EQ(plus.paths[0].fillAlpha, 0.0);
    EXPECT_EQ(plus.paths[0].strokeAlpha, 0.0);
    EXPECT_EQ(plus.paths[0].path.boundingRect(), QRectF(QPointF(0, 0), plus.viewport));
    EXPECT_EQ(plus.render(plus.defaultSize * 3, Qt::white), visible.render(visible.defaultSize * 3, Qt::white));
}

TEST(CupertinoIconSetTest, ChevronBackwardPointsLeftAndTintsWhite)
{
    const QImage img = CupertinoIcons::ChevronBackward().render({11.4609 * 4, 20.3555 * 4}, Qt::white);
    // The tip sits on the left edge, halfway down; the open side on the right is empty in the middle.
    EXPECT_GT(qAlpha(img.pixel(2, img.height() / 2)), 128);
    EXPECT_EQ(qAlpha(img.pixel(img.width() - 3, img.height() / 2)), 0);
    EXPECT_EQ(QColor(img.pixel(2, img.height() / 2)).rgb() & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace

namespace {

TEST(CupertinoIconSetTest, SheetOfAllIconsForALook)
{
    const QStringList names = CupertinoIcons::standardNames() + CupertinoIcons::extendedNames();
    const int cell = 90;
    const double scale = 3.0;
    // Nine columns by three rows hold exactly 27 icons; a 28th would get row 3 and land below the
    // image. At scale 3 the tallest, 28.1836, becomes about 84.6 and still fits a 90 pixel cell.
    QImage sheet(cell * 9, cell * 3, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        const VectorImage* icon = CupertinoIcons::byName(names[i]);
        ASSERT_NE(icon, nullptr);
        const QSizeF size = icon->defaultSize * scale;
        const int row = i / 9;
        // Centres the icon in its cell: index 10 gives column 1, row 1, so its cell starts at (90,
        // 90).
        const QPointF origin((i % 9) * cell + (cell - size.width()) / 2, row * cell + (cell - size.height()) / 2);
        icon->paint(p, QRectF(origin, size), QColor::fromRgba(0xFF1D1F28));
    }
    p.end();
    EXPECT_TRUE(sheet.save(tanvex::tests::testOutputPath(QStringLiteral("cupertino_icons.png"))));
}

} // namespace
