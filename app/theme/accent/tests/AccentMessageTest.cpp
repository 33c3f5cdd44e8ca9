/*
 * Loads the accent overlay and the close button into a QML test scene and checks their geometry,
 * colours, taps and fades. The fixture waits for the text resolver and provides it to the scene's
 * engine; each test then loads its own QML, finds items by objectName and reads positions and
 * grabbed pixels. Taps are observed through counter properties on the root item, and the fade test
 * moves time by hand.
 */
#include "app/texts/AppTextsQml.h"
#include "app/texts/CommonXplTextResolver.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/AppUtilsImpl.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML modules have to be imported by name, or the linker may drop them and the
// QML imports fail.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)

using namespace tanvex;
using namespace tanvex::app;
using namespace tanvex::common;
using tanvex::common::presentation::testing::pixelsDifferingFromBaseline;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// Member order matters: scene is a reference into holder, so holder must be declared first.
// TearDown empties holder, after which scene must not be used.
class AccentMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resolver = std::make_shared<CommonXplTextResolver>(std::make_shared<presentation::AesCbcTextCipher>(),
                                                           std::make_shared<utils::AppUtilsImpl>(nullptr),
                                                           XplTextBundleFiles{}, scope);
        ASSERT_TRUE(coroutines::processEventsUntil([&]() { return resolver->revision().value() > 0; }));
        // A copy of the shared pointer goes into the lambda, so the resolver lives as long as the
        // callback does. The requested language is ignored and "en" is used, which keeps the
        // pictures independent of the system's locale.
        auto r = resolver;
        AppTextsQml::provideFor(&scene.engine(),
                                LocaleResTextResolver([r](const QString& k, const QString&, const QStringList& a) {
                                    return r->get(k, "en", a);
                                }));
    }
    void TearDown() override
    {
        // The scene graph drops its textures with deferred deletes: run them before the process ends.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs after TearDown, so the scene is already gone, and before the members are destroyed, so
    // the scope is cancelled while the resolver still exists.
    ~AccentMessageTest() override { scope.cancel(); }

    // Builds the QML around a 60 x 40 target at (120, targetY). The red rectangle plays the real
    // target and lies under the overlay; targetDelegate draws a green one in its place, so red in
    // a picture means that the overlay doesn't cover it. placement is pasted in as an enum name,
    // "Below" or "Above".
    QByteArray overlay(const char* placement, int targetY)
    {
        return QByteArray(R"(import QtQuick
            import Tanvex.App.Theme.Accent
            Item {
                property int outside: 0
                property int image: 0
                property int hidden: 0
                Rectangle { x: 120; y: )") +
               QByteArray::number(targetY) + R"(; width: 60; height: 40; color: "red" }
                AccentMessageContent {
                    objectName: "overlay"
                    anchors.fill: parent
                    targetTopLeft: Qt.point(120, )" +
               QByteArray::number(targetY) + R"()
                    targetSize: Qt.size(60, 40)
                    placement: AccentPlacement.)" +
               placement + R"(
                    outSideDismissable: false
                    targetDelegate: Rectangle { color: "#2EB85C"
                        Rectangle { anchors.centerIn: parent; width: 30; height: 4; color: "white" } }
                    onOutsideClick: parent.outside++
                    onImageAction: parent.image++
                    onHide: parent.hidden++
                }
            })";
    }

    coroutines::CoroutineScope scope = coroutines::CoroutineScope::create(true);
    std::shared_ptr<CommonXplTextResolver> resolver;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 640));
    QmlTestScene& scene = *holder;
};

// The target spans x 120 to 180 and y 100 to 140: the tail starts at its centre, 150, and 8 below
// it, at 148. A 400 px scene isn't wide, so the bubble's outer width is all of it.
TEST_F(AccentMessageTest, BelowTheTarget)
{
    ASSERT_TRUE(scene.load(overlay("Below", 100))) << scene.errors().toStdString();
    const QImage image = scene.grab();
    scene.save(image, "accent_below.png");
    EXPECT_LT(pixelsDifferingFromBaseline(image, "app/theme/accent/tests/baselines/accent_below.png", 48),
              400 * 640 / 200);
    auto* tail = scene.find("accentTail");
    auto* bubble = scene.find("accentBubble");
    ASSERT_TRUE(tail && bubble);
    EXPECT_EQ(tail->x(), 150);
    EXPECT_EQ(tail->y(), 148);
    EXPECT_EQ(tail->width(), 14);
    EXPECT_EQ(bubble->x(), 0);
    EXPECT_EQ(bubble->y(), 156); // round(148 + 7.5)
    EXPECT_EQ(bubble->width(), 400);
    EXPECT_GT(bubble->height(), 60);
    // backdrop covers the red stand-in; the bubble is bg2
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x10, 0x10, 0x10));
    EXPECT_EQ(image.pixelColor(20, 200), QColor(0x2E, 0x30, 0x38));
    EXPECT_EQ(image.pixelColor(8, 200), QColor(0x10, 0x10, 0x10)); // side margin
    EXPECT_EQ(image.pixelColor(157, 147 + 6), QColor(0x2E, 0x30, 0x38)); // the tail's body
}

