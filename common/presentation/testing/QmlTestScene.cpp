/*
 * Hosts a QML document in a window of its own, so that tests can find its items, send them input
 * and grab what they draw. load() builds the root item and shows it; lookups start from that root,
 * and input goes to the window at points given in an item's coordinates. Events are processed
 * after loading and before a grab, while after input the caller does it when needed.
 */
#include "common/presentation/testing/QmlTestScene.h"

#include "tests/support/TestOutput.h"

#include <QCoreApplication>
#include <QColor>
#include <QDir>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QSGRendererInterface>
#include <QTest>

#include <cstdlib>

namespace tanvex::common::presentation::testing {

QmlTestScene::QmlTestScene(QSize size)
{
    // Has to come before the window is created, as Qt fixes the graphics API with the first one.
    // The software renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    m_engine = std::make_unique<QQmlEngine>();
    // Where the program's QML modules keep their files (Qt 6.4 does not look there by itself).
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    m_window->setColor(Qt::transparent);
}

QmlTestScene::~QmlTestScene()
{
    // The items go first, while their window and engine still exist. After a failed load the
    // pointer is null and the delete does nothing.
    delete m_root.data();
    m_window.reset();
    m_engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool QmlTestScene::load(const QByteArray& qml)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/TestScene.qml")));
    QObject* created = component.create();
    if (!created) {
        m_errors = component.errorString();
        return false;
    }
    auto* item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        delete created;
        m_errors = QStringLiteral("the root of the document is not an Item");
        return false;
    }
    m_root = item;
    // This sets only the visual parent, not the QObject owner, which is why the destructor deletes
    // the root itself.
    item->setParentItem(m_window->contentItem());
    item->setSize(m_window->size());
    m_window->show();
    processEvents();
    return true;
}

namespace {
// Items made by a Repeater or a view belong to their model, not to the item they are shown in:
// the visual tree finds them.
QQuickItem* findVisual(QQuickItem* item, const QString& objectName)
{
    // Depth first, the first match wins. `item` itself is not tested; for the root, findObject()
    // has done that already.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == objectName) {
            return child;
        }
        if (QQuickItem* found = findVisual(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

QQuickItem* QmlTestScene::find(const QString& objectName) const
{
    if (auto* item = qobject_cast<QQuickItem*>(findObject(objectName))) {
        return item;
    }
    return m_root ? findVisual(m_root, objectName) : nullptr;
}

QObject* QmlTestScene::findObject(const QString& objectName) const
{
    if (!m_root) {
        return nullptr;
    }
    // findChild() looks only at descendants, so the root needs its own check.
    if (m_root->objectName() == objectName) {
        return m_root;
    }
    return m_root->findChild<QObject*>(objectName);
}

QImage QmlTestScene::grab()
{
    processEvents();
    return m_window->grabWindow();
}

QString QmlTestScene::save(const QImage& image, const QString& fileName) const
{
    const QString path = tanvex::tests::testOutputPath(fileName);
    image.save(path, "PNG");
    return path;
}

int pixelsDifferingFromBaseline(const QImage& image, const QString& baseline, int tolerance)
{
    const QImage kept(QString::fromLocal8Bit(qgetenv("TANVEX_SOURCE_DIR")) + QLatin1Char('/') + baseline);
    // A baseline that cannot be read has an empty size and so lands here too: every pixel of the
    // image counts as different.
    if (kept.size() != image.size()) {
        return image.width() * image.height();
    }
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = kept.pixelColor(x, y);
            // Adds 1 when the three channel differences together exceed the tolerance. With a
            // tolerance of 10, differences of 4, 4 and 3 count, while 4, 3 and 3 do not. Alpha is
            // left out.
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) >
                         tolerance;
        }
    }
    return differing;
}

QPoint QmlTestScene::toWindow(QQuickItem* item, QPointF at) const
{
    // A negative coordinate stands for the middle of the item: (200, 150) in one of 400 by 300.
    if (at.x() < 0 || at.y() < 0) {
        at = QPointF(item->width() / 2.0, item->height() / 2.0);
    }
    return item->mapToScene(at).toPoint();
}

void QmlTestScene::press(QQuickItem* item, QPointF at)
{
    QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, toWindow(item, at));
    // Remembered for move(), which reports the button as held until release() clears it.
    m_buttons = Qt::LeftButton;
}

void QmlTestScene::release(QQuickItem* item, QPointF at)
{
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, toWindow(item, at));
    m_buttons = Qt::NoButton;
}

void QmlTestScene::move(QQuickItem* item, QPointF at)
{
    // A move that carries the pressed buttons (a drag), which QTest::mouseMove leaves out.
    const QPointF p = toWindow(item, at);
    // No button changes in a move, hence NoButton first; the held ones follow in `m_buttons`.
    QMouseEvent event(QEvent::MouseMove, p, p, m_window->mapToGlobal(p), Qt::NoButton, m_buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &event);
}

void QmlTestScene::click(QQuickItem* item, QPointF at)
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, toWindow(item, at));
}

void QmlTestScene::hover(QQuickItem* item, QPointF at)
{
    QTest::mouseMove(m_window.get(), toWindow(item, at));
}

void QmlTestScene::key(Qt::Key key)
{
    QTest::keyClick(m_window.get(), key);
}

void QmlTestScene::processEvents()
{
    // This call does not deliver deferred deletes by itself, so they are sent explicitly
    // afterwards.
    QCoreApplication::processEvents();
    // Objects QML destroyed (destroy() deletes later).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tanvex::common::presentation::testing
