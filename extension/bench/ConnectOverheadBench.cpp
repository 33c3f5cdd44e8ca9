// Connect time of openvpn run through the helper against openvpn started by hand, both with the
// same client configuration and credentials against the same server in the testbed's network
// namespaces. Needs root, /usr/sbin/openvpn and network namespaces; skips with a note otherwise.
//
// Counters: "median_ms" is a benchmark's median connect time. The helper benchmark pairs each
// timed connect with an untimed by-hand one next to it (order alternating), so that the load of a
// shared machine, which drifts between benchmarks, falls on both sides of the ratio alike:
// "by_hand_ms" is the median of those by-hand connects and "ratio" the median of helper / by-hand
// over the pairs. Medians, because a rare reconnect from the UDP port of a session the server
// still holds stalls for about 30 s and would swamp a mean. The by-hand openvpn is started through
// `ip netns exec`, which costs a few milliseconds the helper (already in the namespace) does not
// pay: "exec_ms" is that cost, "ratio_no_exec" the ratio with it taken off each by-hand time.

#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tanvex;
using platform::tunnel::VPNCredentials;
using platform::tunnel::VPNManager;
using platform::tunnel::VPNManagerDelegate;
using platform::tunnel::VPNStatus;

constexpr int kIterations = 20;
constexpr int kConnectLimitMs = 45000;
constexpr int kStepLimitMs = 20000;
constexpr const char* kUser = "alice";
constexpr const char* kPassword = "bench-pass";
constexpr const char* kReady = "Initialization Sequence Completed";

using Seconds = std::expected<double, std::string>;

// Sleeps in the event loop until `done` holds (checked after every batch of events) or
// `limitMs` passed; the wake-up timer only bounds each sleep.
template <class P>
bool waitFor(P done, int limitMs)
{
    QTimer wake;
    wake.start(20);
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double seconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0) {
        return *middle;
    }
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

bool writePrivateFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    return f.write(content) == content.size();
}

// The testbed reports through gtest assertions; outside a test they land in the ad hoc result.
std::optional<std::string> problemSince(int firstPart)
{
    const auto& results = ::testing::UnitTest::GetInstance()->ad_hoc_test_result();
    for (int i = firstPart; i < results.total_part_count(); ++i) {
        const auto& part = results.GetTestPartResult(i);
        if (!part.passed()) {
            return std::string(part.skipped() ? "skipped: " : "testbed failed: ") + part.summary();
        }
    }
    return std::nullopt;
}

// One testbed for the whole run, started by the first benchmark that needs it, with the by-hand
// client's configuration and credentials file in its folder.
struct Bench {
    tanvex::testing::TunnelTestbed bed{{.serverLetter = 'm',
                                        .clientLetter = 'n',
                                        .subnet = 235,
                                        .user = kUser,
                                        .password = kPassword,
                                        .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};
    QString byHandConfig = bed.path("by-hand.conf");
    QString byHandAuth = bed.path("by-hand.auth");
    std::optional<std::string> unavailable;

    Bench()
    {
        const int before = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().total_part_count();
        bed.start();
        unavailable = problemSince(before);
        if (!unavailable && (!writePrivateFile(byHandConfig, clientConfig()) ||
                             !writePrivateFile(byHandAuth, QByteArray(kUser) + '\n' + kPassword + '\n'))) {
            unavailable = "cannot write the by-hand client's files";
        }
    }

    [[nodiscard]] QByteArray clientConfig() const { return bed.clientConfigBody() + bed.caBlock(); }
};

std::unique_ptr<Bench> g_bench;

Bench& bench()
{
    if (!g_bench) {
        g_bench = std::make_unique<Bench>();
    }
    return *g_bench;
}

double runTime(const QString& program, const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    tanvex::testing::run(program, args);
    return seconds(timer);
}

// What `ip netns exec` adds to starting a program: the median difference over back-to-back pairs,
// so that load drifting meanwhile falls on both sides.
double netnsExecOverhead(const Bench& b)
{
    const QStringList inNamespace{"netns", "exec", b.bed.clientNamespace(), "/bin/true"};
    std::vector<double> differences;
    for (int i = 0; i < 21; ++i) {
        const double direct = runTime(QStringLiteral("/bin/true"), {});
        differences.push_back(runTime(QStringLiteral("ip"), inNamespace) - direct);
    }
    return std::max(0.0, median(std::move(differences)));
}

// openvpn in the client namespace, timed from spawn to its "ready" line, then stopped (untimed).
Seconds connectByHand(const Bench& b)
{
    QProcess openvpn;
    openvpn.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    openvpn.start(QStringLiteral("ip"), {"netns", "exec", b.bed.clientNamespace(), "/usr/sbin/openvpn", "--config",
                                         b.byHandConfig, "--auth-user-pass", b.byHandAuth});
    const bool ended = waitFor(
        [&] {
            output += openvpn.readAll();
            return output.contains(kReady) || openvpn.state() == QProcess::NotRunning;
        },
        kConnectLimitMs);
    const double elapsed = seconds(timer);
    tanvex::testing::stopProcess(openvpn);
    if (!ended || !output.contains(kReady)) {
        return std::unexpected("openvpn did not connect:\n" + output.right(2000).toStdString());
    }
    return elapsed;
}

struct Recorder final : VPNManagerDelegate {
    std::vector<std::string> notes;
    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        notes.push_back(log.value_or(QString()).toStdString());
    }
    void VpnManagerConnectionFailed(const platform::tunnel::TunnelError&, const QString& description) override
    {
        notes.push_back(description.toStdString());
    }
    [[nodiscard]] std::string last() const { return notes.empty() ? std::string("no report") : notes.back(); }
};

