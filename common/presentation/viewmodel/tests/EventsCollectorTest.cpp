/*
 * Runs view models against real QML scenes: one test lets an EventsCollector item take events, the
 * other binds to a state property and calls back into the view model. Events travel from the
 * producer's queue through the collector into a QML array that the test reads back, so the virtual
 * clock is run before received events are checked. Each view model is declared before its scene,
 * so the QML side that points to it is destroyed first.
 */
#include "ScreenVM.h"
#include "TestViewModels.h"

#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Makes the statically linked module known to the QML engine; the import in the first scene needs
// it.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ViewModelPlugin)

using namespace tanvex::common;
using namespace tanvex::common::presentation;
using namespace tanvex::common::presentation::tests;

namespace {

TEST(EventsCollectorTest, AQmlCollectorIsARealCollectorAndReceivesTheQueuedEvents)
{
    coroutines::ScopedVirtualClock clock;
    auto lifecycle = std::make_shared<component::LifecycleRegistry>();
    CounterVM vm(std::make_shared<component::DefaultComponentContext>(lifecycle));
    // Both events are emitted before any collector exists, so they have to wait in the queue.
    vm.emitEvent(1);
    vm.emitEvent(2);
    presentation::testing::QmlTestScene scene;
    scene.engine().rootContext()->setContextProperty(QStringLiteral("testVm"), &vm);
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.ViewModel
        Item {
            id: root
            property var received: []
            property alias collecting: collector.enabled
            EventsCollector {
                id: collector
                source: testVm
                onReceived: (event) => root.received = root.received.concat([event])
            }
        }
    )")) << scene.errors().toStdString();
    clock->runCurrent();
    EXPECT_TRUE(vm.hasActiveCollectors());
    EXPECT_EQ(scene.root()->property("received").toList(), (QVariantList{1, 2}));
    // Goes through the alias to the collector's enabled property. Collecting stops within this
    // call, as the next check passes without running the clock.
    scene.root()->setProperty("collecting", false);
    EXPECT_FALSE(vm.hasActiveCollectors());
    // Nobody collects now, so 3 stays queued and the list keeps its two entries.
    vm.emitEvent(3);
    clock->runCurrent();
    EXPECT_EQ(scene.root()->property("received").toList().size(), 2);
    scene.root()->setProperty("collecting", true);
    clock->runCurrent();
    // Only 3 is delivered after re-enabling; 1 and 2 were consumed and do not come again.
    EXPECT_EQ(scene.root()->property("received").toList(), (QVariantList{1, 2, 3}));
}

TEST(ScreenViewModelTest, QmlReadsTheStatePropertyAndFollowsItsChanges)
{
    CounterScreenVM vm(
        std::make_shared<component::DefaultComponentContext>(std::make_shared<component::LifecycleRegistry>()));
    presentation::testing::QmlTestScene scene;
    scene.engine().rootContext()->setContextProperty(QStringLiteral("screenVm"), &vm);
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        Item {
            property int count: screenVm.state.count
            function press() { screenVm.increment() }
        }
    )")) << scene.errors().toStdString();
    EXPECT_EQ(scene.root()->property("count").toInt(), 0);
    // press() calls increment(), which stores the state and emits stateChanged(); the binding is
    // evaluated again before this returns, so no clock or event loop is needed.
    QMetaObject::invokeMethod(scene.root(), "press");
    EXPECT_EQ(scene.root()->property("count").toInt(), 1);
    EXPECT_EQ(vm.stateValue().count, 1);
}

} // namespace
