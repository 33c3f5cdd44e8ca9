#pragma once

// Test doubles of the connectivity layer, for this folder's tests and for users of the layer.

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/network/connectivity/Connectivity.h"
#include "common/core/network/connectivity/InternetProbe.h"
#include "common/core/network/connectivity/PathMonitor.h"
#include "common/core/network/connectivity/TcpHandshaker.h"

#include <QList>

#include <deque>
#include <functional>
#include <optional>
#include <tuple>

namespace tanvex::common::network::testing {

class FakeConnectivity final : public Connectivity {
public:
    explicit FakeConnectivity(bool connected = true) : connected(connected) {}
    [[nodiscard]] bool isBlockedForApp() const override { return false; }
    [[nodiscard]] coroutines::StateFlow<bool> isConnected() const override { return connected; }
    [[nodiscard]] bool isVpnTransportActive() const override { return vpn; }

    // isConnected hands out this same flow, so setting a value here reaches those who collect it.
    coroutines::MutableStateFlow<bool> connected;
    bool vpn = false;
};

// Answers each check from `answers` (the last answer repeats) after `checkDurationMs`; records
// when it was asked.
class FakeProbe final : public InternetProbe {
public:
    // The list must not be empty, because check reads its front without looking.
    explicit FakeProbe(std::deque<bool> answers = {false}) : answers(std::move(answers)) {}

    [[nodiscard]] coroutines::Flow<std::monostate> lateAnswers() const override { return late; }
    [[nodiscard]] coroutines::Task<bool> check() override
    {
        checks.append(coroutines::clock().monotonicMs());
        // Taken before the delay, so checks that overlap each use up their own answer. With
        // {false, true} the first check gives false and all later ones true, as the last entry is
        // never removed.
        const bool answer = answers.front();
        if (answers.size() > 1) {
            answers.pop_front();
        }
        if (checkDurationMs > 0) {
            co_await coroutines::delay(checkDurationMs);
        }
        co_return answer;
    }

    std::deque<bool> answers;
    qint64 checkDurationMs = 0;
    QList<qint64> checks; // when each check started
    // Emit here to play an answer that arrives after a check gave up.
    coroutines::MutableSharedFlow<std::monostate> late{0, 8};
};

class FakePathMonitor final : public PathMonitor {
public:
    // Delivers nothing by itself. The test calls deliver, which is empty until start has run.
    void start(std::function<void(const NetworkPath&)> onUpdate) override { deliver = std::move(onUpdate); }
    std::function<void(const NetworkPath&)> deliver;
};

// Each handshake follows `plan`: an answer after some virtual time, or no answer at all.
class FakeHandshaker final : public TcpHandshaker {
public:
    // A default Plan never answers; result matters only when afterMs is set.
    struct Plan {
        std::optional<qint64> afterMs; // none: never answers
        bool result = false;
    };
    using Start = std::tuple<QString, quint16, bool>;

    explicit FakeHandshaker(std::function<Plan(const QString&, quint16, bool)> plan) : plan(std::move(plan)) {}

    [[nodiscard]] coroutines::Task<bool> handshakeOk(QString host, quint16 port, bool physicalOnly) override
    {
        // Recorded before the wait, so attempts that never answer are listed too.
        started.append({host, port, physicalOnly});
        const Plan p = plan(host, port, physicalOnly);
        try {
            if (!p.afterMs) {
                // Nobody can complete this temporary signal, so only a cancellation ends the wait.
                co_await coroutines::CompletableSignal().wait();
            } else {
                co_await coroutines::delay(*p.afterMs);
            }
        } catch (const coroutines::CancelledError&) {
            // Counted and then thrown on, so that the cancellation still unwinds the caller. A
            // handshake that ended by itself is not counted.
            ++cancelled;
            throw;
        }
        co_return p.result;
    }

    std::function<Plan(const QString&, quint16, bool)> plan;
    QList<Start> started;
    int cancelled = 0;
};

} // namespace tanvex::common::network::testing
