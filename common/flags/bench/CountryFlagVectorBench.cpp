// The first build of every flag image, the lookup as a list of server rows calls it again on every
// composition (the image already built), the build of an image on its first request, and drawing a
// flag at the size of a row.
#include "common/flags/CountryFlagVector.h"
#include "common/flags/FlagData.h"
#include "common/flags/image/FlagRenderer.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace tanvex::common::flags;

// The first request of every code: each accessor builds its image. Only the first run builds, so
// the benchmark runs once and before anything else asks for a flag.
void BM_FirstBuildOfEveryImage(benchmark::State& state)
{
    for (auto _ : state) {
        for (QLatin1StringView code : countryFlagCodes()) {
            benchmark::DoNotOptimize(countryFlagVector(code));
        }
    }
    state.counters["images"] = static_cast<double>(countryFlagCodes().size());
}
BENCHMARK(BM_FirstBuildOfEveryImage)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// Codes early, late and absent in the table, in upper and lower case.
const QString Codes[] = {QStringLiteral("AD"), QStringLiteral("de"), QStringLiteral("GB-SCT"), QStringLiteral("io"),
                         QStringLiteral("zz"), QStringLiteral("ZW"), QStringLiteral("us-ca")};

void BM_LookupOfABuiltImage(benchmark::State& state)
{
    const QString& code = Codes[state.range(0)];
    (void)countryFlagVector(code); // built before the timing
    for (auto _ : state) {
        benchmark::DoNotOptimize(countryFlagVector(code));
    }
    state.SetLabel(code.toStdString());
}
BENCHMARK(BM_LookupOfABuiltImage)->DenseRange(0, 6);

// What the first request of a flag costs: parsing its rows and building the image (the
// accessors keep theirs; this builds a fresh one each time).
void BM_BuildAnImage(benchmark::State& state)
{
    using namespace rows;
    static constexpr Row Io[] = {
        baseLayer,
        layer("M0.0037 -0.0023 h21 v15 h-21 Z", gradient("#07319C", "#00247E"), EvenOdd),
        shared(unionJackCanton),
        layer("M13 7.5 L13 5 L14 5.5 L15 5 L16 5.5 L17 5 L17 7.5 C17 9 15 10 15 10 C15 10 13 9 13 7.5 Z",
              gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M10.5 7.5 m-1.5 0 a1.5 1.5 0 1 1 3 0 a1.5 1.5 0 1 1 -3 0", solid("#F4B32E"), EvenOdd),
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildFlag(u"Bench", Io));
    }
}
BENCHMARK(BM_BuildAnImage);

void BM_DrawARowFlag(benchmark::State& state)
{
    const FlagImage& image = *countryFlagVector(QString::fromLatin1(state.range(0) == 0 ? "DE" : "IO"));
    QImage target(QSize(42, 30), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        paintFlagImage(painter, image, QRectF(0, 0, 42, 30));
    }
    state.SetLabel(image.name.toStdString());
}
BENCHMARK(BM_DrawARowFlag)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
