/*
 * Sets up a QML engine for the server screens with English texts and the app's own pictures, and
 * brings a drawn scene to rest. The constructor installs the text resolver and the image services
 * before any QML is loaded. Settling alternates between moving the caller's clock and waiting for
 * pictures, because either can give the other more to do. The clock is held by reference and must
 * outlive the scene.
 */
#include "app/ui/servers/testing/ServersScene.h"

#include "app/images/CommonXplImageBytesProvider.h"
#include "app/resources/AppString.h"
#include "app/resources/TestStrings.h"
#include "app/texts/AppTextsQml.h"
#include "common/core/utils/StringUtils.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"

#include <QCoreApplication>
#include <QQmlContext>

#include <gtest/gtest.h>

#include <algorithm>

namespace tanvex::app::ui::servers::testing {

ServersScene::ServersScene(common::coroutines::VirtualClock& clock, QSize size)
    : m_clock(clock), m_scene(std::make_unique<common::presentation::testing::QmlTestScene>(size))
{
    // The English texts, filled with their arguments as the app's texts are.
    static const QHash<QString, QString> english = [] {
        // Built once for the whole process and shared by later scenes.
        QHash<QString, QString> table;
        for (const auto& [entry, text] : testStrings()) {
            table.insert(QString(key(entry)), text);
        }
        return table;
    }();
    AppTextsQml::provideFor(&m_scene->engine(),
                            LocaleResTextResolver([](const QString& k, const QString&, const QStringList& args) {
                                // A key without an English text is shown as the key itself, so a
                                // missing entry is visible in the picture.
                                return common::utils::formatTemplate(english.value(k, k), args);
                            }));
    auto resources = std::make_shared<common::images::ResourceImageLoader>(
        common::images::ResourceImageLoader::IgnoredBytesCount,
        std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
            std::make_shared<CommonXplImageBytesProvider>()});
    common::images::DataImageWithBrush::provideFor(
        &m_scene->engine(),
        common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr, nullptr});
}

ServersScene::~ServersScene()
{
    // The scene goes first, then the deletions it has posted are carried out for all receivers, so
    // none is left to run during a later test.
    m_scene.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ServersScene::expose(const QString& name, QObject* object)
{
    m_scene->engine().rootContext()->setContextProperty(name, object);
}

void ServersScene::expose(const QString& name, const QVariant& value)
{
    m_scene->engine().rootContext()->setContextProperty(name, value);
}

bool ServersScene::load(const QByteArray& qml)
{
    const bool ok = m_scene->load(qml);
    EXPECT_TRUE(ok) << m_scene->errors().toStdString();
    return ok;
}

void ServersScene::waitForPictures()
{
    // Drawing can make items ask for pictures, and a loaded picture can change the layout and
    // bring in more, hence several rounds of both.
    for (int i = 0; i < 3; ++i) {
        (void)m_scene->grab();
        (void)common::images::testing::waitForPictures(m_scene->root());
    }
}

QImage ServersScene::settledGrab(qint64 ms)
{
    for (int i = 0; i < 3; ++i) {
        // Whole division: the default 2000 gives three steps of 666, so 1998 ms in all.
        m_clock.advanceBy(ms / 3);
        waitForPictures();
    }
    return m_scene->grab();
}

} // namespace tanvex::app::ui::servers::testing
