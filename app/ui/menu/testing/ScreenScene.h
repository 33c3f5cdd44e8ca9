#pragma once

// An offscreen scene for the drawings of the menu's pop-ups and screens: the English default
// texts (with their "%s" placeholders filled in order), the app's pictures, and a settle step
// that lets pictures load and animations end on the virtual clock. Header only: a test that
// includes it links tanvex_presentation_testing, tanvex_presentation_images_qml, tanvex_app_images
// and tanvex_app_texts.

#include "app/images/CommonXplImageBytesProvider.h"
#include "app/resources/TestStrings.h"
#include "app/texts/AppTextsQml.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QHash>
#include <QQuickItem>

#include <algorithm>
#include <functional>
#include <memory>

namespace tanvex::app::ui::menu::testing {

class ScreenScene {
public:
    explicit ScreenScene(QSize size) : m_scene(std::make_unique<common::presentation::testing::QmlTestScene>(size))
    {
        static const QHash<QString, QString> english = [] {
            QHash<QString, QString> table;
            for (const auto& [entry, text] : testStrings()) {
                table.insert(QString(key(entry)), text);
            }
            return table;
        }();
        AppTextsQml::provideFor(&m_scene->engine(),
                                LocaleResTextResolver([](const QString& k, const QString&, const QStringList& args) {
                                    QString text = english.value(k, k);
                                    for (const QString& arg : args) {
                                        const qsizetype at = text.indexOf(QLatin1String("%s"));
                                        if (at >= 0) {
                                            text.replace(at, 2, arg);
                                        }
                                    }
                                    return text;
                                }));
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &m_scene->engine(),
            common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr,
                                              nullptr});
    }
    ~ScreenScene()
    {
        m_scene.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScreenScene(const ScreenScene&) = delete;
    ScreenScene& operator=(const ScreenScene&) = delete;

    common::presentation::testing::QmlTestScene* operator->() { return m_scene.get(); }
    common::presentation::testing::QmlTestScene& operator*() { return *m_scene; }

    // Lets the pictures load and every animation end.
    void settle(common::coroutines::VirtualClock& clock)
    {
        for (int i = 0; i < 4; ++i) {
            clock.advanceBy(1000);
            (void)m_scene->grab();
            (void)common::images::testing::waitForPictures(m_scene->root());
        }
    }

    // The visible items of this name, top first.
    [[nodiscard]] QList<QQuickItem*> all(const char* name) const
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
        walk(m_scene->root());
        std::sort(out.begin(), out.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
        return out;
    }
    // The label of a button (its "buttonLabel" text), or "" when it has none.
    [[nodiscard]] static QString labelOf(QQuickItem* button)
    {
        auto* label = button ? button->findChild<QQuickItem*>(QStringLiteral("buttonLabel")) : nullptr;
        return label ? label->property("text").toString() : QString();
    }
    [[nodiscard]] static QRectF sceneRect(QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

private:
    std::unique_ptr<common::presentation::testing::QmlTestScene> m_scene;
};

} // namespace tanvex::app::ui::menu::testing
