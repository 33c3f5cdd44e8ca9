#include "platform/webwindow/WebWindowController.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <gtest/gtest.h>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Platform_WebWindowPlugin)

using tanvex::platform::webwindow::WebWindowController;

namespace {

// Qt WebEngine is set up before the test main makes its application.
const bool webEngineReady = []() {
    if (geteuid() == 0) {
        // Chromium's sandbox refuses root (CI runs as root).
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QtWebEngineQuick::initialize();
    return true;
}();

template <class P>
bool waitFor(P done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

class WebWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(webEngineReady);
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "needs an X display (runs under xvfb-run)";
        }
        QFile page(dir.filePath(QStringLiteral("help.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body style='background:#fff'><h1>Help</h1></body></html>");
        page.close();
        url = QUrl::fromLocalFile(page.fileName()).toString();
    }
    QObject* webView() const
    {
        return controller.window() ? controller.window()->findChild<QObject*>(QStringLiteral("webView")) : nullptr;
    }
    bool loaded() const
    {
        return webView() && !webView()->property("loading").toBool() &&
               webView()->property("loadProgress").toInt() == 100;
    }
    bool pageShown() const { return webView() && webView()->property("visible").toBool(); }
    void settle() { tanvex::common::coroutines::settle(*clock); }

    tanvex::common::coroutines::ScopedVirtualClock clock;
    tanvex::common::coroutines::OwnedScope scope;
    QTemporaryDir dir;
    QString url;
    WebWindowController controller{nullptr, nullptr, *scope};
};

TEST_F(WebWindowControllerTest, ShowsThePageInAWebWindowAndBringsItBackInsteadOfASecond)
{
    controller.show(url);
    QQuickWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Web"));
    EXPECT_EQ(window->size(), QSize(550, 800));
    ASSERT_TRUE(waitFor([&]() { return loaded(); }));
    EXPECT_EQ(webView()->property("url").toUrl(), QUrl(url));
    // Centred on its screen.
    const QRect area = window->screen()->availableGeometry();
    EXPECT_EQ(window->position(), QPoint(area.x() + (area.width() - 550) / 2, area.y() + (area.height() - 800) / 2));

    controller.show(QStringLiteral("https://example.com/other"));
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(webView()->property("url").toUrl(), QUrl(url)); // not loaded again
}

TEST_F(WebWindowControllerTest, ASecondaryClickShowsNoContextMenu)
{
    controller.show(url);
    ASSERT_TRUE(waitFor([&]() { return loaded(); }));
    controller.setWebViewHidden(false);
    QQuickWindow* window = controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The page may need a moment before it handles input.
    ASSERT_TRUE(waitFor([&]() {
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        return webView()->property("refusedMenus").toInt() > 0;
    }));
}

TEST_F(WebWindowControllerTest, ClosingForgetsTheWindowAndTheNextPageOpensANewOne)
{
    controller.show(url);
    QPointer<QQuickWindow> first = controller.window();
    ASSERT_TRUE(first);
    // A close notice from another window changes nothing.
    QQuickWindow other;
    controller.windowWillClose(&other);
    EXPECT_EQ(controller.window(), first);
    first->close();
    EXPECT_EQ(controller.window(), nullptr);
    ASSERT_TRUE(waitFor([&]() { return first.isNull(); }));
    controller.show(url);
    EXPECT_NE(controller.window(), nullptr);
}

TEST_F(WebWindowControllerTest, ThePageStaysHiddenAndOnLoadedRuns200MsAfterTheLoadingEnded)
{
    int loadedCalls = 0;
    controller.show(url, [&]() { ++loadedCalls; });
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_FALSE(pageShown());
    ASSERT_TRUE(waitFor([&]() { return loaded(); }));
    // The watch looks every 100 ms: the next look finds the page loaded, 200 ms later it reports.
    clock->advanceBy(100);
    settle();
    clock->advanceBy(199);
    settle();
    EXPECT_EQ(loadedCalls, 0);
    clock->advanceBy(1);
    settle();
    EXPECT_EQ(loadedCalls, 1);
    EXPECT_FALSE(pageShown());
    controller.setWebViewHidden(false);
    EXPECT_TRUE(pageShown());
    clock->advanceBy(10'000);
    settle();
    EXPECT_EQ(loadedCalls, 1);
}

TEST_F(WebWindowControllerTest, ClosingTheWindowStopsItsWatch)
{
    int loadedCalls = 0;
    controller.show(url, [&]() { ++loadedCalls; });
    ASSERT_NE(controller.window(), nullptr);
    controller.window()->close();
    ASSERT_TRUE(waitFor([&]() { return controller.window() == nullptr; }));
    clock->advanceBy(10'000);
    settle();
    EXPECT_EQ(loadedCalls, 0);
}

TEST_F(WebWindowControllerTest, AnAddressThatIsNoUrlOpensNothing)
{
    controller.show(QStringLiteral("http://help.test/hc/en us/articles/1"));
    EXPECT_EQ(controller.window(), nullptr);
    controller.executeJs(QStringLiteral("1")); // no web view: nothing happens
}

} // namespace
