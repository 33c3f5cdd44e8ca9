#pragma once

// An offscreen scene for the server screens' QML: the English texts, the app's pictures through
// the image loader, and a wait for every picture to be drawn (they are read off the main thread).

#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QImage>
#include <QSize>

#include <memory>

namespace tanvex::app::ui::servers::testing {

class ServersScene {
public:
    ServersScene(common::coroutines::VirtualClock& clock, QSize size);
    ~ServersScene();
    ServersScene(const ServersScene&) = delete;
    ServersScene& operator=(const ServersScene&) = delete;

    [[nodiscard]] common::presentation::testing::QmlTestScene& scene() { return *m_scene; }
    // Sets a context property before load (a view model, say).
    void expose(const QString& name, QObject* object);
    void expose(const QString& name, const QVariant& value);
    // Loads `qml`; false (and a test failure) when it does not load.
    bool load(const QByteArray& qml);
    [[nodiscard]] QQuickItem* find(const QString& objectName) const { return m_scene->find(objectName); }
    // Lets animations end (`ms` of virtual time) and every picture load, then grabs.
    QImage settledGrab(qint64 ms = 2000);
    // Waits for the pictures only, without moving the clock.
    void waitForPictures();
    // Saves under the test's output folder; the path.
    QString save(const QImage& image, const QString& fileName) const { return m_scene->save(image, fileName); }

private:
    common::coroutines::VirtualClock& m_clock;
    std::unique_ptr<common::presentation::testing::QmlTestScene> m_scene;
};

} // namespace tanvex::app::ui::servers::testing
