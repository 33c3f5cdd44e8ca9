// The country rows of a catalogue of 10,000 servers (the countries screen's grouping, with the
// country names from ICU), in English and in Chinese.
#include "app/ui/servers/model/Countries.h"
#include "common/core/utils/AppUtilsImpl.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

using namespace tanvex;
using common::account::AccessTier;

// Builds the same servers on each run, as the generator has a fixed seed, so timings can be
// compared. Ids are the indexes as text, "0" to "9999" for a count of 10,000.
QList<common::servers::ServerModel> catalogue(int count)
{
    // Two-letter codes of countries that exist, so that every row gets a name.
    static const QStringList codes = {"AD", "AE", "AR", "AT", "AU", "BE", "BG", "BR", "CA", "CH", "CL", "CN",
                                      "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HK", "HR", "HU",
                                      "ID", "IE", "IL", "IN", "IS", "IT", "JP", "KR", "LT", "LU", "LV", "MX",
                                      "MY", "NL", "NO", "NZ", "PH", "PL", "PT", "RO", "RS", "SE", "SG", "SI",
                                      "SK", "TH", "TR", "TW", "UA", "US", "VN", "ZA"};
    QRandomGenerator random(7);
    QList<common::servers::ServerModel> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        common::servers::ServerModel model;
        model.id = QString::number(i);
        model.countryCode = codes.at(random.bounded(int(codes.size())));
        model.city = model.countryCode + QStringLiteral(" city");
        // bounded(4) gives 0 to 3, so about a quarter of the servers are Vip and both tiers get
        // rows.
        model.accessTier = random.bounded(4) == 0 ? AccessTier::Vip : AccessTier::General;
        // Exactly one server is selected, index 5000 of 10,000; a count of 1 selects index 0.
        model.selected = i == count / 2;
        out.append(model);
    }
    return out;
}

void countryRowsOf10000(benchmark::State& state, const char* locale)
{
    // Made before the timed loop, so that only the work of countryRows is measured.
    const auto models = catalogue(10'000);
    common::utils::AppUtilsImpl appUtils(nullptr);
    for (auto _ : state) {
        auto rows = app::ui::servers::countryRows(models, appUtils, QString::fromLatin1(locale));
        // Keeps the compiler from dropping the computation of rows that nothing else reads.
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK_CAPTURE(countryRowsOf10000, english, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countryRowsOf10000, chinese, "zh")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
