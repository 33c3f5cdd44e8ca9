// Connect time through the helper against the same connection made by hand, for each protocol
// the helper speaks, in the testbeds' network namespaces: OpenVPN through the helper against
// openvpn started by hand with the same client configuration and credentials, and IKEv2 through
// the helper against strongSwan's own `swanctl --initiate`, both through the same client-side
// charon. Needs root, network namespaces, /usr/sbin/openvpn and strongSwan; a protocol whose
// testbed cannot start skips with a note.
//
// Counters: "median_ms" is a benchmark's median connect time. The helper benchmark pairs each
// timed connect with an untimed by-hand one next to it (order alternating), so that the load of a
// shared machine, which drifts between benchmarks, falls on both sides of the ratio alike:
// "by_hand_ms" is the median of those by-hand connects and "ratio" the median of helper / by-hand
// over the pairs. Medians, because a rare reconnect from the UDP port of a session the OpenVPN
// server still holds stalls for about 30 s and would swamp a mean.
//
// OpenVPN: the by-hand openvpn is started through `ip netns exec`, which costs a few milliseconds
// the helper (already in the namespace) does not pay: "exec_ms" is that cost, "ratio_no_exec" the
// ratio with it taken off each by-hand time.
// IKEv2: the helper's time runs from the application's start request until it reports the tunnel
// connected, so it holds what the helper does per connect besides the initiation: reading the
// secret, loading the connection, its authorities and the secret into charon. The by-hand
// connection is loaded once beforehand.

#include "platform/tunnel/VPNManager.h"
#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "tests/support/tunnel_testbed/Ikev2Testbed.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tanvex;
using platform::tunnel::VPNStatus;

constexpr int kIterations = 20;
constexpr int kConnectLimitMs = 45000;
constexpr int kStepLimitMs = 20000;
constexpr const char* kUser = "alice";
constexpr const char* kPassword = "bench-pass";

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

// The testbeds report through gtest assertions; outside a test they land in the ad hoc result.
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

// Starts `bed`; why it cannot serve, if it cannot.
template <class Bed>
std::optional<std::string> startBed(Bed& bed)
{
    const int before = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().total_part_count();
    bed.start();
    return problemSince(before);
}

// --- OpenVPN ---

bool writePrivateFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    return f.write(content) == content.size();
}

double runTime(const QString& program, const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    tanvex::testing::run(program, args);
    return seconds(timer);
}

struct Recorder final : platform::tunnel::VPNManagerDelegate {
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

struct OpenVpn {
    static constexpr const char* kReady = "Initialization Sequence Completed";

    // The testbed, with the by-hand client's configuration and credentials file in its folder.
    struct Bed {
        tanvex::testing::TunnelTestbed bed{{.serverLetter = 'm',
                                            .clientLetter = 'n',
                                            .subnet = 235,
                                            .user = kUser,
                                            .password = kPassword,
                                            .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};
        QString byHandConfig = bed.path("by-hand.conf");
        QString byHandAuth = bed.path("by-hand.auth");
        std::optional<std::string> unavailable;

        Bed()
        {
            unavailable = startBed(bed);
            if (!unavailable && (!writePrivateFile(byHandConfig, clientConfig()) ||
                                 !writePrivateFile(byHandAuth, QByteArray(kUser) + '\n' + kPassword + '\n'))) {
                unavailable = "cannot write the by-hand client's files";
            }
        }

        [[nodiscard]] QByteArray clientConfig() const { return bed.clientConfigBody() + bed.caBlock(); }
    };

    // openvpn in the client namespace, timed from spawn to its "ready" line, then stopped (untimed).
    static Seconds connectByHand(const Bed& b)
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

    // What `ip netns exec` adds to starting a program: the median difference over back-to-back
    // pairs, so that load drifting meanwhile falls on both sides.
    static std::optional<double> byHandStartCost(const Bed& b)
    {
        const QStringList inNamespace{"netns", "exec", b.bed.clientNamespace(), "/bin/true"};
        std::vector<double> differences;
        for (int i = 0; i < 21; ++i) {
            const double direct = runTime(QStringLiteral("/bin/true"), {});
            differences.push_back(runTime(QStringLiteral("ip"), inNamespace) - direct);
        }
        return std::max(0.0, median(std::move(differences)));
    }

    // The application's path: configureVPN (untimed), connectVPN timed until connected,
    // disconnectVPN (untimed, until disconnected).
    class Helper {
    public:
        explicit Helper(const Bed& b) : m_bed(b), m_manager(b.bed.socketPath())
        {
            m_manager.setDelegate(&m_recorder);
            m_manager.setCredentials(platform::tunnel::VPNCredentials{kUser, kPassword});
        }

        std::optional<std::string> prepare() { return std::nullopt; }

        Seconds connect()
        {
            std::optional<bool> configured;
            m_manager.configureVPN(m_bed.clientConfig(), QStringLiteral("device"), QString(),
                                   [&](const auto& outcome) { configured = outcome.stored(); });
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
        const Bed& m_bed;
        platform::tunnel::VPNManager m_manager;
        Recorder m_recorder;
    };
};

// --- IKEv2 ---

struct Ikev2 {
    static constexpr const char* kByHand = "by-hand";

