// IKEv2 connect time through the helper against strongSwan's own `swanctl --initiate`, both
// against the same responder and through the same client-side charon in the IKEv2 testbed's
// network namespaces. Needs root and strongSwan; skips with a note otherwise.
//
// Counters: "median_ms" is a benchmark's median connect time. The helper benchmark pairs each
// timed connect with an untimed by-hand one next to it (order alternating), so that the load of a
// shared machine falls on both sides of the ratio alike: "by_hand_ms" is the median of those
// by-hand connects and "ratio" the median of helper / by-hand over the pairs. The helper's time
// runs from the application's start request until it reports the tunnel connected, so it holds
// what the helper does per connect besides the initiation: reading the secret, loading the
// connection, its authorities and the secret into charon. The by-hand connection is loaded once
// beforehand.

#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "tests/support/tunnel_testbed/Ikev2Testbed.h"

#include <QCoreApplication>
#include <QDir>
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
using platform::tunnel::VPNStatus;
using platform::vpnprofile::VPNProfileError;
using platform::vpnprofile::VPNProfileManagerImpl;

constexpr int kIterations = 20;
constexpr int kConnectLimitMs = 45000;
constexpr int kStepLimitMs = 20000;
constexpr const char* kUser = "alice";
constexpr const char* kPassword = "bench-pass";
constexpr const char* kByHand = "by-hand";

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

// The same connection as the helper's, for swanctl.
QByteArray byHandConfig(const tanvex::testing::Ikev2Testbed& bed)
{
    return "connections {\n  by-hand {\n    version = 2\n    remote_addrs = " + bed.responderAddress().toLatin1() +
           "\n    vips = 0.0.0.0, ::\n    local {\n      auth = eap\n      eap_id = " + kUser +
           "\n    }\n    remote {\n      auth = pubkey\n      id = " + bed.serverName().toLatin1() +
           "\n    }\n    children {\n      by-hand {\n        remote_ts = 0.0.0.0/0, ::/0\n"
           "        start_action = none\n      }\n    }\n  }\n}\n"
           "secrets {\n  eap-by-hand {\n    id = " +
           kUser + "\n    secret = 0x" + QByteArray(kPassword).toHex() + "\n  }\n}\n";
}

// One testbed for the whole run, started by the first benchmark that needs it, with the by-hand
// connection loaded into the client-side charon.
struct Bench {
    tanvex::testing::Ikev2Testbed bed{{.serverLetter = 'o',
                                       .clientLetter = 'p',
                                       .subnet = 244,
                                       .user = kUser,
                                       .password = kPassword,
                                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};
    std::optional<std::string> unavailable;

    Bench()
    {
        const int before = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().total_part_count();
        bed.start();
        unavailable = problemSince(before);
        if (!unavailable) {
            unavailable = loadByHand();
        }
    }

    std::optional<std::string> loadByHand()
    {
        const QString folder = bed.path("client");
        QDir().mkpath(folder + QStringLiteral("/x509ca"));
        QFile::copy(bed.path("pki/ca.crt"), folder + QStringLiteral("/x509ca/ca.crt"));
        QFile config(folder + QStringLiteral("/by-hand.conf"));
        const QByteArray text = byHandConfig(bed);
        if (!config.open(QIODevice::WriteOnly) || config.write(text) != text.size()) {
            return "cannot write the by-hand connection";
        }
        config.close();
        const auto loaded = bed.clientSwanctl({"--load-all", "--file", config.fileName()});
        if (loaded.code != 0) {
            return "swanctl could not load the by-hand connection: " + loaded.output.toStdString();
        }
        // The file held the secret only for loading it.
        QFile::remove(config.fileName());
        return std::nullopt;
    }
};

std::unique_ptr<Bench> g_bench;

Bench& bench()
{
    if (!g_bench) {
        g_bench = std::make_unique<Bench>();
    }
    return *g_bench;
}

// `swanctl --initiate`, timed from spawn to its end, then terminated (untimed).
Seconds connectByHand(const Bench& b)
{
    QElapsedTimer timer;
    timer.start();
    const auto r = b.bed.clientSwanctl({"--initiate", "--ike", kByHand, "--child", kByHand});
    const double elapsed = seconds(timer);
    (void)b.bed.clientSwanctl({"--terminate", "--ike", kByHand});
    if (r.code != 0) {
        return std::unexpected("swanctl --initiate failed:\n" + r.output.right(2000).toStdString());
    }
    return elapsed;
}

class Secret final : public platform::vpnprofile::KeychainPasswordSource {
public:
    void readPassword(const QByteArray&, std::function<void(common::Result<QByteArray>)> done) override
    {
        done(QByteArray(kPassword));
    }
};

// The application's path through the system VPN profile store: the profile saved once, then
// startVPNTunnel timed until connected and stopVPNTunnel (untimed, until disconnected).
class HelperPath {
public:
    explicit HelperPath(const Bench& b) : m_manager(b.bed.socketPath(), std::make_shared<Secret>())
    {
        platform::vpnprofile::VPNProtocolIKEv2 ikev2;
        ikev2.serverAddress = b.bed.responderAddress();
        ikev2.remoteIdentifier = b.bed.serverName();
        ikev2.username = QString::fromLatin1(kUser);
        ikev2.passwordReference = QByteArray("bench");
        ikev2.useExtendedAuthentication = true;
        m_manager.profile().protocolConfiguration = platform::vpnprofile::VPNProtocolConfiguration{ikev2};
        m_manager.profile().enabled = true;
        m_manager.addStatusObserver([this]() { m_statuses.push_back(m_manager.status()); });
    }

