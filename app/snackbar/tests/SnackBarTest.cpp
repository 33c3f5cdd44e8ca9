/*
 * Checks the snack bar's colours as plain values, then its look and behaviour in a real QML scene
 * under a virtual clock. The fixture loads a black window with a click-counting area beneath the
 * bar; tests set a message, advance the clock and read properties or grabbed pixels. Time moves by
 * explicit steps, so a fade can be inspected partway through.
 */
#include "app/snackbar/SnackBarColors.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML plugins must be imported by name, or the linker may drop them and the
// scene's imports fail to resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_App_SnackbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::SnackBarInfo;
using common::presentation::testing::QmlTestScene;
using common::text::TextString;

TEST(SnackBarColors, FollowTheMessageType)
{
    EXPECT_EQ(color(SnackBarInfo::Info).argb, 0xFF2E3038u);
    EXPECT_EQ(shadowColor(SnackBarInfo::Info).argb, 0xFF2E3038u);
    EXPECT_EQ(color(SnackBarInfo::Success).argb, 0xFF00961Cu);
    EXPECT_EQ(shadowColor(SnackBarInfo::Success).argb, 0xFF00961Cu);
    EXPECT_EQ(color(SnackBarInfo::Error).argb, 0xFF7B1000u);
    // Error is the one type whose shadow differs from its bubble.
    EXPECT_EQ(shadowColor(SnackBarInfo::Error).argb, 0xFF1D1F28u);
}

class SnackBarTest : public ::testing::Test {
protected:
    SnackBarTest()
    {
        testing::useIdentity(false);
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.App.Snackbar
            Rectangle { color: "black"
                property int clicks: 0
                MouseArea { objectName: "below"; anchors.fill: parent; onClicked: parent.clicks++ }
                SnackBar { objectName: "snackBar"; anchors.fill: parent } })"))
            << scene.errors().toStdString();
        bar = scene.find("snackBar");
    }
    ~SnackBarTest() override
    {
        // The scene goes first, while the clock member still exists; `scene` and `bar` dangle from
        // here on.
        holder.reset();
        // No event loop runs here, so objects released with deleteLater would otherwise outlive
        // the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void show(std::optional<SnackBarInfo> info)
    {
        // An empty optional becomes an invalid QVariant, which is how QML is told there is no
        // message.
        bar->setProperty("snackBarInfo", info ? QVariant::fromValue(*info) : QVariant());
    }
    QQuickItem* bubble() { return bar->property("bubble").value<QQuickItem*>(); }

    // Declared before the scene, so it is in place when the QML loads and is destroyed after it.
    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(360, 240));
    // Bound to what `holder` owns, so `holder` has to be declared first.
    QmlTestScene& scene = *holder;
    QQuickItem* bar = nullptr;
};

TEST_F(SnackBarTest, NothingIsShownWithoutAMessageAndClicksAlwaysPass)
{
    EXPECT_FALSE(bubble());
    EXPECT_EQ(scene.grab().pixelColor(180, 90), QColor(Qt::black));
    show(SnackBarInfo::info(TextString{QStringLiteral("Copied")}));
    // 500 ms is past the 400 ms fade, so the bubble has settled.
    clock->advanceBy(500);
    ASSERT_TRUE(bubble());
    scene.click(bubble());
    scene.click(bar, {10, 200});
    // One click landed on the bubble and one on the bar's empty area; both must reach the mouse
    // area below, giving 2.
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 2);
}

TEST_F(SnackBarTest, AnErrorIsRedDeepWithABg1ShadowBelowIt)
{
    show(SnackBarInfo::error(TextString{QStringLiteral("Something went wrong")}));
    clock->advanceBy(500);
    auto* b = bubble();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->y(), 68);
    const QImage image = scene.grab();
    scene.save(image, "snackbar_error.png");
    const QPointF topLeft = b->mapToScene({0, 0});
    EXPECT_EQ(image.pixelColor(static_cast<int>(topLeft.x() + b->width() / 2), static_cast<int>(topLeft.y() + 5)),
              QColor(0x7B, 0x10, 0x00));
    // The bg1 shadow shows below the bubble, more than above it.
    const int x = static_cast<int>(topLeft.x() + b->width() / 2);
    // Over the black window any blue comes from the shadow, and blue is the strongest channel of
    // bg1 (0x28, against 0x1D red and 0x1F green). Both samples lie 4 px outside the bubble, so
    // the brighter one shows which way the shadow falls.
    const QColor below = image.pixelColor(x, static_cast<int>(topLeft.y() + b->height() + 4));
    const QColor above = image.pixelColor(x, static_cast<int>(topLeft.y() - 4));
    EXPECT_GT(below.blue(), above.blue());
}

TEST_F(SnackBarTest, OneFadeOf400MsGoesFromOneMessageToTheNextAndAnEqualMessageDoesNotFade)
{
    const auto success = SnackBarInfo::success(TextString{QStringLiteral("Saved")});
    show(success);
    clock->advanceBy(500);
    scene.processEvents();
    EXPECT_FALSE(bar->property("fading").toBool());
    // The same value set again must not start a fade.
    show(success);
    EXPECT_FALSE(bar->property("fading").toBool());

    show(SnackBarInfo::info(TextString{QStringLiteral("Copied")}));
    EXPECT_TRUE(bar->property("fading").toBool());
    clock->advanceBy(200);
    // Halfway: the green bubble fading out under the grey one fading in, never the bare window.
    auto* b = bubble();
    // Kept in scene coordinates, so the same point is sampled again after the fade.
    const QPointF p = b->mapToScene({b->width() / 2, 10});
    EXPECT_NE(scene.grab().pixelColor(p.toPoint()), QColor(Qt::black));
    // 200 + 210 = 410 ms, just past the end of the fade.
    clock->advanceBy(210);
    scene.processEvents();
    EXPECT_FALSE(bar->property("fading").toBool());
    // The settled colour is Info's bg2, with no green left over it.
    EXPECT_EQ(scene.grab().pixelColor(p.toPoint()), QColor(0x2E, 0x30, 0x38));
}

TEST_F(SnackBarTest, ALongTextWrapsAndKeeps10DpFromTheSides)
{
    show(SnackBarInfo::info(
        TextString{QStringLiteral("The connection was lost while the settings were saved; they will be saved again")}));
    clock->advanceBy(500);
    auto* b = bubble();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x(), 10);
    // The window is 360 wide, so 10 on each side leaves 340.
    EXPECT_EQ(b->width(), 360 - 20);
    EXPECT_GE(b->findChild<QQuickItem*>("snackBarText")->property("lineCount").toInt(), 2);
}

} // namespace
} // namespace tanvex::app
