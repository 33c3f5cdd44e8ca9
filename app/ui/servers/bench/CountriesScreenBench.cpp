// The countries screen over a catalogue of 10,000 servers, in the program's window (400 x 800),
// offscreen with the software renderer: the time from the tap that opens it to the first frame
// that shows its country rows, and the time of each frame while its list scrolls.
//
// The tap is the main screen's: the screen's configuration comes from the countries provider
// (which keeps the rows of the catalogue ready), the navigator pushes it, the stack makes the
// real view model and the screen's QML is made for it in the window, as the root does. Real time
// throughout; the country names come from ICU.
#include "app/navigation/Push.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/screen/args/ServerArgs.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/servers/components/ScreenNavigation.h"
#include "app/theme/AppTypography.h"
#include "app/ui/servers/countries/CountriesScreenPreparation.h"
#include "app/ui/servers/countries/ServerCountriesVMImpl.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/utils/Platform.h"
#include "common/core/utils/AppUtilsImpl.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_CountriesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_IconsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace {

using namespace tanvex;
using namespace tanvex::app;
using common::account::AccessTier;
using common::servers::PersonalServerBundleModel;
using common::servers::ServerModel;
using ui::servers::ServerOptionItem;

constexpr int kServers = 10'000;
constexpr QSize kWindow(400, 800);
constexpr double kOpenLimitMs = 100.0;
// Every tap, the first of the process too.
constexpr double kOpenGoalMs = 50.0;
constexpr double kFrameLimitMs = 16.0;
// A brisk flick at 60 frames a second: 2,400 px/s.
constexpr double kScrollStepPx = 40.0;
// The longest real wait for anything the benchmark waits on.
constexpr int kWaitLimitMs = 10'000;

// Ninety countries with a flag, roughly in the order of how many servers a service has there.
const QStringList& countryCodes()
{
    static const QStringList codes = {"US", "DE", "GB", "NL", "FR", "JP", "CA", "SG", "SE", "CH", "AU", "ES", "IT",
                                      "PL", "HK", "KR", "BR", "IN", "TW", "TR", "AT", "BE", "DK", "FI", "NO", "IE",
                                      "CZ", "RO", "UA", "HU", "PT", "GR", "IL", "AE", "MX", "AR", "CL", "CO", "ZA",
                                      "NZ", "MY", "TH", "VN", "ID", "PH", "BG", "RS", "HR", "SK", "SI", "LT", "LV",
                                      "EE", "LU", "IS", "MD", "GE", "AM", "AZ", "KZ", "UZ", "CY", "MT", "AL", "BA",
                                      "MK", "ME", "EG", "MA", "TN", "NG", "KE", "PE", "EC", "VE", "UY", "PY", "BO",
                                      "CR", "PA", "GT", "PK", "BD", "LK", "NP", "KH", "MN", "SA", "QA", "BY"};
    return codes;
}

struct Catalogue {
    QList<ServerModel> servers;
    QList<PersonalServerBundleModel> personal;
    QList<common::account::AccountModel::ServerPurchaseModel> purchases;
};

