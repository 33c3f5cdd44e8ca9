#pragma once

// The share screen and its pop-ups drawn offscreen: a view model that records what it is sent,
// the English texts formatted as the app's resolver does, the app's pictures, and helpers to find
// what is drawn and to let animations run on the virtual clock.

#include "app/images/CommonXplImageBytesProvider.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/share/viewmodels/ShareVM.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace tanvex::app::ui::share::testing {

namespace co = common::coroutines;
using common::presentation::testing::QmlTestScene;

// Records the text form of every action; its state is what the test shows.
class RecordingShareVM final : public ShareVM {
public:
    explicit RecordingShareVM(const ShareState& state)
        : ShareVM([state] { return state; }, common::component::contextStub())
    {
    }
    void sendAction(ShareAction action) override { actions.append(toString(action)); }
    void show(const ShareState& state) { setStateValue(state); }
    void askForTheAnchor() { emitEvent(ShareEvent::AffiliateInstructionRequest{}); }
    QStringList actions;
};

// The English default texts, with "%s" filled in order and "%%" written as "%", as the app's
// resolver formats them; `overrides` win over the defaults.
inline void useEnglishTexts(QQmlEngine& engine, QHash<QString, QString> overrides = {})
{
    static const QHash<QString, QString> english = [] {
        QHash<QString, QString> table;
        for (const auto& [entry, text] : testStrings()) {
            table.insert(QString(key(entry)), text);
        }
        return table;
    }();
    AppTextsQml::provideFor(&engine, LocaleResTextResolver([overrides](const QString& k, const QString&,
                                                                       const QStringList& args) {
        QString text = overrides.value(k, english.value(k, k));
        QString out;
        qsizetype next = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u's') {
                out += next < args.size() ? args[next++] : QString();
                ++i;
            } else if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%') {
                out += u'%';
                ++i;
            } else {
                out += text[i];
            }
        }
        return out;
    }));
}

// The app's pictures for the engine's DataImage elements.
inline void useAppPictures(QQmlEngine& engine)
{
    auto resources = std::make_shared<common::images::ResourceImageLoader>(
        common::images::ResourceImageLoader::IgnoredBytesCount,
        std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
            std::make_shared<CommonXplImageBytesProvider>()});
    common::images::DataImageWithBrush::provideFor(
        &engine,
        common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr, nullptr});
}

class ShareSceneTest : public ::testing::Test {
protected:
    ~ShareSceneTest() override
    {
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Loads `qml` into a window of `size`; `prepare` sets context objects before it loads.
    void loadScene(QSize size, const QByteArray& qml, QHash<QString, QString> texts = {},
                   const std::function<void(QmlTestScene&)>& prepare = {})
    {
        holder = std::make_unique<QmlTestScene>(size);
        useEnglishTexts(holder->engine(), std::move(texts));
        useAppPictures(holder->engine());
        if (prepare) {
            prepare(*holder);
        }
        ASSERT_TRUE(holder->load(qml)) << holder->errors().toStdString();
        settleAll();
    }
    QmlTestScene& scene() { return *holder; }
    // Frames of `ms` each, `count` times, drawn.
    void frames(int count, qint64 ms = 16)
    {
        for (int i = 0; i < count; ++i) {
            clock->advanceBy(ms);
            scene().processEvents();
            (void)scene().grab();
        }
    }
    // Lets the pictures load and every animation end.
    void settleAll()
    {
        for (int i = 0; i < 4; ++i) {
            clock->advanceBy(1000);
            (void)scene().grab();
            (void)common::images::testing::waitForPictures(scene().root());
        }
        scene().processEvents();
    }
    // The visible items of this name in the visual tree.
    QList<QQuickItem*> all(const char* name)
    {
        QList<QQuickItem*> out;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) {
                return;
            }
            if (item->objectName() == QLatin1String(name)) {
                out.append(item);
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(scene().root());
        return out;
    }
    QQuickItem* visible(const char* name)
    {
        const auto items = all(name);
        return items.isEmpty() ? nullptr : items.first();
    }
    static QRectF sceneRect(const QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    co::ScopedVirtualClock clock;
    std::shared_ptr<const app::testing::PlatformIdentity> identity =
        app::testing::useIdentity(common::utils::Platform::MacOS);
    std::unique_ptr<QmlTestScene> holder;
};

} // namespace tanvex::app::ui::share::testing
