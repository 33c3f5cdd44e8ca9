// The program's own web-engine setup (prepareWebEngine, no QtWebEngineQuick::initialize): the
// engine's library stays out of the process until the first web window, which then loads and
// draws its page. Its own executable, so nothing else has loaded the engine before.
#include "platform/webwindow/WebEngineSetup.h"
#include "platform/webwindow/WebWindowController.h"
#include "platform/webwindow/tests/LocalHelpSite.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "tests/support/TestOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QProcess>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cstring>
#include <link.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Platform_WebWindowPlugin)

using tanvex::platform::webwindow::WebWindowController;

namespace {

// The warnings the set-up printed (it runs before the application exists, as in the program).
QStringList& setUpWarnings()
{
    static QStringList warnings;
    return warnings;
}

// Set up as the program does, before the test main makes its application: nothing else (CI runs
// as root, where Chromium's sandbox would end the process unless the setup turns it off).
const bool webEngineReady = []() {
    qunsetenv(tanvex::platform::webwindow::kDisableSandboxVariable);
    const bool trusted = !tanvex::platform::webwindow::testing::useTestAuthority().isEmpty();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg) {
                setUpWarnings().append(QLatin1String(context.category ? context.category : "default") +
                                       QLatin1String(": ") + text);
            }
        });
    tanvex::platform::webwindow::prepareWebEngine();
    qInstallMessageHandler(previous);
    return trusted;
}();

// Whether a shared library whose file name holds `name` is loaded in this process.
bool libraryLoaded(const char* name)
{
    struct Search {
        const char* name;
        bool found;
    } search{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, s->name) != nullptr) {
                s->found = true;
            }
            return 0;
        },
        &search);
    return search.found;
}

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

// Before the application exists nothing may reach for it (the TLS back end, loaded to read the
// test authority, ties itself to the application); the web views trust the authority all the same.
TEST(WebEngineOnFirstUseTest, TheSetUpBeforeTheApplicationWarnsOfNothingAndStillTrustsTheTestAuthority)
{
    ASSERT_TRUE(webEngineReady);
    EXPECT_TRUE(setUpWarnings().isEmpty()) << setUpWarnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(qgetenv(tanvex::platform::webwindow::kChromiumFlagsVariable)
                    .contains("--ignore-certificate-errors-spki-list="));
}

TEST(WebEngineOnFirstUseTest, TheFirstWebWindowLoadsTheEngineAndDrawsItsPage)
{
    ASSERT_TRUE(webEngineReady);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs an X display (runs in an X server of its own)";
    }
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_EQ(QQuickWindow::graphicsApi(), QSGRendererInterface::OpenGL);
    // The sandbox is off for root only.
    EXPECT_EQ(qEnvironmentVariableIsSet(tanvex::platform::webwindow::kDisableSandboxVariable), geteuid() == 0);

    tanvex::common::coroutines::ScopedVirtualClock clock;
    tanvex::common::coroutines::OwnedScope scope;
    WebWindowController controller{nullptr, nullptr, *scope};
    EXPECT_FALSE(libraryLoaded("libQt6WebEngineCore"));

    tanvex::platform::webwindow::testing::LocalHelpSite site([](const QByteArray&) -> QByteArray {
        return "<html><body style='margin:0;background:#1e90ff'><h1>Help</h1></body></html>";
    });
    ASSERT_TRUE(site.listening());
    controller.show(site.url(QStringLiteral("/hc/en-us/articles/1")).toString());
    QQuickWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(libraryLoaded("libQt6WebEngineCore"));
    QObject* view = controller.webView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitFor(
        [&]() { return !view->property("loading").toBool() && view->property("loadProgress").toInt() == 100; }));
    // Served over https by the test authority, which the setup made the engine trust.
    EXPECT_EQ(site.paths, QStringList{QStringLiteral("/hc/en-us/articles/1")});
    controller.setWebViewHidden(false);

    // The page's background fills the window once it has drawn.
    QImage picture;
    const QPoint inside(window->width() / 2, window->height() - 20);
    EXPECT_TRUE(waitFor([&]() {
        picture = window->grabWindow();
        return !picture.isNull() && picture.pixelColor(inside) == QColor(0x1e, 0x90, 0xff);
    }));
    EXPECT_TRUE(picture.save(tanvex::tests::testOutputPath(QStringLiteral("web_window_first_use.png"))));
}

// What `program`, a copy of this test executable in a folder of its own, prints when it runs the
// test above (writing under that folder); its exit status in `status`.
QString runTheFirstWindowIn(const QString& program, int& status)
{
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TANVEX_TEST_OUTPUT_DIR"),
                       QFileInfo(program).dir().filePath(QStringLiteral("output")));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(program, {QStringLiteral(
                            "--gtest_filter=WebEngineOnFirstUseTest.TheFirstWebWindowLoadsTheEngineAndDrawsItsPage")});
    if (!copy.waitForFinished(120000)) {
        copy.kill();
        copy.waitForFinished();
    }
    status = copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -1;
    return QString::fromLocal8Bit(copy.readAll());
}

// The program finds its files beside its executable, wherever that is: copied to another folder
// with the request filter's module, it opens a help page there; copied without it, it opens none
// (and says why), whatever the build folder holds.
TEST(WebEngineOnFirstUseTest, ACopyInAnotherFolderOpensAHelpPageWithTheModuleBesideItOnly)
{
    ASSERT_TRUE(webEngineReady);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs an X display (runs in an X server of its own)";
    }
    const QString module = QStringLiteral(TANVEX_WEBWINDOW_TEST_REQUESTS_MODULE);
    const QDir built(QCoreApplication::applicationDirPath());
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const bool withModule : {true, false}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(built.filePath(program), folder.filePath(program)));
        if (withModule) {
            ASSERT_TRUE(QFile::copy(built.filePath(module), folder.filePath(module)));
        }
        int status = 0;
        const QString output = runTheFirstWindowIn(folder.filePath(program), status);
        if (withModule) {
            EXPECT_EQ(status, 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        } else {
            EXPECT_NE(status, 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("cannot load the help pages' request filter")))
                << output.toStdString();
            EXPECT_TRUE(output.contains(folder.filePath(module))) << output.toStdString();
        }
    }
}

} // namespace