// 10,000 servers over the ninety countries, many in the first ones and a few in the last (a
// power law), one to eight cities each, about a quarter VIP, one of them selected; and six
// personal servers on the account.
Catalogue catalogue()
{
    const QStringList& codes = countryCodes();
    std::vector<double> weights;
    for (int rank = 1; rank <= codes.size(); ++rank) {
        weights.push_back(1.0 / std::pow(rank, 0.9));
    }
    double total = 0;
    for (double w : weights) {
        total += w;
    }
    QRandomGenerator random(37);
    Catalogue out;
    out.servers.reserve(kServers);
    for (int country = 0; country < codes.size() && out.servers.size() < kServers; ++country) {
        const int count = country == codes.size() - 1
                              ? kServers - int(out.servers.size())
                              : std::max(1, int(std::lround(kServers * weights[country] / total)));
        const int cities = 1 + random.bounded(8);
        for (int i = 0; i < count && out.servers.size() < kServers; ++i) {
            ServerModel server;
            server.id = QStringLiteral("%1-%2").arg(codes[country].toLower()).arg(i);
            server.countryCode = codes[country];
            server.city = QStringLiteral("%1 City %2").arg(codes[country]).arg(1 + random.bounded(cities));
            server.ip = QStringLiteral("10.%1.%2.%3").arg(country).arg(i / 250).arg(i % 250 + 1);
            server.hoster = QStringLiteral("hoster%1").arg(random.bounded(12));
            server.accessTier = random.bounded(4) == 0 ? AccessTier::Vip : AccessTier::General;
            out.servers.append(server);
        }
    }
    // A shuffled catalogue, as the holder keeps it.
    for (qsizetype i = out.servers.size() - 1; i > 0; --i) {
        out.servers.swapItemsAt(i, random.bounded(int(i + 1)));
    }
    out.servers[kServers / 3].selected = true;
    for (const char* code : {"US", "DE", "JP", "SG", "GB", "NL"}) {
        const QString c = QString::fromLatin1(code);
        out.personal.append(app::ui::servers::testing::personalServer(c.toLower() + QStringLiteral("-personal"), c,
                                                                      c + QStringLiteral(" City 1"),
                                                                      QStringLiteral("2031-01-01T00:00:00Z")));
        common::account::AccountModel::ServerPurchaseModel purchase;
        purchase.countryCode = c;
        purchase.endAtUtc = QStringLiteral("2031-01-01T00:00:00Z");
        out.purchases.append(purchase);
    }
    return out;
}

// The CPU time of the calling thread so far.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop until `done` holds (checked after each turn and whenever `wake` is
// emitted) or kWaitLimitMs passed; whether it held.
template <class Sender, class Signal>
bool runUntil(const std::function<bool()>& done, const Sender* sender, Signal wake)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (done()) {
            loop.quit();
        }
    };
    const QMetaObject::Connection woken = QObject::connect(sender, wake, &loop, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(5);
    limit.start(kWaitLimitMs);
    loop.exec();
    QObject::disconnect(woken);
    return done();
}

// The main screen at the bottom of a real stack, the countries provider over the catalogue, and
// the countries screen's QML made in the window for the view model the stack makes for it.
class CountriesBed {
public:
    CountriesBed() : m_scene(m_sceneClock, kWindow)
    {
        app::ui::servers::testing::useIdentity(false);
        const Catalogue data = catalogue();
        analytics = std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
        userActions = std::make_shared<common::tracking::UserActionAnalytics>(analytics, common::utils::identityPtr());
        accounts = std::make_shared<common::account::testing::FakeAccountRepository>();
        accounts->current.setValue(navigation::testing::makeAccount({}, std::nullopt, data.purchases));
        servers = std::make_shared<app::ui::servers::testing::CatalogueRepository>();
        servers->servers = data.servers;
        servers->selected = data.servers[kServers / 3].id;
        servers->personal.setValue(data.personal);
        tunnel = std::make_shared<app::ui::servers::testing::TunnelControl>(servers);
        selectServer = std::make_shared<common::servers::SelectServerUseCase>(servers, tunnel);
        holder = std::make_shared<app::ui::servers::testing::CountryHolder>();
        holder->setModels(data.servers);
        personalServersArgs = std::make_shared<navigation::PersonalServersArgsProvider>(servers, accounts);
        locale = std::make_shared<navigation::testing::FakeLocaleManager>();
        names = std::make_shared<common::utils::AppUtilsImpl>(nullptr);
        countriesArgs = std::make_shared<navigation::ServersModalArgsProvider>(
            navigation::ServersModalArgsProvider::Collaborators{holder, servers, locale, names, accounts}, m_scope);

        harness = std::make_unique<navigation::testing::RouteHarness>(
            std::vector<navigation::testing::RouteHarness::ScreenPtr>{
                std::make_shared<const navigation::VPNArgs>(ServerOptionItem::optimal(true))},
            [this](const navigation::testing::RouteHarness::ScreenPtr& config,
                   std::shared_ptr<common::component::ComponentContext> context) -> std::shared_ptr<QObject> {
                auto args = std::dynamic_pointer_cast<const navigation::ServerCountriesArgs>(config);
                if (!args) {
                    return nullptr;
                }
                auto vm =
                    common::presentation::makeViewModel<app::ui::servers::ServerCountriesVMImpl>(std::move(context),
                                                                                                 args, userActions,
                                                                                                 harness->navigator,
                                                                                                 servers, holder,
                                                                                                 accounts, selectServer,
                                                                                                 personalServersArgs,
                                                                                                 locale, names);
                show(vm.get());
                return vm;
            });

        m_ready = m_scene.load("import QtQuick\nItem {}");
        // As the program before the first tap: its main screen has drawn its texts in the app's
        // font families, and after that frame the screen was prepared (ScreenPreparation): its
        // component compiled and kept (m_screen below), its text engines and rows made once.
        (void)AppTypography::main();
        (void)AppTypography::display();
        QCoreApplication::processEvents();
        app::ui::servers::prepareCountriesScreen(m_scene.scene().engine());
        m_screen = std::make_unique<QQmlComponent>(&m_scene.scene().engine());
        m_screen->setData("import QtQuick\nimport Tanvex.Ui.Servers.Countries\nServerCountriesScreen {}",
                          QUrl(QStringLiteral("qrc:/CountriesBenchHost.qml")));
        if (m_screen->isError()) {
            m_error = m_screen->errorString().toStdString();
            m_ready = false;
        }
        // The provider has the rows ready long before a user taps.
        m_ready = m_ready && runUntil([this] { return !countriesArgs->rows().value().empty(); }, &window(),
                                      &QQuickWindow::frameSwapped);
        if (m_ready) {
            connect();
        }
    }