    std::optional<std::string> save()
    {
        std::optional<std::optional<VPNProfileError>> saved;
        m_manager.saveToPreferences([&](std::optional<VPNProfileError> e) { saved = e; });
        if (!waitFor([&] { return saved.has_value(); }, kStepLimitMs)) {
            return "the helper did not answer the save";
        }
        if (*saved) {
            return "the helper refused the profile: " + (*saved)->localizedDescription.toStdString();
        }
        return std::nullopt;
    }

    Seconds connect()
    {
        m_statuses.clear();
        std::optional<std::optional<VPNProfileError>> refused;
        QElapsedTimer timer;
        timer.start();
        m_manager.startVPNTunnel([&](std::optional<VPNProfileError> e) {
            if (e) {
                refused = e;
            }
        });
        const auto fellBack = [this] {
            return std::find(m_statuses.begin(), m_statuses.end(), VPNStatus::connecting) != m_statuses.end() &&
                   m_statuses.back() == VPNStatus::disconnected;
        };
        waitFor([&] { return m_manager.status() == VPNStatus::connected || refused.has_value() || fellBack(); },
                kConnectLimitMs);
        const double elapsed = seconds(timer);
        const bool connected = m_manager.status() == VPNStatus::connected;
        m_manager.stopVPNTunnel();
        const bool stopped = waitFor([&] { return m_manager.status() == VPNStatus::disconnected; }, kStepLimitMs);
        if (!connected) {
            return std::unexpected(refused && *refused
                                       ? "the helper refused: " + (*refused)->localizedDescription.toStdString()
                                       : std::string("the helper did not connect"));
        }
        if (!stopped) {
            return std::unexpected(std::string("the helper did not disconnect"));
        }
        return elapsed;
    }

private:
    VPNProfileManagerImpl m_manager;
    std::vector<VPNStatus> m_statuses;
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

void BM_ConnectIkev2ByHand(benchmark::State& state)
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
BENCHMARK(BM_ConnectIkev2ByHand)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConnectIkev2ThroughHelper(benchmark::State& state)
{
    Bench* b = benchOrSkip(state);
    if (!b) {
        return;
    }
    HelperPath helper(*b);
    if (auto problem = helper.save()) {
        state.SkipWithError(problem->c_str());
        return;
    }
    if (auto warm = helper.connect(); !warm) {
        state.SkipWithError(warm.error().c_str());
        return;
    }
    std::vector<double> helperTimes, byHandTimes, ratios;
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
    }
    if (state.error_occurred()) {
        return;
    }
    state.counters["median_ms"] = median(helperTimes) * 1e3;
    state.counters["by_hand_ms"] = median(byHandTimes) * 1e3;
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_ConnectIkev2ThroughHelper)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.reset(); // stops the helper and both charons and removes the namespaces
    return 0;
}
