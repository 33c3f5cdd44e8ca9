#pragma once

// The root UI offscreen on the main screen, over the registry the program starts, on the virtual
// clock; what QML prints while it is up is kept.

#include "app/navigation/providers/MainArgsProvider.h"
#include "app/root/CNRootUIProvider.h"
#include "app/root/CNRootVM.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/icons/FlagImageProvider.h"
#include "common/presentation/icons/VectorIconProvider.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ImageProvider.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tanvex::app::root {

// Far beyond what the work after an offline request takes on a loaded machine.
inline constexpr qint64 kReplyLimitMs = 60000;

// The root UI offscreen on the main screen, over the registry the program starts.
class RootScene {
public:
    explicit RootScene(testbed::RegistryTestbed::Options options = {}) : bed(offline(std::move(options)))
    {
        s_warnings = &warnings;
        m_previousHandler = qInstallMessageHandler(&RootScene::heard);
        s_previous = m_previousHandler;
        previousLoader = common::images::swapDefaultImageLoader(bed.get<common::images::ImageLoader>());
        EXPECT_TRUE(scene.load("import QtQuick\nItem {}")) << scene.errors().toStdString();
        auto& engine = scene.engine();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.addImageProvider(common::images::ImageProvider::Id,
                                new common::images::ImageProvider(common::images::defaultImageLoader()));
        engine.addImageProvider(common::icons::VectorIconProvider::Id, new common::icons::VectorIconProvider);
        engine.addImageProvider(common::icons::FlagImageProvider::Id, new common::icons::FlagImageProvider);
        content = bed.get<CNRootUIProvider>()->RootUI(engine, *scene.root(), context);
        vm = qobject_cast<CNRootVM*>(scene.find(QStringLiteral("cnRootUI"))->property("vm").value<QObject*>());
        settle(600); // the root's back guard lets go
        vm->navigator()->replaceStackWith(
            common::coroutines::runTest(*clock, bed.get<navigation::MainArgsProvider>()->get()));
        settle(1000);
    }
    ~RootScene()
    {
        content.reset();
        scene.processEvents();
        lifecycle->onDestroy();
        common::coroutines::settle(*clock);
        (void)common::images::swapDefaultImageLoader(previousLoader);
        qInstallMessageHandler(m_previousHandler);
        s_warnings = nullptr;
    }
    RootScene(const RootScene&) = delete;
    RootScene& operator=(const RootScene&) = delete;

    // Lets `ms` pass on the virtual clock, drawing as it goes.
    void settle(int ms)
    {
        for (int passed = 0; passed < ms; passed += 50) {
            clock->advanceBy(50);
            common::coroutines::settle(*clock);
            scene.processEvents();
        }
        (void)scene.grab();
    }

    // Lets time pass until `done` (what a reply of the network may bring, in real time), then
    // `ms` more; false when it did not come within the bound.
    bool settleUntil(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer real;
        real.start();
        while (!done()) {
            if (real.elapsed() > kReplyLimitMs) {
                return false;
            }
            settle(50);
        }
        settle(ms);
        return true;
    }

    [[nodiscard]] QObject* top() const { return vm->stack().current().items.back().instance.get(); }

    common::coroutines::ScopedVirtualClock clock;
    testbed::RegistryTestbed bed;
    common::presentation::testing::QmlTestScene scene{{400, 800}};
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::unique_ptr<utils::SceneContent> content;
    CNRootVM* vm = nullptr;
    std::shared_ptr<common::images::ImageLoader> previousLoader;
    // What QML printed: its warnings and errors (a location in a .qml file, its categories) and
    // those of the fonts QML sets.
    QStringList warnings;

private:
    static testbed::RegistryTestbed::Options offline(testbed::RegistryTestbed::Options options)
    {
        options.offline = true;
        return options;
    }
    static void heard(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const QLatin1StringView category(context.category ? context.category : "");
        const bool qml = category == QLatin1StringView("qml") || category == QLatin1StringView("js") ||
                         text.contains(QLatin1String(".qml:")) || text.startsWith(QLatin1String("QFont::"));
        if (type != QtDebugMsg && type != QtInfoMsg && qml && s_warnings) {
            s_warnings->append(text);
        }
        if (s_previous) {
            s_previous(type, context, text);
        }
    }
    static inline QStringList* s_warnings = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace tanvex::app::root