    ~CountriesBed()
    {
        close();
        m_scope.cancel();
        harness.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CountriesBed(const CountriesBed&) = delete;
    CountriesBed& operator=(const CountriesBed&) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] QQuickWindow& window() { return m_scene.scene().window(); }

    // Taps: the provider's configuration is pushed and the screen made; the milliseconds to the
    // end of the first frame that shows the list's rows, or a negative number when none came.
    double open()
    {
        m_rowsSynced = false;
        m_shownAt = -1;
        m_tap.start();
        m_scope.launch(navigation::push(*harness->navigator, *countriesArgs));
        runUntil([this] { return m_shownAt >= 0; }, &window(), &QQuickWindow::frameSwapped);
        if (m_shownAt < 0) {
            m_error = "no frame showed the countries list within 10 s";
        }
        return m_shownAt;
    }

    // Back to the main screen; the screen's QML goes with its view model.
    void close()
    {
        delete m_item.data();
        if (harness && harness->configurations().size() > 1) {
            app::ui::servers::popScreen(*harness->navigator);
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    [[nodiscard]] QQuickItem* list() const { return m_item ? findList(m_item) : nullptr; }

    // The rows covering the list's view from its top to its bottom edge exist (the list is
    // drawn full, not only its header or its first rows).
    [[nodiscard]] bool rowsFillTheView() const
    {
        QQuickItem* view = list();
        if (!view || view->property("count").toInt() == 0) {
            return false;
        }
        const double contentY = view->property("contentY").toDouble();
        const double bottom = contentY + view->height() - view->property("bottomMargin").toDouble() - 1;
        QQuickItem* atBottom = nullptr;
        QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, atBottom), Q_ARG(qreal, view->width() / 2),
                                  Q_ARG(qreal, bottom));
        return atBottom != nullptr && atBottom->objectName().startsWith(QStringLiteral("countryRow_")) &&
               atBottom->isVisible();
    }

    // Lets the pictures load and the personal servers' entry appear (0.5 s after the screen
    // opened), so that the list is as a user sees it.
    bool settle()
    {
        const bool personal = runUntil([this] { return m_item && m_scene.find(QStringLiteral("personalServersRow")); },
                                       &window(), &QQuickWindow::frameSwapped);
        m_scene.waitForPictures();
        return personal;
    }

