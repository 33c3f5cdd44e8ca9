// The screens a tap away are prepared after the window's first frame, one an event-loop turn:
// their components compiled and kept, their own preparation run; nothing before that frame.
#include "app/root/ScreenPreparation.h"
#include "app/widgets/testing/WidgetTesting.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tanvex::app::root {
namespace {

QUrl writeQml(const QTemporaryDir& dir, const char* name, const QByteArray& text)
{
    QFile file(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return QUrl::fromLocalFile(file.fileName());
}

TEST(ScreenPreparationTest, RunsAfterTheFirstFrameOneScreenATurn)
{
    QTemporaryDir dir;
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(200, 200);
    std::vector<QString> prepared;
    const QList<ScreenPreparation::Screen>
        screens{{writeQml(dir, "First.qml", "import QtQuick\nRectangle { color: \"red\" }"),
                 [&prepared](QQmlEngine&) { prepared.push_back(QStringLiteral("first")); }},
                {writeQml(dir, "Second.qml", "import QtQuick\nItem { Text { text: \"second\" } }"),
                 [&prepared](QQmlEngine&) { prepared.push_back(QStringLiteral("second")); }}};
    ScreenPreparation preparation(engine, *window.contentItem(), screens);

    QCoreApplication::processEvents();
    EXPECT_EQ(preparation.prepared(), 0); // nothing before the first frame

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preparation.prepared() == 2; }, 10'000));
    EXPECT_EQ(prepared, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second")}));
    for (qsizetype i = 0; i < 2; ++i) {
        QQmlComponent* component = preparation.component(i);
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !component->isLoading(); }, 10'000));
        EXPECT_TRUE(component->isReady()) << component->errorString().toStdString();
    }
    EXPECT_EQ(preparation.component(2), nullptr);
}

// The screen a tap away from the main screen: the countries screen of the identity's layout.
TEST(ScreenPreparationTest, TheScreenOneTapAwayIsTheCountriesScreenOfTheLayout)
{
    for (const bool tv : {false, true}) {
        app::testing::useIdentity(tv);
        const QList<ScreenPreparation::Screen> screens = ScreenPreparation::oneTapAway();
        ASSERT_EQ(screens.size(), 1);
        EXPECT_EQ(screens.front().component,
                  QUrl(tv ? QStringLiteral("qrc:/qt/qml/Tanvex/Ui/Tv/TVServerCountriesScreen.qml")
                          : QStringLiteral("qrc:/qt/qml/Tanvex/Ui/Servers/Countries/ServerCountriesScreen.qml")));
        EXPECT_TRUE(bool(screens.front().prepare));
    }
    app::testing::useIdentity(false);
}

} // namespace
} // namespace tanvex::app::root
