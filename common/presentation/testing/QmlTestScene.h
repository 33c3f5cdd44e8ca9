#pragma once

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace tanvex::common::presentation::testing {

// An offscreen window for QML tests: loads a QML document as its root item, finds items by
// objectName, renders with the software scene graph and sends mouse and key input.
//   QmlTestScene scene({120, 80});
//   ASSERT_TRUE(scene.load("import QtQuick\nimport Tanvex.Presentation.Cupertino\nItem { CupertinoSwitch { objectName:
//   \"s\" } }"))
//       << scene.errors();
//   auto* sw = scene.find("s");  QImage image = scene.grab();  scene.save(image, "switch_off.png");
class QmlTestScene {
public:
    explicit QmlTestScene(QSize size = {400, 300});
    ~QmlTestScene();
    QmlTestScene(const QmlTestScene&) = delete;
    QmlTestScene& operator=(const QmlTestScene&) = delete;

    // Loads `qml` (a whole document whose root is an Item); the root fills the window.
    bool load(const QByteArray& qml);
    [[nodiscard]] QString errors() const { return m_errors; }

    [[nodiscard]] QQmlEngine& engine() { return *m_engine; }
    [[nodiscard]] QQuickWindow& window() { return *m_window; }
    [[nodiscard]] QQuickItem* root() const { return m_root; }

    // The item (or object) with this objectName inside the root (its object tree, then for items
    // its visual tree), or null.
    [[nodiscard]] QQuickItem* find(const QString& objectName) const;
    [[nodiscard]] QObject* findObject(const QString& objectName) const;

    // Renders the window now and returns the picture (device pixels).
    [[nodiscard]] QImage grab();
    // Saves `image` as a PNG in the test output folder (under the build folder); returns the path.
    QString save(const QImage& image, const QString& fileName) const;

    // Mouse input at a point of `item` (its centre by default), in item coordinates.
    void press(QQuickItem* item, QPointF at = {-1, -1});
    void release(QQuickItem* item, QPointF at = {-1, -1});
    void move(QQuickItem* item, QPointF at);
    void click(QQuickItem* item, QPointF at = {-1, -1});
    void hover(QQuickItem* item, QPointF at = {-1, -1});
    void key(Qt::Key key);

    // Lets queued events run and deletes what QML destroyed.
    void processEvents();

private:
    QPoint toWindow(QQuickItem* item, QPointF at) const;

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    QString m_errors;
    Qt::MouseButtons m_buttons = Qt::NoButton;
};

// How many pixels of `image` differ clearly (red, green and blue distances summed above
// `tolerance`) from the kept picture at `baseline` (a path under the source tree); every pixel
// when the sizes differ or there is no such picture.
[[nodiscard]] int pixelsDifferingFromBaseline(const QImage& image, const QString& baseline, int tolerance = 24);

} // namespace tanvex::common::presentation::testing
