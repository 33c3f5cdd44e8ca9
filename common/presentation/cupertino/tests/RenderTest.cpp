#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <gtest/gtest.h>

using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// Pixels of the grabbed image at window coordinates (the software renderer grabs at 1x).
QColor at(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

// `c` at `alpha` over white.
int overWhite(int channel, double alpha)
{
    return static_cast<int>(std::lround(255.0 * (1 - alpha) + channel * alpha));
}

void expectNear(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name(QColor::HexArgb).toStdString();
}

class RenderTest : public ::testing::Test {
protected:
    tanvex::common::coroutines::ScopedVirtualClock clock;
};

TEST_F(RenderTest, SwitchesInTheirStatesWithTheColoursAndSizesOfTheKit)
{
    QmlTestScene scene({200, 60});
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        Rectangle {
            color: "white"
            CupertinoTheme {
                anchors.fill: parent
                colorScheme: CupertinoTokens.lightColorScheme()
                CupertinoSwitch { x: 10; y: 10; checked: false }
                CupertinoSwitch { x: 70; y: 10; checked: true }
                CupertinoSwitch { x: 130; y: 10; checked: true; enabled: false }
            }
        }
    )")) << scene.errors().toStdString();
    const QImage img = scene.grab();
    scene.save(img, QStringLiteral("cupertino_switches.png"));
    // off: grey track at alpha 0.33 on the right, thumb on the left
    expectNear(at(img, 10 + 51 - 7, 25),
               QColor(overWhite(0x7F, 84 / 255.0), overWhite(0x7F, 84 / 255.0), overWhite(0x7F, 84 / 255.0)));
    expectNear(at(img, 10 + 2 + 13, 25), Qt::white);
    // on: system green on the left, thumb on the right
    expectNear(at(img, 70 + 7, 25), QColor(0x34, 0xC7, 0x59));
    expectNear(at(img, 70 + 51 - 2 - 13, 25), Qt::white);
    // disabled on: green at alpha 0.33
    expectNear(at(img, 130 + 7, 25),
               QColor(overWhite(0x34, 84 / 255.0), overWhite(0xC7, 84 / 255.0), overWhite(0x59, 84 / 255.0)));
    // the pill: outside the rounded corner is the background
    expectNear(at(img, 70, 10), Qt::white);
    // enabled thumbs cast a shadow below them; the disabled one does not
    EXPECT_LT(at(img, 70 + 51 - 2 - 13, 10 + 2 + 27 + 2).red(), at(img, 130 + 51 - 2 - 13, 10 + 2 + 27 + 2).red());
}

TEST_F(RenderTest, ActivityIndicatorsAtRestAndHalfway)
{
    QmlTestScene scene({100, 50});
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        Rectangle {
            color: "white"
            CupertinoActivityIndicator { x: 10; y: 10 }
            CupertinoActivityIndicator { x: 60; y: 10; progress: 0.5 }
        }
    )")) << scene.errors().toStdString();
    const QImage img = scene.grab();
    scene.save(img, QStringLiteral("cupertino_activity_indicator.png"));
    // Spinner, head at 0: the petal pointing up (180 degrees) is fully lit, the one pointing
    // down (0 degrees) only idle at 0.1.
    expectNear(at(img, 25, 10 + 3), QColor(0x7F, 0x7F, 0x7F), 6);
    expectNear(at(img, 25, 10 + 27), QColor(overWhite(0x7F, 0.1), overWhite(0x7F, 0.1), overWhite(0x7F, 0.1)), 6);
    // Progress 0.5, swung to -88 degrees: petals 0..3 lit; the layer turns the first one
    // (pointing down) to point right.
    expectNear(at(img, 60 + 27, 25), QColor(0x7F, 0x7F, 0x7F), 8);
    // petal 4 (pointing up before the swing, left after it) stays dark
    expectNear(at(img, 60 + 3, 25), Qt::white, 8);
}

TEST_F(RenderTest, PressedButtonShowsTheKitIndication)
{
    QmlTestScene scene({160, 60});
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        import Tanvex.Presentation.Cupertino
        Rectangle {
            color: "white"
            CupertinoTheme {
                anchors.fill: parent
                colorScheme: CupertinoTokens.lightColorScheme()
                Button {
                    id: button
                    objectName: "button"
                    x: 10; y: 10; width: 140; height: 40
                    text: "Connect"
                    property int pressId: 0
                    InteractionSource { id: source }
                    onPressedChanged: {
                        if (pressed) pressId = source.press()
                        else source.release(pressId)
                    }
                    background: Rectangle {
                        color: "white"
                        border.color: CupertinoTheme.colorScheme.separator
                        radius: CupertinoTheme.shapes.small
                        CupertinoIndication { anchors.fill: parent; interactionSource: source }
                    }
                    contentItem: Text {
                        text: button.text
                        color: CupertinoTheme.colorScheme.accent
                        font.pixelSize: CupertinoTheme.typography.body.fontSize
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    )")) << scene.errors().toStdString();
    auto* button = scene.find(QStringLiteral("button"));
    ASSERT_NE(button, nullptr);
    const QImage idle = scene.grab();
    scene.save(idle, QStringLiteral("cupertino_button_idle.png"));
    expectNear(at(idle, 16, 30), Qt::white);
    scene.press(button);
    clock->advanceBy(300);
    const QImage pressed = scene.grab();
    scene.save(pressed, QStringLiteral("cupertino_button_pressed.png"));
    // black at 0.1 over the white background
    expectNear(at(pressed, 16, 30), QColor(overWhite(0, 0.1), overWhite(0, 0.1), overWhite(0, 0.1)));
    scene.release(button);
    clock->advanceBy(300);
    expectNear(at(scene.grab(), 16, 30), Qt::white);
}

} // namespace