// The application's path: configureVPN (untimed), connectVPN timed until connected,
// disconnectVPN (untimed, until disconnected).
class HelperPath {
public:
    explicit HelperPath(const Bench& b) : m_bench(b), m_manager(b.bed.socketPath())
    {
        m_manager.setDelegate(&m_recorder);
        m_manager.setCredentials(VPNCredentials{kUser, kPassword});
    }

    Seconds connect()
    {
        std::optional<bool> configured;
        m_manager.configureVPN(m_bench.clientConfig(), QStringLiteral("device"), QString(),
                               [&](bool ok) { configured = ok; });
        if (!waitFor([&] { return configured.has_value(); }, kStepLimitMs) || !*configured) {
            return std::unexpected("configureVPN failed: " + m_recorder.last());
        }

        std::vector<VPNStatus> statuses;
        m_manager.setOnVPNStatusChange([&](VPNStatus s) { statuses.push_back(s); });
        std::optional<std::optional<QString>> startError;
        QElapsedTimer timer;
        timer.start();
        m_manager.connectVPN([&](std::optional<QString> e) { startError = e; });
        waitFor(
            [&] {
                return m_manager.vpnStatus() == VPNStatus::connected || startError.has_value() ||
                       (!statuses.empty() && statuses.back() == VPNStatus::disconnected);
            },
            kConnectLimitMs);
        const double elapsed = seconds(timer);
        const bool connected = m_manager.vpnStatus() == VPNStatus::connected;

        bool down = false;
        m_manager.disconnectVPN([&] { down = true; });
        const bool stopped =
            waitFor([&] { return down && m_manager.vpnStatus() == VPNStatus::disconnected; }, kStepLimitMs);
        m_manager.setOnVPNStatusChange({});
        if (!connected) {
            const std::string why = startError && *startError ? (*startError)->toStdString() : m_recorder.last();
            return std::unexpected("the helper did not connect: " + why);
        }
        if (!stopped) {
            return std::unexpected(std::string("the helper did not disconnect"));
        }
        return elapsed;
    }

private:
    const Bench& m_bench;
    VPNManager m_manager;
    Recorder m_recorder;
};

// The shared testbed, or none after reporting why it cannot run.
Bench* benchOrSkip(benchmark::State& state)
{
    Bench& b = bench();
    if (b.unavailable) {
        state.SkipWithError(b.unavailable->c_str());
        return nullptr;
    }
    return &b;
}

void BM_ConnectOpenvpnByHand(benchmark::State& state)
{
    Bench* b = benchOrSkip(state);
    if (!b) {
        return;
    }
    if (auto warm = connectByHand(*b); !warm) {
        state.SkipWithError(warm.error().c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto t = connectByHand(*b);
        if (!t) {
            state.SkipWithError(t.error().c_str());
            break;
        }
        state.SetIterationTime(*t);
        times.push_back(*t);
    }
    if (state.error_occurred()) {
        return;
    }
    state.counters["median_ms"] = median(times) * 1e3;
}
BENCHMARK(BM_ConnectOpenvpnByHand)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConnectThroughHelper(benchmark::State& state)
{
    Bench* b = benchOrSkip(state);
    if (!b) {
        return;
    }
    HelperPath helper(*b);
    if (auto warm = helper.connect(); !warm) {
        state.SkipWithError(warm.error().c_str());
        return;
    }
    const double exec = netnsExecOverhead(*b);
    std::vector<double> helperTimes, byHandTimes, ratios, ratiosNoExec;
    bool byHandFirst = true;
    for (auto _ : state) {
        Seconds byHand;
        if (byHandFirst) {
            byHand = connectByHand(*b);
        }
        const auto t = helper.connect();
        if (!byHandFirst) {
            byHand = connectByHand(*b);
        }
        byHandFirst = !byHandFirst;
        if (!t || !byHand) {
            state.SkipWithError((t ? byHand : t).error().c_str());
            break;
        }
        state.SetIterationTime(*t);
        helperTimes.push_back(*t);
        byHandTimes.push_back(*byHand);
        ratios.push_back(*t / *byHand);
        ratiosNoExec.push_back(*t / (*byHand - exec));
    }
    if (state.error_occurred()) {
        return;
    }
    state.counters["median_ms"] = median(helperTimes) * 1e3;
    state.counters["by_hand_ms"] = median(byHandTimes) * 1e3;
    state.counters["ratio"] = median(ratios);
    state.counters["exec_ms"] = exec * 1e3;
    state.counters["ratio_no_exec"] = median(ratiosNoExec);
}
BENCHMARK(BM_ConnectThroughHelper)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.reset(); // stops the helper and the server and removes the namespaces
    return 0;
}
