// The server-list pipeline for 10,000 servers, stage by stage (Base64, decipher, gunzip, decode,
// save), the whole import through the repository, and the same work done with the libraries
// alone (Qt Base64, OpenSSL EVP, zlib, nlohmann-json) for comparison.
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/Gzip.h"
#include "common/core/utils/tests/GzipBomb.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/repository/ServerListCodec.h"
#include "common/features/servers/repository/ServersKeys.h"
#include "common/features/servers/repository/ServersRepositoryImpl.h"
#include "common/features/servers/repository/tests/Fakes.h"
#include "common/features/servers/repository/tests/ServerListFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using namespace tanvex::common;
using namespace tanvex::common::servers;
using coroutines::Task;

constexpr int kServers = 10'000;
constexpr double kImportGoalMs = 60.0;

// Runs a task to its end from plain code: pumps events until it completes or 600,000 ms pass, then
// returns its value or rethrows its exception. The value is kept in a std::optional<T>, so T can't
// be void; work without a result is wrapped in a task that returns true.
template <class T>
T wait(Task<T> task)
{
    auto scope = coroutines::CoroutineScope::create(false);
    auto deferred = scope.async(std::move(task));
    if (!coroutines::processEventsUntil([&] { return deferred.isCompleted(); }, 600'000)) {
        throw std::runtime_error("task did not finish");
    }
    std::optional<T> out;
    std::exception_ptr error;
    // The deferred is complete by now, and awaiting it is how its value or exception is read. No
    // events are pumped after this launch and the lambda holds references to locals, so the body
    // has to run to its end inside the call.
    scope.launch([&]() -> Task<void> {
        try {
            out.emplace(co_await deferred.await());
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*out);
}

// Each member is built from an earlier one, json to gz to enciphered to body, and members
// initialise in declaration order, so the order must stay.
struct Data {
    QByteArray json = testing::serverListJson(kServers);
    QByteArray gz = testing::gzip(json);
    QByteArray enciphered = testing::encipher(gz);
    QByteArray body = enciphered.toBase64();
    QByteArray key = testing::testKey();
    QString keySetting = testing::testKeySetting();
};

const Data& data()
{
    static const Data d;
    return d;
}

// The document must decode and hold a list, as the generated one does, since both are dereferenced
// directly.
QList<ServerEntity> decodeRows(const QByteArray& json)
{
    const Result<ServersResponse> doc = json::fromJson<ServersResponse>(QByteArrayView(json));
    QList<ServerEntity> rows;
    rows.reserve(doc->servers->size());
    for (const ServerResponse& s : *doc->servers) {
        rows.append(asEntity(s));
    }
    return rows;
}

void BM_Stage1_Base64(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeBase64Padded(data().body));
    }
    state.SetBytesProcessed(state.iterations() * data().body.size());
}
BENCHMARK(BM_Stage1_Base64)->Unit(benchmark::kMillisecond);

void BM_Stage2_Decipher(benchmark::State& state)
{
    OpenSslCryptoProvider crypto;
    const QByteArrayView all(data().enciphered);
    for (auto _ : state) {
        // The first 16 bytes are the IV that encipher puts in front; the rest is ciphertext.
        benchmark::DoNotOptimize(crypto.aesCbcDecrypt(data().key, all.first(16), all.sliced(16)));
    }
}
BENCHMARK(BM_Stage2_Decipher)->Unit(benchmark::kMillisecond);

void BM_Stage3_Gunzip(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(utils::gunzip(data().gz, utils::kMaxUnzippedBytes));
    }
    // Throughput counts the inflated bytes, whereas the Base64 stage counts its input.
    state.SetBytesProcessed(state.iterations() * data().json.size());
}
BENCHMARK(BM_Stage3_Gunzip)->Unit(benchmark::kMillisecond);

// A list that would inflate past the limit (to 1 GiB): inflating stops at 64 MiB.
void BM_Stage3_GunzipPastTheLimit(benchmark::State& state)
{
    // Static, because the benchmark library may call this function more than once while it picks
    // an iteration count. The cast comes before the shift, which gives 1,073,741,824 zeros.
    static const QByteArray bomb = utils::testing::gzipOfZeros(qint64(1) << 30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(utils::gunzip(bomb, utils::kMaxUnzippedBytes));
    }
    state.counters["gzip_bytes"] = double(bomb.size());
}
BENCHMARK(BM_Stage3_GunzipPastTheLimit)->Unit(benchmark::kMillisecond);

