/*
 * Drives the replier inside a real QML scene under a virtual clock and collects what its receiver
 * gets. Each test places the target, makes requests and then runs frames, because answers arrive
 * only as time advances and the scene renders. The cases cover a target at the origin, overlapping
 * requests and requests coming from a flow.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/presentation/accent/AccentInfoReplier.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AccentPlugin)

using namespace tanvex::common;
using namespace tanvex::common::accent;
using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// A 60 x 20 blue target with a white bar, at (x, y).
const char* const Scene = R"(import QtQuick
    import Tanvex.Presentation.Accent
    Rectangle {
        color: "#000000"
        Rectangle {
            id: target
            objectName: "target"
            x: 0; y: 0; width: 60; height: 20
            color: "#0000ff"
            Rectangle { x: 10; y: 8; width: 40; height: 4; color: "#ffffff" }
        }
        AccentInfoReplier { objectName: "replier"; target: target }
    })";

// The scene and the list of answers are rebuilt for each test, so counts start at zero.
class AccentInfoReplierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scene.load(Scene)) << scene.errors().toStdString();
        replier = qobject_cast<AccentInfoReplier*>(scene.findObject("replier"));
        ASSERT_NE(replier, nullptr);
        replier->setReceiver([this](const AccentInfo& info) { infos.push_back(info); });
    }
    // Lets frames and the picture's rendering happen.
    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // Time moves first, so that waits which have run out can resume when events are
            // processed; the grab then makes the scene render.
            clock->advanceBy(16);
            scene.processEvents();
            (void)scene.grab();
        }
    }
    QQuickItem* target() const { return scene.find("target"); }

    // Declared before the scene, so the clock is in place when the scene is built and outlives it.
    ScopedVirtualClock clock;
    QmlTestScene scene{{300, 200}};
    AccentInfoReplier* replier = nullptr;
    std::vector<AccentInfo> infos;
};

TEST_F(AccentInfoReplierTest, NoAnswerWhileTheTargetSitsAtTheOriginThenItsPictureAndPlace)
{
    replier->request();
    run(10);
    // The request is still waiting here, not dropped: moving the target below is enough to get its
    // answer.
    EXPECT_TRUE(infos.empty());
    target()->setPosition({120, 80});
    run(10);
    ASSERT_EQ(infos.size(), 1U);
    const double dpr = scene.window().effectiveDevicePixelRatio();
    EXPECT_EQ(infos[0].imageTopStart(dpr), QPointF(120, 80) * dpr);
    EXPECT_FALSE(infos[0].dpSize);
    // The picture is in pixels, so dividing by the ratio gives back the 60 x 20 of the QML item.
    EXPECT_EQ(infos[0].imageSize(dpr), QSizeF(60, 20));
    const QImage& picture = std::get<BitmapImage>(infos[0].imageInfo).bitmap;
    // (2, 2) lies outside the white bar, which covers x 10 to 50 and y 8 to 12; (30, 9) lies
    // inside it.
    EXPECT_EQ(picture.pixelColor(QPoint(2, 2) * dpr), QColor("#0000ff"));
    EXPECT_EQ(picture.pixelColor(QPoint(30, 9) * dpr), QColor("#ffffff"));
    EXPECT_FALSE(replier->capturing());
}

TEST_F(AccentInfoReplierTest, TwoQuickRequestsGiveOneAnswerForTheSecond)
{
    target()->setPosition({30, 40});
    replier->request();
    // No frame runs between the two calls.
    replier->request();
    run(10);
    EXPECT_EQ(infos.size(), 1U);
    EXPECT_FALSE(replier->capturing());
}

TEST_F(AccentInfoReplierTest, RequestsFromAStreamAreAnswered)
{
    target()->setPosition({30, 40});
    coroutines::MutableSharedFlow<int> requests(0, 4);
    replier->listen(requests.asSharedFlow().asFlow());
    // Gives the collector a frame to start before the value is emitted.
    run(1);
    requests.tryEmit(1);
    run(10);
    EXPECT_EQ(infos.size(), 1U);
}

} // namespace