// The tail's top is 420 - 16 = 404, and the tail is turned by 180 degrees to point down at the
// target. For a whole bubble height, the bottom at 404.5 rounds up to 405.
TEST_F(AccentMessageTest, AboveTheTargetAndTaps)
{
    ASSERT_TRUE(scene.load(overlay("Above", 420))) << scene.errors().toStdString();
    const QImage image = scene.grab();
    scene.save(image, "accent_above.png");
    EXPECT_LT(pixelsDifferingFromBaseline(image, "app/theme/accent/tests/baselines/accent_above.png", 48),
              400 * 640 / 200);
    auto* tail = scene.find("accentTail");
    auto* bubble = scene.find("accentBubble");
    ASSERT_TRUE(tail && bubble);
    EXPECT_EQ(tail->y(), 404);
    EXPECT_EQ(tail->rotation(), 180);
    EXPECT_EQ(bubble->y() + bubble->height(), 405); // bottom 0.5 dp below the tail's top, rounded
    // Taps: the bubble and the backdrop only report (not dismissable); the target closes.
    QQuickItem* root = scene.root();
    scene.click(bubble);
    scene.click(scene.find("accentBackdrop"), {10, 10});
    EXPECT_EQ(root->property("outside").toInt(), 2);
    EXPECT_EQ(root->property("hidden").toInt(), 0);
    scene.click(scene.find("accentTarget"));
    EXPECT_EQ(root->property("image").toInt(), 1);
    EXPECT_EQ(root->property("hidden").toInt(), 1);
    EXPECT_EQ(root->property("outside").toInt(), 2);
}

TEST_F(AccentMessageTest, TheMessageFadesInAndOutAndAnEqualItemChangesNothing)
{
    // In place before the scene loads, so the fade advances only when the test says so and each
    // grab sees a known moment.
    coroutines::ScopedVirtualClock clock;
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.App.Theme.Accent
        Rectangle { color: "#202020"; property int hides: 0
            function item() { return { targetTopLeft: Qt.point(100, 100), targetSize: Qt.size(40, 40),
                                       placement: AccentPlacement.Below, outSideDismissable: true } }
            AccentMessageUI { objectName: "ui"; anchors.fill: parent; onHide: parent.hides++ } })"))
        << scene.errors().toStdString();
    auto* ui = scene.find("ui");
    ASSERT_TRUE(ui);
    EXPECT_EQ(scene.grab().pixelColor(5, 5), QColor(0x20, 0x20, 0x20)); // no item: nothing drawn
    QVariant item;
    QMetaObject::invokeMethod(scene.root(), "item", Q_RETURN_ARG(QVariant, item));
    ui->setProperty("item", item);
    // Half of the 300 ms fade: the colour must lie strictly between the plain background, 0x20,
    // and the covered one, 0x10. The next 200 ms pass the end.
    clock->advanceBy(150);
    const QColor half = scene.grab().pixelColor(5, 5);
    EXPECT_LT(half.red(), 0x20);
    EXPECT_GT(half.red(), 0x10);
    clock->advanceBy(200);
    EXPECT_EQ(scene.grab().pixelColor(5, 5), QColor(0x10, 0x10, 0x10));
    // item() returns a new object with the same values, so the equality tested is that of the
    // contents, not of the object.
    QMetaObject::invokeMethod(scene.root(), "item", Q_RETURN_ARG(QVariant, item));
    ui->setProperty("item", item); // equal: no new fade
    EXPECT_EQ(scene.grab().pixelColor(5, 5), QColor(0x10, 0x10, 0x10));
    scene.click(ui, {5, 5}); // the backdrop: dismissable
    EXPECT_EQ(scene.root()->property("hides").toInt(), 1);
    // Setting item to null takes the message away; 350 ms covers the whole fade-out.
    ui->setProperty("item", QVariant::fromValue(nullptr));
    clock->advanceBy(350);
    EXPECT_EQ(scene.grab().pixelColor(5, 5), QColor(0x20, 0x20, 0x20));
    scene.click(ui, {5, 5}); // gone: nothing takes the tap any more
    EXPECT_EQ(scene.root()->property("hides").toInt(), 1);
}

// The circle has radius 18 around (18, 18). The tap at (18, 2) is 16 from the centre and counts;
// the one at (1, 1) is about 24 away and doesn't.
TEST_F(AccentMessageTest, CloseButtonTakesTapsInsideItsCircle)
{
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.App.Theme.Accent
        Rectangle { color: "#2E3038"; property int clicks: 0
            CloseButton { objectName: "close"; x: 20; y: 20; onClicked: parent.clicks++ } })"))
        << scene.errors().toStdString();
    auto* close = scene.find("close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->width(), 36);
    scene.click(close, {18, 2}); // in the 6 dp ring
    scene.click(close, {1, 1}); // the corner is outside the circle
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1);
    const QImage image = scene.grab();
    EXPECT_GT(image.pixelColor(20 + 18, 20 + 18).red(), 240); // the cross's centre is white
    EXPECT_EQ(image.pixelColor(20 + 8, 20 + 18), QColor(0x2E, 0x30, 0x38));
}

} // namespace
