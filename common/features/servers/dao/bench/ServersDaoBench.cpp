// Replacing a server list of 10,000 rows, and the pick queries of a connection attempt over it,
// against a real file in a temporary folder. The pick benchmarks report `goal_ratio`: their mean
// time against 3 ms.
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/servers/dao/ServersDao_Impl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace tanvex::common;
using coroutines::Task;

constexpr int kServers = 10'000;
constexpr double kPickGoalMs = 3.0;
const QStringList kCountries{QStringLiteral("DE"), QStringLiteral("US"), QStringLiteral("JP"), QStringLiteral("BR"),
                             QStringLiteral("FR"), QStringLiteral("NL"), QStringLiteral("SG"), QStringLiteral("GB")};

// Runs a task to its end on the main thread's event loop.
template <class T>
T wait(Task<T> task)
{
    auto scope = coroutines::CoroutineScope::create(false);
    auto deferred = scope.async(std::move(task));
    if (!coroutines::processEventsUntil([&] { return deferred.isCompleted(); }, 600'000)) {
        throw std::runtime_error("task did not finish");
    }
    return deferred.takeCompleted();
}

QList<servers::ServerEntity> catalogue()
{
    QList<servers::ServerEntity> list;
    list.reserve(kServers);
    for (int i = 0; i < kServers; ++i) {
        const QString country = kCountries.at(i % kCountries.size());
        list.append(servers::ServerEntity{QStringLiteral("srv-%1").arg(i),
                                          QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256),
                                          QStringLiteral("City %1").arg(i % 97), country,
                                          country + QStringLiteral(" name"), QStringLiteral("hoster"),
                                          QStringLiteral("obs-key-%1").arg(i), QString(512, u'c'),
                                          QStringLiteral("openvpn_xor"), i % 3, QStringLiteral("sub"), i % 50 == 0,
                                          i % 7 == 0, true, false});
    }
    return list;
}

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<database::MainDatabase> db =
        database::MainDatabase::create(dir.filePath(QStringLiteral("drevo.db")));
    std::shared_ptr<servers::ServersDao> dao = database::servers(*db);
    QList<servers::ServerEntity> list = catalogue();
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_SaveServers(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        wait(f.dao->saveServers(f.list));
    }
    state.SetItemsProcessed(state.iterations() * kServers);
}
BENCHMARK(BM_SaveServers)->Unit(benchmark::kMillisecond);

const QStringList& excluded()
{
    static const QStringList ids{QStringLiteral("srv-8"), QStringLiteral("srv-16"), QStringLiteral("srv-24")};
    return ids;
}

// The three pick statements of a connection attempt.
Task<QList<servers::ServerPick>> pick(servers::ServersDao& dao, int which)
{
    switch (which) {
    case 0: return dao.serverPicksByCountryAndTier(1, QStringLiteral("DE"), excluded());
    case 1: return dao.serverPicksExclCountry(2, QStringLiteral("DE"), excluded());
    default: return dao.randomServerPicks(2, excluded());
    }
}

const char* pickName(int which)
{
    static const char* names[] = {"serverPicksByCountryAndTier", "serverPicksExclCountry", "randomServerPicks"};
    return names[which];
}

// Times `run` per iteration (the time column), with `goal_ratio` its mean against 3 ms.
template <class F>
void timePicks(benchmark::State& state, F run)
{
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    state.counters["goal_ratio"] = totalMs / double(state.iterations()) / kPickGoalMs;
}

// The three in a row; `goal_ratio` is their mean each against 3 ms.
void BM_PickQueries(benchmark::State& state)
{
    Fixture& f = fixture();
    wait(f.dao->saveServers(f.list));
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int which = 0; which < 3; ++which) {
            benchmark::DoNotOptimize(wait(pick(*f.dao, which)));
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    state.counters["goal_ratio"] = totalMs / double(state.iterations()) / 3 / kPickGoalMs;
}
BENCHMARK(BM_PickQueries)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each pick statement on its own, the table unchanged since the last pick.
void BM_PickQuery(benchmark::State& state)
{
    Fixture& f = fixture();
    wait(f.dao->saveServers(f.list));
    const int which = int(state.range(0));
    state.SetLabel(pickName(which));
    timePicks(state, [&] { benchmark::DoNotOptimize(wait(pick(*f.dao, which))); });
}
BENCHMARK(BM_PickQuery)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first pick of a list just saved (untimed), `settled` once the background work the save
// started has ended (the scan the picks draw from, made beside what comes next), else at once,
// when the pick scans the table beside that work.
void BM_FirstPickAfterSave(benchmark::State& state)
{
    Fixture& f = fixture();
    const bool settled = state.range(0) != 0;
    state.SetLabel(settled ? "settled" : "at once");
    double totalMs = 0;
    for (auto _ : state) {
        wait(f.dao->saveServers(f.list));
        if (settled) {
            // Not waitForDone, which ends the pool's threads.
            coroutines::processEventsUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; },
                                           60'000);
        }
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(wait(pick(*f.dao, 2)));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    state.counters["goal_ratio"] = totalMs / double(state.iterations()) / kPickGoalMs;
}
BENCHMARK(BM_FirstPickAfterSave)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SharedServersOfCountry(benchmark::State& state)
{
    Fixture& f = fixture();
    wait(f.dao->saveServers(f.list));
    for (auto _ : state) {
        benchmark::DoNotOptimize(wait(f.dao->sharedServersByCountryAndTier(1, QStringLiteral("DE"), {}, 10)));
        benchmark::DoNotOptimize(wait(f.dao->sharedRandomServers(2, {}, 10)));
    }
}
BENCHMARK(BM_SharedServersOfCountry)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
