// Expanding a configuration document into its cohorts: a real-sized document, one at the cohort
// bound, and documents of a few hundred bytes that fan out far past it (these must fail at once,
// not expand to millions of leaves).
#include "common/core/remote_config/cohorts/Cohorts.h"
#include "common/core/remote_config/cohorts/tests/FanOutDocument.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace tanvex::common::remote_config;

const CohortKeys kKeys{QStringLiteral("macos"),
                       overrideKeysFor(QStringLiteral("MacOS"), {}, QStringLiteral("2.1"), {})};

JsonObject document(int branches, int levels)
{
    auto parsed = tanvex::common::json::parse(tanvex::common::remote_config::testing::fanOutDocument(branches, levels));
    if (!parsed || !parsed->isObject()) {
        throw std::runtime_error("the generated document does not parse");
    }
    return parsed->object();
}

void BM_BuildCohorts(benchmark::State& state)
{
    const JsonObject doc = document(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto cohorts = buildCohorts(doc, kKeys);
        benchmark::DoNotOptimize(cohorts);
    }
    state.counters["succeeds"] = buildCohorts(doc, kKeys).has_value() ? 1 : 0;
}
// Two cohorts; 4096 (the bound); 6^8 and 3^12 leaves, refused.
BENCHMARK(BM_BuildCohorts)->Args({2, 1})->Args({4, 6})->Args({6, 8})->Args({3, 12})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
