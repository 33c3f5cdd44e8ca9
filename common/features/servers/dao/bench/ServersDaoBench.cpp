// Replacing a server list of 10,000 rows, and the pick queries of a connection attempt over it,
// against a real file in a temporary folder.
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/servers/dao/ServersDao_Impl.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace tanvex::common;
using coroutines::Task;

constexpr int kServers = 10'000;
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

void BM_PickQueries(benchmark::State& state)
{
    Fixture& f = fixture();
    wait(f.dao->saveServers(f.list));
    const QStringList excluded{QStringLiteral("srv-8"), QStringLiteral("srv-16"), QStringLiteral("srv-24")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(wait(f.dao->serverPicksByCountryAndTier(1, QStringLiteral("DE"), excluded)));
        benchmark::DoNotOptimize(wait(f.dao->serverPicksExclCountry(2, QStringLiteral("DE"), excluded)));
        benchmark::DoNotOptimize(wait(f.dao->randomServerPicks(2, excluded)));
    }
}
BENCHMARK(BM_PickQueries)->Unit(benchmark::kMillisecond);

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