    // The same connection as the helper's, for swanctl.
    static QByteArray byHandConfig(const tanvex::testing::Ikev2Testbed& bed)
    {
        return "connections {\n  by-hand {\n    version = 2\n    remote_addrs = " + bed.responderAddress().toLatin1() +
               "\n    vips = 0.0.0.0, ::\n    local {\n      auth = eap\n      eap_id = " + kUser +
               "\n    }\n    remote {\n      auth = pubkey\n      id = " + bed.serverName().toLatin1() +
               "\n    }\n    children {\n      by-hand {\n        remote_ts = 0.0.0.0/0, ::/0\n"
               "        start_action = none\n      }\n    }\n  }\n}\n"
               "secrets {\n  eap-by-hand {\n    id = " +
               kUser + "\n    secret = 0x" + QByteArray(kPassword).toHex() + "\n  }\n}\n";
    }

    // The testbed, with the by-hand connection loaded into the client-side charon.
    struct Bed {
        tanvex::testing::Ikev2Testbed bed{{.serverLetter = 'o',
                                           .clientLetter = 'p',
                                           .subnet = 244,
                                           .user = kUser,
                                           .password = kPassword,
                                           .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};
        std::optional<std::string> unavailable;

        Bed()
        {
            unavailable = startBed(bed);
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

    // `swanctl --initiate`, timed from spawn to its end, then terminated (untimed).
    static Seconds connectByHand(const Bed& b)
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

    // swanctl reaches the client-side charon over its socket: no start cost to take off.
    static std::optional<double> byHandStartCost(const Bed&) { return std::nullopt; }

    class Secret final : public platform::vpnprofile::KeychainPasswordSource {
    public:
        void readPassword(const QByteArray&, std::function<void(common::Result<QByteArray>)> done) override
        {
            done(QByteArray(kPassword));
        }
    };

    // The application's path through the system VPN profile store: the profile saved once, then
    // startVPNTunnel timed until connected and stopVPNTunnel (untimed, until disconnected).
    class Helper {
    public:
        explicit Helper(const Bed& b) : m_manager(b.bed.socketPath(), std::make_shared<Secret>())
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

        std::optional<std::string> prepare()
        {
            using platform::vpnprofile::VPNProfileError;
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
            using platform::vpnprofile::VPNProfileError;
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
        platform::vpnprofile::VPNProfileManagerImpl m_manager;
        std::vector<VPNStatus> m_statuses;
    };
};

// --- the harness, with the protocol as its parameter ---

// One testbed at a time, started by the first benchmark of its protocol: the one of the
// protocol before is stopped first (its namespaces and processes removed).
std::shared_ptr<void> g_bed;

template <class P>
typename P::Bed& bedOf()
{
    static std::weak_ptr<typename P::Bed> current;
    if (auto bed = current.lock()) {
        return *bed;
    }
    g_bed.reset();
    auto bed = std::make_shared<typename P::Bed>();
    current = bed;
    g_bed = bed;
    return *bed;
}

// The protocol's testbed, or none after reporting why it cannot run.
template <class P>
typename P::Bed* bedOrSkip(benchmark::State& state)
{
    typename P::Bed& b = bedOf<P>();
    if (b.unavailable) {
        state.SkipWithError(b.unavailable->c_str());
        return nullptr;
    }
    return &b;
}

template <class P>
void BM_ConnectByHand(benchmark::State& state)
{
    typename P::Bed* b = bedOrSkip<P>(state);
    if (!b) {
        return;
    }
    if (auto warm = P::connectByHand(*b); !warm) {
        state.SkipWithError(warm.error().c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto t = P::connectByHand(*b);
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

template <class P>
void BM_ConnectThroughHelper(benchmark::State& state)
{
    typename P::Bed* b = bedOrSkip<P>(state);
    if (!b) {
        return;
    }
    typename P::Helper helper(*b);
    if (auto problem = helper.prepare()) {
        state.SkipWithError(problem->c_str());
        return;
    }
    if (auto warm = helper.connect(); !warm) {
        state.SkipWithError(warm.error().c_str());
        return;
    }
    const std::optional<double> startCost = P::byHandStartCost(*b);
    std::vector<double> helperTimes, byHandTimes, ratios, ratiosWithoutStart;
    bool byHandFirst = true;
    for (auto _ : state) {
        Seconds byHand;
        if (byHandFirst) {
            byHand = P::connectByHand(*b);
        }
        const auto t = helper.connect();
        if (!byHandFirst) {
            byHand = P::connectByHand(*b);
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
        if (startCost) {
            ratiosWithoutStart.push_back(*t / (*byHand - *startCost));
        }
    }
    if (state.error_occurred()) {
        return;
    }
    state.counters["median_ms"] = median(helperTimes) * 1e3;
    state.counters["by_hand_ms"] = median(byHandTimes) * 1e3;
    state.counters["ratio"] = median(ratios);
    if (startCost) {
        state.counters["exec_ms"] = *startCost * 1e3;
        state.counters["ratio_no_exec"] = median(ratiosWithoutStart);
    }
}

BENCHMARK_TEMPLATE(BM_ConnectByHand, OpenVpn)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ConnectThroughHelper, OpenVpn)
    ->Iterations(kIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ConnectByHand, Ikev2)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ConnectThroughHelper, Ikev2)
    ->Iterations(kIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bed.reset(); // stops the helper and the servers and removes the namespaces
    return 0;
}
