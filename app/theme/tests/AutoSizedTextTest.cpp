/*
 * Loads one auto-sized text, 120 wide, from an inline QML scene and reads back the size, line
 * height and line count it settles on. The fixture's load builds the scene, finds the item and
 * lets its shrinking finish before the tests look at it. Checks made after a later property change
 * need another call to settle first.
 */
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <cmath>

using tanvex::common::presentation::testing::QmlTestScene;

namespace {

class AutoSizedTextTest : public ::testing::Test {
protected:
    QQuickItem* load(const QByteArray& text, int maxLines = 1)
    {
        // EXPECT is used because ASSERT needs a function returning void; the tests check the
        // returned pointer themselves. The text is pasted unescaped into a QML string literal, so
        // a quote or backslash in it would change the QML.
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.App.Theme
            Item { AutoSizedText { objectName: "t"; width: 120; fontPixelSize: 20; lineHeightPx: 24
                                   maxLines: )" +
                               QByteArray::number(maxLines) + R"(; text: ")" + text + R"(" } })"))
            << scene.errors().toStdString();
        auto* t = scene.find("t");
        settle();
        return t;
    }
    // Lets the shrink passes run (each is scheduled after a layout).
    void settle()
    {
        for (int i = 0; i < 60; ++i) {
            QCoreApplication::processEvents();
        }
    }
    QmlTestScene scene{{300, 200}};
};

TEST_F(AutoSizedTextTest, ATextThatFitsKeepsItsSize)
{
    auto* t = load("Connect");
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->property("currentPixelSize").toDouble(), 20);
    EXPECT_EQ(t->property("lineCount").toInt(), 1);
}

TEST_F(AutoSizedTextTest, AnOverlongTextShrinksInTenPercentStepsUntilItFits)
{
    auto* t = load("Connect to the fastest server now");
    ASSERT_TRUE(t);
    const double size = t->property("currentPixelSize").toDouble();
    EXPECT_LT(size, 20);
    // Solves size = 20 x 0.9^n for n: a size of 16.2 gives n = 2. A size off the ten percent
    // ladder gives a fraction and misses its rounded value.
    const double steps = std::log(size / 20) / std::log(0.9);
    EXPECT_NEAR(steps, std::round(steps), 1e-6); // 20 x 0.9^n
    EXPECT_NEAR(t->property("currentLineHeight").toDouble() / size, 24.0 / 20.0, 1e-9);
    EXPECT_EQ(t->property("lineCount").toInt(), 1);

    // a shorter text and a new starting style keep the size reached
    t->setProperty("text", "Go");
    t->setProperty("fontPixelSize", 30);
    settle();
    EXPECT_DOUBLE_EQ(t->property("currentPixelSize").toDouble(), size);
}

TEST_F(AutoSizedTextTest, WithTwoLinesAllowedItStopsAtTwoLines)
{
    auto* t = load("Connect to the fastest server now and stay safe", 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->property("lineCount").toInt(), 2);
    const double size = t->property("currentPixelSize").toDouble();
    EXPECT_LT(size, 20);
    const double steps = std::log(size / 20) / std::log(0.9);
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
}

} // namespace
