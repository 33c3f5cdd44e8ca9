/*
 * Decides whether the internet answers by racing TCP handshakes to a list of targets under one
 * time limit. check runs race inside withTimeout; race starts two attempts per target in one
 * scope, and all of them report through a shared RaceState. The first success, or the last
 * failure, completes the signal that race waits on, and the attempts still open are then
 * cancelled.
 */
#include "common/core/network/connectivity/InternetProbeImpl.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Sync.h"

namespace tanvex::common::network {

using coroutines::CompletableSignal;
using coroutines::CoroutineScope;
using coroutines::Flow;
using coroutines::Job;
using coroutines::Task;

namespace {

class StubProbe final : public InternetProbe {
public:
    [[nodiscard]] Flow<std::monostate> lateAnswers() const override { return coroutines::flowOf<std::monostate>({}); }
    [[nodiscard]] Task<bool> check() override { co_return false; }
};

Task<bool> race(QList<ProbeTarget> targets, std::shared_ptr<TcpHandshaker> handshaker)
{
    struct RaceState {
        int remaining = 0;
        bool answered = false;
        CompletableSignal done;
    } state;
    // Two attempts per target, so the three default targets give 6. An empty list would leave
    // nobody to complete the signal, hence the early no below.
    state.remaining = int(targets.size()) * 2;
    if (state.remaining == 0) {
        co_return false;
    }
    co_await coroutines::coroutineScope([&](CoroutineScope scope) -> Task<void> {
        std::vector<Job> jobs;
        for (const ProbeTarget& target : targets) {
            for (const bool physicalOnly : {true, false}) {
                jobs.push_back(scope.launch([&state, handshaker, target, physicalOnly]() -> Task<void> {
                    const bool ok = co_await handshaker->handshakeOk(target.host, target.port, physicalOnly);
                    --state.remaining;
                    if (ok) {
                        state.answered = true;
                    }
                    // The last failure has to complete the signal too, or six refused handshakes
                    // would still wait for the time limit.
                    if (ok || state.remaining == 0) {
                        state.done.complete();
                    }
                }));
            }
        }
        co_await state.done.wait();
        // A handshake without an answer never ends by itself, so without this the scope would stay
        // open after a yes.
        for (const Job& job : jobs) {
            job.cancel();
        }
    });
    co_return state.answered;
}

} // namespace

std::shared_ptr<InternetProbe> InternetProbe::stub()
{
    static const auto instance = std::make_shared<StubProbe>();
    return instance;
}

QList<ProbeTarget> defaultProbeTargets()
{
    return {{QStringLiteral("1.1.1.1"), 443}, {QStringLiteral("8.8.8.8"), 443}, {QStringLiteral("9.9.9.9"), 53}};
}

InternetProbeImpl::InternetProbeImpl(QList<ProbeTarget> probeTargets, std::shared_ptr<TcpHandshaker> handshaker)
    : m_probeTargets(std::move(probeTargets)), m_handshaker(std::move(handshaker))
{
}

Flow<std::monostate> InternetProbeImpl::lateAnswers() const
{
    return coroutines::flowOf<std::monostate>({});
}

Task<bool> InternetProbeImpl::check()
{
    // Running out of time gives no value, which counts as no.
    const auto answer = co_await coroutines::withTimeout(kProbeTimeoutMs, race(m_probeTargets, m_handshaker));
    co_return answer.value_or(false);
}

} // namespace tanvex::common::network