    // A picture of the window as it is now (no events run first), saved under the build folder;
    // the path.
    QString save(const QString& fileName) { return m_scene.save(window().grabWindow(), fileName); }

    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics;
    std::shared_ptr<common::tracking::UserActionAnalytics> userActions;
    std::shared_ptr<common::account::testing::FakeAccountRepository> accounts;
    std::shared_ptr<app::ui::servers::testing::CatalogueRepository> servers;
    std::shared_ptr<app::ui::servers::testing::TunnelControl> tunnel;
    std::shared_ptr<common::servers::SelectServerUseCase> selectServer;
    std::shared_ptr<app::ui::servers::testing::CountryHolder> holder;
    std::shared_ptr<navigation::PersonalServersArgsProvider> personalServersArgs;
    std::shared_ptr<navigation::testing::FakeLocaleManager> locale;
    std::shared_ptr<common::utils::AppUtilsImpl> names;
    std::shared_ptr<navigation::ServersModalArgsProvider> countriesArgs;
    std::unique_ptr<navigation::testing::RouteHarness> harness;

private:
    static QQuickItem* findList(QQuickItem* item)
    {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QStringLiteral("serversList")) {
                return child;
            }
            if (QQuickItem* found = findList(child)) {
                return found;
            }
        }
        return nullptr;
    }

    void show(QObject* vm)
    {
        QObject* made = m_screen->createWithInitialProperties({{QStringLiteral("vm"), QVariant::fromValue(vm)}});
        m_item = qobject_cast<QQuickItem*>(made);
        if (!m_item) {
            m_error = m_screen->errorString().toStdString();
            delete made;
            return;
        }
        m_item->setParentItem(m_scene.scene().root());
        m_item->setSize(QSizeF(kWindow));
    }

    // A frame shows the rows when they were in the scene it synchronised; it has been shown
    // when that frame is swapped.
    void connect()
    {
        QObject::connect(&window(), &QQuickWindow::afterSynchronizing, &window(), [this] {
            if (m_tap.isValid() && m_shownAt < 0 && !m_rowsSynced) {
                m_rowsSynced = rowsFillTheView();
            }
        });
        QObject::connect(&window(), &QQuickWindow::frameSwapped, &window(), [this] {
            if (m_rowsSynced && m_shownAt < 0) {
                m_shownAt = double(m_tap.nsecsElapsed()) / 1e6;
            }
        });
    }

    common::coroutines::VirtualClock m_sceneClock; // moves only in the scene's settledGrab, unused here
    app::ui::servers::testing::ServersScene m_scene;
    common::coroutines::CoroutineScope m_scope = common::coroutines::CoroutineScope::create();
    std::unique_ptr<QQmlComponent> m_screen;
    QPointer<QQuickItem> m_item;
    QElapsedTimer m_tap;
    bool m_rowsSynced = false;
    double m_shownAt = -1;
    bool m_ready = false;
    std::string m_error;
};

