/*
 * Opens help articles in real web-engine windows against a local HTTP server and checks when a
 * page becomes visible, where its window stands, how long it lives and where outgoing links go.
 * Two kinds of time run side by side: loading and page scripts need real time and a pumped Qt
 * event loop, while the delays before showing are counted on a virtual clock that a test moves
 * with advanceBy and then settle. Open windows are held by the process-wide HelpWindows object, so
 * a test has to leave it empty for the next one.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/ui/support/HelpWindows.h"
#include "common/ui/support/SupportCoreImpl.h"
#include "common/ui/support/testing/SupportFakes.h"
#include "platform/webwindow/WebEngineSetup.h"
#include "platform/webwindow/tests/LocalHelpSite.h"
#include "tests/support/TestOutput.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <gtest/gtest.h>

// A statically linked QML plugin is not found by itself: without this import the linker may drop
// it and loading the module would fail at run time.
Q_IMPORT_QML_PLUGIN(Tanvex_Platform_WebWindowPlugin)

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::common::support {
namespace {

namespace fakes = support::testing;
using platform::webwindow::WebWindowController;

// Qt WebEngine is set up as the program does (the help centre's test authority trusted) before
// the test main makes its application.
const bool webEngineReady = []() {
    // No test is running yet during static initialization, so the outcome is kept in the constant
    // and asserted later in SetUp.
    const bool trusted = !platform::webwindow::testing::useTestAuthority().isEmpty();
    platform::webwindow::prepareWebEngine();
    QtWebEngineQuick::initialize();
    return trusted;
}();

// The page built below has one element for each selector, so the count is 6 before the clean-up
// and 0 after it.
const char* const kSixSelectors = ".header,.sub-nav,.article-sidebar,.article-subscribe,footer,.article-relatives";

// A help-centre article with the site's navigation around it, as the help centre serves it.
QByteArray articlePage(const QByteArray& path)
{
    // The heading with the id title lies outside the six selectors, so a test can read it after
    // the clean-up to see that the article itself survived.
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Article</title><style>"
           "body{margin:0;font-family:sans-serif;background:#fff;color:#222}"
           ".header,.sub-nav,footer,.article-relatives{background:#c00;color:#fff;padding:24px}"
           ".article-container{display:flex}.article-sidebar{background:#c00;width:120px}"
           ".article{padding:24px}.article-subscribe{background:#c00;padding:12px}</style></head><body>"
           "<header class=\"header\">Help Centre</header><nav class=\"sub-nav\">Home &gt; Articles</nav>"
           "<div class=\"article-container\"><aside class=\"article-sidebar\">In this section</aside>"
           "<article class=\"article\"><h1 id=\"title\">Checking the app version</h1>"
           "<p>Open the menu: the version stands under the settings button.</p><p>Page " +
           path +
           "</p><div class=\"article-subscribe\"><button>Follow</button></div></article></div>"
           "<section class=\"article-relatives\">Related articles</section><footer>Footer</footer></body></html>";
}

// Pumps the event loop until done() holds or ms of real time have passed. The condition is asked
// once more after the loop, so one that turns true in the last pump still counts. It may be called
// many times and from within another waitFor, as evaluate does.
template <class P>
bool waitFor(P done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// Runs `script` in the page and waits for its value.
QVariant evaluate(QObject* webView, const QString& script)
{
    // A JavaScript value belongs to the engine that made it, so the callback is built in the
    // view's own engine.
    QJSEngine* engine = qjsEngine(webView);
    QJSValue sink = engine->newObject();
    // The answer comes asynchronously, so the function closes over sink and leaves the value
    // there. The separate done flag is needed because a script may rightly answer null or
    // undefined, which could not be told from no answer yet.
    const QJSValue callback =
        engine
            ->evaluate(QStringLiteral("(function(sink) { return function(v) { sink.value = v; sink.done = true; }; })"))
            .call({sink});
    QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
    // After a timeout the caller gets an invalid QVariant, which reads as 0 or an empty string;
    // the recorded failure still fails the test even if that happens to match.
    if (!waitFor([&]() { return sink.property(QStringLiteral("done")).toBool(); })) {
        ADD_FAILURE() << "the page did not answer " << script.toStdString();
        return {};
    }
    return sink.property(QStringLiteral("value")).toVariant();
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(webEngineReady);
        // A skip in SetUp leaves out the test body but not TearDown, which therefore also runs
        // with no window open.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "needs an X display (runs in an X server of its own)";
        }
    }
    void TearDown() override
    {
        // Closing is completed through the event loop, so the list is awaited until it is empty;
        // otherwise the next test would count these windows as its own.
        HelpWindows::shared().closeAll();
        waitFor([]() { return HelpWindows::shared().controllers().isEmpty(); });
        scope->cancel();
        QCoreApplication::processEvents();
    }
    void settle() { coroutines::settle(*clock); }
    // Asks the web view, not the window: the window can be open while the page in it is still
    // hidden.
    [[nodiscard]] bool shown(WebWindowController* c) const { return c->webView()->property("visible").toBool(); }

    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    // The help centre: every GET answered with the article page.
    platform::webwindow::testing::LocalHelpSite server{[](const QByteArray& path) { return articlePage(path); }};
    std::shared_ptr<fakes::FakeExternalBrowser> browser = std::make_shared<fakes::FakeExternalBrowser>();
    // Uses browser, server and scope in its initializer, so it is declared after them. It is held
    // by pointer so that a test can destroy it early.
    std::unique_ptr<SupportCoreImpl> desk =
        std::make_unique<SupportCoreImpl>(browser, std::make_shared<fakes::FakeConfigStore>(),
                                          std::make_shared<fakes::FakeAppInfoProvider>(),
                                          std::make_shared<fakes::TestIdentity>(),
                                          std::make_shared<fakes::FakeAccountRepository>(),
                                          server.url(QStringLiteral("/hc/")).toString(), *scope);
};

// Virtual time after the load: at 299 ms the six parts are still in the page, at 300 the clean-up
// runs, at 399 the view is still hidden, and at 400 it is shown.
TEST_F(HelpWindowTest, AnArticleIsShownCleanedOnly300MsAfterItLoaded)
{
    desk->openArticle(QStringLiteral("12439350312210"), QStringLiteral("en-us"));
    const auto controllers = HelpWindows::shared().controllers();
    ASSERT_EQ(controllers.size(), 1);
    WebWindowController* article = controllers[0];
    QQuickWindow* window = article->window();
    EXPECT_EQ(window->title(), QStringLiteral("Web"));
    EXPECT_EQ(window->size(), QSize(550, 800));
    EXPECT_FALSE(shown(article));

    // Loading takes real time while the virtual clock stands still, so a slow load cannot eat into
    // the delays measured below.
    ASSERT_TRUE(waitFor([&]() { return !article->webView()->property("pageLoading").toBool(); }));
    EXPECT_EQ(server.paths, QStringList{QStringLiteral("/hc/en-us/articles/12439350312210")});
    // Loaded: still hidden for the watch's look (100 ms), its settling (200 ms) and the
    // clean-up's wait (100 ms).
    clock->advanceBy(100 + 199);
    settle();
    EXPECT_FALSE(shown(article));
    EXPECT_EQ(evaluate(article->webView(),
                       QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(kSixSelectors)))
                  .toInt(),
              6);
    clock->advanceBy(1);
    settle();
    // The clean-up has run while the page is still hidden.
    EXPECT_TRUE(waitFor([&]() {
        // The clean-up takes effect in the page's own time, so the count is asked for anew until
        // it is 0.
        return evaluate(article->webView(),
                        QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(kSixSelectors)))
                   .toInt() == 0;
    }));
    EXPECT_FALSE(shown(article));
    clock->advanceBy(99);
    settle();
    EXPECT_FALSE(shown(article));
    clock->advanceBy(1);
    settle();
    EXPECT_TRUE(shown(article));
    EXPECT_EQ(evaluate(article->webView(), QStringLiteral("document.getElementById('title').textContent")).toString(),
              QStringLiteral("Checking the app version"));

    // Let the page draw, then keep a picture of the window.
    QElapsedTimer t;
    t.start();
    // Frames are drawn through the event loop, so it is kept running instead of sleeping. The
    // picture is saved for a look by eye and compared with nothing.
    while (t.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(window->grabWindow().save(tests::testOutputPath(QStringLiteral("help_window.png"))));
}

TEST_F(HelpWindowTest, EveryArticleHasItsOwnWindowThatOutlivesTheDeskThatOpenedIt)
{
    desk->openArticle(QStringLiteral("1"), QStringLiteral("en-us"));
    desk->openArticle(QStringLiteral("12439350312210"), QStringLiteral("zh-cn"));
    auto open = HelpWindows::shared().controllers();
    ASSERT_EQ(open.size(), 2);
    EXPECT_NE(open[0]->window(), open[1]->window());
    const QRect area = open[1]->window()->screen()->availableGeometry();
    // Centred in the available area, whose own offset is added: on a free 1920x1080 area at 0,0
    // the window stands at (685, 140).
    EXPECT_EQ(open[1]->window()->position(),
              QPoint(area.x() + (area.width() - 550) / 2, area.y() + (area.height() - 800) / 2));

    // The screen that asked goes; the articles stay.
    desk.reset();
    // The windows belong to the shared HelpWindows, not to the desk, so its end closes none of
    // them.
    EXPECT_EQ(HelpWindows::shared().controllers().size(), 2);

    open[0]->window()->close();
    ASSERT_TRUE(waitFor([]() { return HelpWindows::shared().controllers().size() == 1; }));
    // The open one still loads its article.
    EXPECT_TRUE(waitFor([&]() { return server.paths.contains(QStringLiteral("/hc/zh-cn/articles/12439350312210")); }));
}

TEST_F(HelpWindowTest, ALinkThatLeavesTheHelpCentreOpensInTheBrowser)
{
    desk->openArticle(QStringLiteral("1"), QStringLiteral("en-us"));
    const auto open = HelpWindows::shared().controllers();
    ASSERT_EQ(open.size(), 1);
    // The policy sits in the window's object tree, so it can be reached without going through the
    // page.
    auto* policy = open[0]->window()->findChild<platform::webwindow::HelpPagePolicy*>();
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(policy->home(), server.url(QStringLiteral("/hc/en-us/articles/1")));
    // The link follows the user's click in the window.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the click is already known to the window when admit is asked
    // on the next line.
    QCoreApplication::sendEvent(open[0]->window(), &press);
    // A false answer keeps the page from following the link itself; the address goes to the
    // browser with its %20 intact, not turned into a blank.
    EXPECT_FALSE(policy->admit(QUrl(QStringLiteral("https://www.example.test/a?b=c%20d")), true, true));
    EXPECT_EQ(browser->urls, QStringList{QStringLiteral("https://www.example.test/a?b=c%20d")});
}

TEST_F(HelpWindowTest, AnArticleAddressThatIsNoUrlOpensNoWindow)
{
    // The blank in the id spoils the address, and the exception comes out of the call itself,
    // before a window is made.
    EXPECT_THROW(desk->openArticle(QStringLiteral("1 2"), QStringLiteral("en-us")), ErrorException);
    EXPECT_TRUE(HelpWindows::shared().controllers().isEmpty());
    // Ten virtual seconds lie far past the 400 ms an article needs to show, so work that was
    // merely put off would come to light here.
    clock->advanceBy(10'000);
    settle();
    EXPECT_TRUE(server.paths.isEmpty());
}

} // namespace
} // namespace tanvex::common::support
