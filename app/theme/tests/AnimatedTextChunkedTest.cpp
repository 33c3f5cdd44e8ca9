/*
 * Drives AnimatedTextChunked with a virtual clock and checks when a swap between the old and the
 * new text starts, when it is over and what height blank text takes. Each test loads one item,
 * changes its properties, advances the clock and then reads the item's animating property, height
 * or pixels.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using tanvex::common::presentation::testing::QmlTestScene;

namespace {

class AnimatedTextChunkedTest : public ::testing::Test {
protected:
    // props is pasted into the item's body. A failed load doesn't stop the test here, since ASSERT
    // macros need a function returning void, so callers check the pointer.
    QQuickItem* load(const QByteArray& props)
    {
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.App.Theme
            Rectangle { color: "black"
                AnimatedTextChunked { objectName: "t"; font.pixelSize: 16; )" +
                               props + R"( } })"))
            << scene.errors().toStdString();
        return scene.find("t");
    }
    // Declared before scene, so it is in place when the scene is created and outlives it.
    tanvex::common::coroutines::ScopedVirtualClock clock;
    QmlTestScene scene{{300, 120}};
};

TEST_F(AnimatedTextChunkedTest, TheFirstTextAndAnEqualOneStartNoSwap)
{
    auto* t = load(R"(text: "Connected"; color: "white")");
    ASSERT_TRUE(t);
    clock->advanceBy(16);
    EXPECT_FALSE(t->property("animating").toBool());
    t->setProperty("text", "Connected");
    clock->advanceBy(16);
    EXPECT_FALSE(t->property("animating").toBool());
    EXPECT_GT(t->height(), 10);
}

TEST_F(AnimatedTextChunkedTest, AColourChangeAloneSwapsAndTheOldTextLeaves)
{
    auto* t = load(R"(text: "Connected"; color: "white")");
    ASSERT_TRUE(t);
    clock->advanceBy(16);
    // The text stays the same, so only the colour can start the swap.
    t->setProperty("color", QColor(Qt::red));
    clock->advanceBy(16);
    EXPECT_TRUE(t->property("animating").toBool());
    clock->advanceBy(2000);
    QCoreApplication::processEvents(); // the finished pair is dropped after the frame
    EXPECT_FALSE(t->property("animating").toBool());
    const QImage image = scene.grab();
    bool red = false;
    for (int x = 0; x < 100 && !red; ++x) {
        for (int y = 0; y < 30 && !red; ++y) {
            const QColor c = image.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60;
        }
    }
    EXPECT_TRUE(red);
}

TEST_F(AnimatedTextChunkedTest, ABlankTextIsASpace)
{
    auto* t = load(R"(text: " \t"; color: "white")");
    ASSERT_TRUE(t);
    clock->advanceBy(2000);
    EXPECT_NEAR(t->height(), 25.2, 0.6);
    t->setProperty("fontSize", 20);
    t->setProperty("text", "\u00a0");
    clock->advanceBy(2000);
    EXPECT_NEAR(t->height(), 36, 0.6);
}

} // namespace