// From the tap to the end of the first frame that shows the rows, over the runs (the time
// column is their mean): `first_ms` the first run of the process, `worst_ms` the slowest,
// `limit_ratio` the slowest against 100 ms and `goal_ratio` against 50 ms. Over the limit the
// benchmark fails.
void BM_CountriesScreenTapToList(benchmark::State& state)
{
    CountriesBed bed;
    if (!bed.ready()) {
        state.SkipWithError(("the countries screen did not load: " + bed.error()).c_str());
        return;
    }
    double worst = 0;
    double first = -1;
    for (auto _ : state) {
        const double ms = bed.open();
        if (ms < 0) {
            state.SkipWithError(bed.error().c_str());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        if (first < 0) {
            first = ms;
            // What that frame showed (no event has run since).
            bed.save(QStringLiteral("countries_first_frame.png"));
        }
        state.PauseTiming();
        bed.close();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
    state.counters["worst_ms"] = worst;
    state.counters["limit_ratio"] = worst / kOpenLimitMs;
    state.counters["goal_ratio"] = worst / kOpenGoalMs;
    if (worst >= kOpenLimitMs) {
        const std::string why = "a tap took " + std::to_string(worst) + " ms to show the list (limit 100 ms)";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_CountriesScreenTapToList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The list scrolled from its top to its end and back, 40 px a frame, each step made at the start
// of a frame; a frame's time runs from there to the end of its swap (the rows it brings in made,
// everything laid out, synchronised and painted). The time column is the mean frame of a run;
// `max_ms` the slowest frame of all, `max_cpu_ms` the main thread's own time in its slowest
// frame, `mean_ms` the mean frame, `frames` how many, `rows` the list's country rows and
// `limit_ratio` the slowest frame against 16 ms. Over the limit, or when a frame lacked the rows
// at the list's bottom edge, the benchmark fails.
void BM_CountriesScreenScrollFrames(benchmark::State& state)
{
    CountriesBed bed;
    if (!bed.ready() || bed.open() < 0 || !bed.settle()) {
        state.SkipWithError(("the countries screen did not open: " + bed.error()).c_str());
        return;
    }
    QQuickItem* view = bed.list();
    // As when a user flicks it: the list no longer keeps to its start.
    view->setProperty("userMoved", true);
    const double top = view->property("originY").toDouble() - view->property("topMargin").toDouble();
    const double end = view->property("contentHeight").toDouble() + view->property("originY").toDouble() +
                       view->property("bottomMargin").toDouble() - view->height();
    std::vector<double> path;
    for (double y = top + kScrollStepPx; y < end; y += kScrollStepPx) {
        path.push_back(y);
    }
    path.push_back(end);
    const std::vector<double> down = path;
    path.insert(path.end(), down.rbegin() + 1, down.rend());
    path.push_back(top);

    QQuickWindow& window = bed.window();
    std::size_t step = 0;
    bool stepping = false;
    QElapsedTimer frame;
    std::vector<double> frames;
    // The main thread's own time in each frame: what the screen cost, apart from waiting on a
    // busy machine.
    double cpuAtStart = 0;
    double worstCpu = 0;
    // Frames whose scene lacked the rows at the list's bottom edge: then what was timed was not
    // the drawn list.
    int unfilled = 0;
    QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, [&] {
        if (frame.isValid() && !bed.rowsFillTheView()) {
            ++unfilled;
        }
    });
    QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] {
        if (stepping && step < path.size() && !frame.isValid()) {
            frame.start();
            cpuAtStart = threadCpuMs();
            view->setProperty("contentY", path[step]);
        }
    });
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (frame.isValid()) {
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
            worstCpu = std::max(worstCpu, threadCpuMs() - cpuAtStart);
            frame.invalidate();
            if (++step < path.size()) {
                window.update();
            }
        }
    });

    double sum = 0;
    double worst = 0;
    std::size_t count = 0;
    bool pictured = false;
    for (auto _ : state) {
        frames.clear();
        step = 0;
        stepping = true;
        window.update();
        const bool done = runUntil([&] { return step >= path.size(); }, &window, &QQuickWindow::frameSwapped);
        stepping = false;
        if (!done) {
            state.SkipWithError("the list did not scroll to its end and back within 10 s");
            return;
        }
        double run = 0;
        for (double ms : frames) {
            run += ms;
            worst = std::max(worst, ms);
        }
        sum += run;
        count += frames.size();
        state.SetIterationTime(run / double(frames.size()) / 1000.0);
        if (!pictured) {
            pictured = true;
            // Half-way down on the way back: the picture of a scrolled list.
            view->setProperty("contentY", path[path.size() * 3 / 4]);
            bed.save(QStringLiteral("countries_scrolled.png"));
            view->setProperty("contentY", top);
        }
    }
    if (unfilled > 0) {
        state.SkipWithError("a frame was drawn without the rows that fill the list");
        return;
    }
    state.counters["rows"] = view->property("count").toDouble();
    state.counters["max_ms"] = worst;
    state.counters["max_cpu_ms"] = worstCpu;
    state.counters["mean_ms"] = sum / double(count);
    state.counters["frames"] = double(count);
    state.counters["limit_ratio"] = worst / kFrameLimitMs;
    if (worst >= kFrameLimitMs) {
        const std::string why = "a frame of the scrolling list took " + std::to_string(worst) +
                                " ms (limit 16 ms; the main thread's own time in the slowest " +
                                std::to_string(worstCpu) + " ms)";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_CountriesScreenScrollFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // The pictures go under the build folder.
    const QString output =
        QStringLiteral(TANVEX_BENCH_OUTPUT_DIR "/") + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    QDir().mkpath(output);
    qputenv("TANVEX_TEST_OUTPUT_DIR", output.toLocal8Bit());
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