void BM_Stage4_Decode(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeRows(data().json));
    }
}
BENCHMARK(BM_Stage4_Decode)->Unit(benchmark::kMillisecond);

// Members depend on those above them and are destroyed in reverse, so the repository goes first
// and the directory with the database and settings files last.
struct Store {
    QTemporaryDir dir;
    std::shared_ptr<database::MainDatabase> db =
        database::MainDatabase::create(dir.filePath(QStringLiteral("drevo.db")));
    std::shared_ptr<ServersDao> dao = database::servers(*db);
    std::shared_ptr<settings::SettingsStore> settings = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
    // The domains manager is null: importServerList starts after the transfer, so nothing that
    // downloads may be called on this repository.
    std::shared_ptr<ServersRepositoryImpl> repository =
        std::make_shared<ServersRepositoryImpl>(dao, nullptr, settings, std::make_shared<testing::GunzipAppUtils>(),
                                                std::make_shared<account::testing::FakeAccountRepository>(),
                                                std::make_shared<OpenSslCryptoProvider>());
};

Store& store()
{
    static Store s;
    return s;
}

void BM_Stage5_Save(benchmark::State& state)
{
    // Decoded outside the loop, so only the save is timed.
    const QList<ServerEntity> rows = decodeRows(data().json);
    for (auto _ : state) {
        wait([](std::shared_ptr<ServersDao> dao, QList<ServerEntity> r) -> Task<bool> {
            co_await dao->saveServers(std::move(r));
            co_return true;
        }(store().dao, rows));
    }
}
BENCHMARK(BM_Stage5_Save)->Unit(benchmark::kMillisecond);

// Everything after the transfer, as the repository runs it (background hops included), one
// import after another; `goal_ratio` is the mean import against 60 ms.
void BM_WholeImport(benchmark::State& state)
{
    // The import takes the key from the settings, so it is stored before the first iteration.
    wait([](std::shared_ptr<settings::SettingsStore> s, QString key) -> Task<bool> {
        co_await s->set(ServerListKey(), std::optional<QString>(std::move(key)));
        co_return true;
    }(store().settings, data().keySetting));
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const Result<void> r = wait(store().repository->importServerList(data().body));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!r) {
            state.SkipWithError(r.error().message.toStdString().c_str());
            break;
        }
        // UseManualTime makes this the reported time, in seconds: 45,000,000 ns give 45 ms above
        // and 0.045 here. It is wall-clock time, so waiting for background threads counts.
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    // Ten imports totalling 450 ms average 45 ms, a ratio of 0.75; above 1 the goal is missed.
    state.counters["goal_ratio"] = totalMs / double(state.iterations()) / kImportGoalMs;
}
BENCHMARK(BM_WholeImport)->UseManualTime()->Unit(benchmark::kMillisecond);

// Base64 to rows with our code, without the thread hops and the save.
void BM_DecodePipeline(benchmark::State& state)
{
    OpenSslCryptoProvider crypto;
    for (auto _ : state) {
        // This call takes the body and the key as text, so Base64 decoding and key parsing are
        // part of the time.
        const Result<QByteArray> plain = decipherServerList(crypto, data().body, data().keySetting);
        const std::optional<QByteArray> json = utils::gunzip(*plain, utils::kMaxUnzippedBytes);
        benchmark::DoNotOptimize(decodeRows(*json));
    }
}
BENCHMARK(BM_DecodePipeline)->Unit(benchmark::kMillisecond);

// The same work with the libraries alone.
void BM_LibrariesAlone(benchmark::State& state)
{
    OpenSslCryptoProvider crypto;
    for (auto _ : state) {
        // Qt's default mode skips characters outside the alphabet, where decodeBase64Padded
        // refuses them.
        const QByteArray raw = QByteArray::fromBase64(data().body);
        const QByteArrayView all(raw);
        const Result<QByteArray> plain = crypto.aesCbcDecrypt(data().key, all.first(16), all.sliced(16));
        const std::optional<QByteArray> json = utils::gunzip(*plain, utils::kMaxUnzippedBytes);
        // Builds a generic JSON tree and no ServerEntity rows. Deciphering and inflating use the
        // same calls as the stage benchmarks, so the comparison is mainly about Base64 and
        // parsing.
        benchmark::DoNotOptimize(nlohmann::json::parse(json->constBegin(), json->constEnd()));
    }
}
BENCHMARK(BM_LibrariesAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // wait pumps Qt events, so the application object has to exist before a benchmark runs; hence
    // a main of its own.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
