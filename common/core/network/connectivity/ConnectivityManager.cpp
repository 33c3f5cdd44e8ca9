#include "common/core/network/connectivity/ConnectivityManager.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <limits>

namespace tanvex::common::network {

using coroutines::clock;
using coroutines::Collector;
using coroutines::CoroutineScope;
using coroutines::Flow;
using coroutines::StateFlow;
using coroutines::Task;

namespace {
constexpr qint64 kNoMark = std::numeric_limits<qint64>::min();
constexpr int kNoVerdict = -1;
} // namespace

struct ConnectivityManager::Shared {
    std::shared_ptr<Connectivity> connectivity;
    std::shared_ptr<InternetProbe> probe;
    coroutines::detail::Pulse kicks; // conflated: at most one unread kick
    std::atomic<qint64> lastReachedMark{kNoMark};
    std::atomic<int> lastVerdict{kNoVerdict};
    bool hasVerdict = false; // probe loop only

    void kick() { kicks.notify(); }

    [[nodiscard]] bool reachedRecently() const
    {
        const qint64 mark = lastReachedMark.load();
        return mark != kNoMark && clock().monotonicMs() - mark < kReachFreshnessMs;
    }

    void reached()
    {
        lastReachedMark.store(clock().monotonicMs());
        if (lastVerdict.load() != 1) {
            kick();
        }
    }
};

namespace {

using Shared = ConnectivityManager::Shared;

bool onMainThread()
{
    auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

Task<void> waitKick(coroutines::detail::Pulse kicks)
{
    co_await kicks.wait();
}

// Returns 0.5 s after the last kick of a burst (at least 0.5 s).
Task<void> settleKicks(coroutines::detail::Pulse kicks)
{
    while (co_await coroutines::withTimeout(kSettleWindowMs, waitKick(kicks))) {
    }
}

Task<bool> isOnline(std::shared_ptr<Shared> s)
{
    if (s->reachedRecently()) {
        co_return true;
    }
    if (co_await s->probe->check()) {
        co_return true;
    }
    co_return s->reachedRecently();
}

Task<void> kickOnPathChange(std::shared_ptr<Shared> s)
{
    co_await coroutines::drop(s->connectivity->isConnected().asFlow(), 1).collect([s](bool) { s->kick(); });
}

Task<void> reportLateAnswers(std::shared_ptr<Shared> s)
{
    co_await s->probe->lateAnswers().collect([s](std::monostate) { s->reached(); });
}

Task<void> runProbeLoop(std::shared_ptr<Shared> s, Collector<bool> publish)
{
    co_await coroutines::coroutineScope([s, publish](CoroutineScope scope) -> Task<void> {
        scope.launch(kickOnPathChange(s));
        scope.launch(reportLateAnswers(s));
        co_await settleKicks(s->kicks);
        std::optional<qint64> offlineSince;
        std::size_t backoffIndex = 0;
        while (true) {
            const bool online = co_await isOnline(s);
            qint64 wait = 0;
            if (online) {
                offlineSince.reset();
                backoffIndex = 0;
                co_await publish(true);
                s->hasVerdict = true;
                wait = kOnlineRecheckIntervalMs;
            } else {
                const qint64 now = clock().monotonicMs();
                if (!offlineSince) {
                    offlineSince = now;
                }
                // Once a verdict exists, a short offline streak does not override it.
                if (!(s->hasVerdict && now - *offlineSince < kOfflineGraceMs)) {
                    co_await publish(false);
                }
                s->hasVerdict = true;
                wait = kOfflineBackoffMs[backoffIndex];
                backoffIndex = std::min(backoffIndex + 1, kOfflineBackoffMs.size() - 1);
            }
            if (co_await coroutines::withTimeout(wait, waitKick(s->kicks))) {
                offlineSince.reset();
                backoffIndex = 0;
                co_await settleKicks(s->kicks);
            }
        }
    });
}

Task<void> nothing(Collector<bool>)
{
    co_return;
}

// In the background nothing is published.
Flow<bool> emptyFlow()
{
    return Flow<bool>(&nothing);
}

Flow<bool> probeLoop(std::shared_ptr<Shared> s)
{
    return Flow<bool>([s](Collector<bool> publish) { return runProbeLoop(s, std::move(publish)); });
}

} // namespace

ConnectivityManager::ConnectivityManager(std::shared_ptr<Connectivity> connectivity, Flow<bool> lifecycle,
                                         std::shared_ptr<InternetProbe> probe, CoroutineScope scope)
    : m_shared(std::make_shared<Shared>()), m_lifecycle(std::move(lifecycle)), m_scope(CoroutineScope::childOf(scope))
{
    m_shared->connectivity = std::move(connectivity);
    m_shared->probe = std::move(probe);
}

ConnectivityManager::~ConnectivityManager()
{
    m_scope.cancel();
}

const std::shared_ptr<Connectivity>& ConnectivityManager::connectivity() const
{
    return m_shared->connectivity;
}

bool ConnectivityManager::isNetworkReported() const
{
    return m_shared->connectivity->isConnected().value();
}

bool ConnectivityManager::isBlockedForApp() const
{
    return m_shared->connectivity->isBlockedForApp();
}

bool ConnectivityManager::isVpnTransportActive() const
{
    return m_shared->connectivity->isVpnTransportActive();
}

StateFlow<std::optional<bool>> ConnectivityManager::probedConnectionFlow()
{
    std::lock_guard lock(m_lazyLock);
    if (!m_probed) {
        auto s = m_shared;
        Flow<bool> foreground = coroutines::distinctUntilChanged(m_lifecycle);
        Flow<bool> verdicts = coroutines::flatMapLatest(foreground, [s](bool inForeground) {
            return inForeground ? probeLoop(s) : emptyFlow();
        });
        Flow<bool> stored = coroutines::onEach(verdicts, [s](bool v) { s->lastVerdict.store(v ? 1 : 0); });
        m_probed = coroutines::stateIn(coroutines::map(stored, [](bool v) { return std::optional<bool>(v); }), m_scope,
                                       std::optional<bool>());
    }
    return *m_probed;
}

StateFlow<bool> ConnectivityManager::isConnectedFlow()
{
    const StateFlow<std::optional<bool>> probed = probedConnectionFlow();
    std::lock_guard lock(m_lazyLock);
    if (!m_isConnected) {
        Flow<std::optional<bool>> known =
            coroutines::filter(probed.asFlow(), [](const std::optional<bool>& v) { return v.has_value(); });
        m_isConnected = coroutines::stateIn(coroutines::map(known, [](std::optional<bool> v) { return *v; }), m_scope,
                                            m_shared->connectivity->isConnected().value());
    }
    return *m_isConnected;
}

void ConnectivityManager::invalidate()
{
    if (onMainThread()) {
        m_shared->kick();
    } else {
        coroutines::postToMain([s = m_shared] { s->kick(); });
    }
}

void ConnectivityManager::reportInternetReached()
{
    if (onMainThread()) {
        m_shared->reached();
    } else {
        coroutines::postToMain([s = m_shared] { s->reached(); });
    }
}

Task<bool> ConnectivityManager::waitAvailableNetwork()
{
    if (m_shared->connectivity->isConnected().value()) {
        co_return true;
    }
    const StateFlow<bool> connected = isConnectedFlow();
    co_await connected.waitUntil([](bool v) { return v; });
    co_return true;
}

HttpResponseHook internetReachedReporter(std::weak_ptr<ConnectivityManager> connectivity)
{
    return {QStringLiteral("InternetReachedReporter"), [connectivity](const HttpResponse& response) {
                const QString scheme = response.url.scheme();
                if (scheme == u"https" || scheme == u"wss") {
                    if (auto manager = connectivity.lock()) {
                        manager->reportInternetReached();
                    }
                }
            }};
}

Task<bool> waitAvailableNetwork(std::shared_ptr<Connectivity> connectivity)
{
    co_await connectivity->isConnected().waitUntil([](bool v) { return v; });
    co_return true;
}

} // namespace tanvex::common::network
