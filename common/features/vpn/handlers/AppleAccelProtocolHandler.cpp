#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/utils/Platform.h"
#include "common/features/servers/model/ServerModel.h"
#include "common/features/vpn/handlers/AccelState.h"

namespace tanvex::common::vpn {

using coroutines::CancelledError;
using coroutines::Task;
using platform::tunnel::TunnelError;

namespace {

// One answer awaited from a callback: only the first answer while the wait is active counts.
template <class T>
struct WaitSlot {
    std::optional<T> value;
    bool active = true;
    coroutines::CompletableSignal signal;
    void resume(T v)
    {
        if (active && !value) {
            value = std::move(v);
            signal.complete();
        }
    }
};

QString describeError(const TunnelError& e)
{
    QString text = e.domain + u'/' + QString::number(e.code) + u' ' + e.localizedDescription;
    if (e.underlying) {
        text += QStringLiteral(" <- ") + e.underlying->domain + u'/' + QString::number(e.underlying->code) + u' ' +
                e.underlying->localizedDescription;
    }
    return text;
}

bool isResolved(const VPNState& s)
{
    return s.isConnected() || s.isError() || s.isIdle();
}

// Why the attempt failed when the profile was not stored: a helper that gave no answer is the
// missing permission of this desktop (the helper is the extension); one that refused the
// configuration was given a profile it does not take; one that could not store it failed to set
// the tunnel up, whatever the server.
VPNErrorType notStoredType(accel::IOSAccelManager::ConfigureOutcome::Status status)
{
    using Status = accel::IOSAccelManager::ConfigureOutcome::Status;
    switch (status) {
    case Status::Unreachable: return VPNErrorType::PermissionDenied;
    case Status::Refused: return VPNErrorType::OpenVPNConfigurationFailure;
    case Status::NotStored: return VPNErrorType::ProfileCreationError;
    case Status::Stored: break;
    }
    return VPNErrorType::FailedConnection;
}

} // namespace

namespace {

Task<std::optional<RadiusCredentials>> readCredentials(std::shared_ptr<AccountRepository> account)
{
    auto property = account->account();
    const AccountModelPtr user = co_await property->get();
    if (!user || account->secretsNotice()) {
        // An account loaded without its secrets has no VPN password to send.
        co_return std::nullopt;
    }
    co_return RadiusCredentials{user->radiusLogin.value_or(QString()), user->radiusPassword.value_or(QString())};
}

Task<std::optional<RadiusCredentials>> fetchCredentials(std::shared_ptr<AccountRepository> account)
{
    if (!account) {
        co_return std::nullopt;
    }
    if (!co_await account->refreshAccount()) {
        co_return std::nullopt;
    }
    co_return co_await readCredentials(account);
}

} // namespace

CredentialsSource accountCredentials(std::shared_ptr<AccountRepository> account)
{
    return [account]() { return readCredentials(account); };
}

CredentialsSource refreshedAccountCredentials(std::shared_ptr<AccountRepository> account)
{
    return [account]() { return fetchCredentials(account); };
}

struct AppleAccelProtocolHandler::Core : std::enable_shared_from_this<Core> {
    std::shared_ptr<accel::IOSAccelManager> manager;
    CredentialsSource credentials;
    CredentialsSource refreshed;
    std::shared_ptr<VPNLogger> logger;
    std::shared_ptr<VPNConnectionTracker::Lazy> metrics;
    std::shared_ptr<ServersRepository> servers;
    std::shared_ptr<platform::tunnel::TunnelProviderPreferences> profiles;
    coroutines::CoroutineScope scope;
    // The tunnel's state, as the adapter reports it.
    coroutines::MutableStateFlow<VPNState> state{VPNState::Idle};
    // What the handler shows: the tunnel's state, but while a refused sign-in of a tunnel that was
    // up is dealt with (`holding`).
    coroutines::MutableStateFlow<VPNState> shown{VPNState::Idle};
    bool holding = false;
    // What the adapter tells the user about the tunnel, passed on as it comes.
    coroutines::MutableSharedFlow<TunnelNotice> notices{0, 16};
    // The server and credentials of the last configure, for a connect tried again.
    std::optional<ServerModel> server;
    std::optional<RadiusCredentials> used;
    bool connecting = false; // inside connect()
    bool signInRefused = false; // the server refused the credentials since the last configure
    bool fetchedForRefusal = false; // the account was fetched for a refusal since a tunnel last came up
    coroutines::Job recovery;

    void log(const QString& text) const { logger->addLog(QStringLiteral("[xpl] ") + text, VPNLogLevel::Info); }
    [[nodiscard]] QString status() const { return QString::number(manager->currentState()); }

    void publish()
    {
        if (!holding) {
            shown.setValue(state.value());
        }
    }

    void onStatus(qint64 n)
    {
        const VPNState mapped = asState(n);
        log(QStringLiteral("accel status=") + QString::number(n) + QStringLiteral(" -> ") + mapped.toString());
        state.setValue(mapped);
        if (mapped.isConnected()) {
            fetchedForRefusal = false;
        }
        publish();
    }

    // The server refused the sign-in of a tunnel that was up (at a renegotiation).
    void recoverSignIn()
    {
        holding = true;
        shown.setValue(VPNState::Connecting);
        recovery = scope.launch([self = shared_from_this()]() -> Task<void> {
            // However it ends, the tunnel's own state shows again.
            auto done = co_await coroutines::atExit([self]() {
                self->holding = false;
                self->publish();
            });
            const Result<void> again = co_await self->connectWithFetchedCredentials();
            if (!again) {
                self->shown.setValue(VPNState::Error(VPNErrorType::RadiusError));
                co_await coroutines::delay(utils::identity().vpnErrorHold().count());
            }
        });
    }

    void endRecovery()
    {
        if (recovery && !recovery.isCompleted()) {
            recovery.cancel();
        }
        holding = false;
        publish();
    }

    void onLog(const QString& line)
    {
        VPNLogLevel level = VPNLogLevel::Info;
        if (line.contains(QStringLiteral("ERROR"), Qt::CaseInsensitive) ||
            line.contains(QStringLiteral("FAILED"), Qt::CaseInsensitive)) {
            level = VPNLogLevel::Error;
        } else if (line.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive)) {
            level = VPNLogLevel::Warning;
        }
        logger->addLog(line, level);
        if (line.contains(QStringLiteral("AUTH_FAILED"), Qt::CaseSensitive)) {
            scope.launch(
                [metrics = metrics]() -> Task<void> { co_await metrics->value().error(VPNErrorType::RadiusError); });
            signInRefused = true;
            if (!connecting && !holding && server && used && state.value().isConnected()) {
                recoverSignIn();
            }
        }
    }

    void onNotice(platform::tunnel::TunnelNotice notice)
    {
        log(QStringLiteral("notice: ") + platform::tunnel::toString(notice));
        notices.tryEmit(asNotice(notice));
    }

    void onError(const QString& message)
    {
        log(QStringLiteral("manager error=") + message);
        scope.launch([metrics = metrics, message]() -> Task<void> { co_await metrics->value().error(message); });
    }

    void resyncState()
    {
        const VPNState mapped = asState(manager->currentState());
        if (!(state.value() == mapped)) {
            log(QStringLiteral("state resync ") + state.value().toString() + QStringLiteral(" -> ") +
                mapped.toString());
            state.setValue(mapped);
        }
        publish();
    }

    static Task<void> pollUntilDown(std::shared_ptr<accel::IOSAccelManager> manager)
    {
        while (!isTunnelDown(manager->currentState())) {
            co_await coroutines::delay(kTeardownPollMs);
        }
    }

    Task<bool> awaitTeardown()
    {
        const qint64 s = manager->currentState();
        if (isTunnelDown(s)) {
            resyncState();
            co_return true;
        }
        log(QStringLiteral("awaiting teardown: status=") + QString::number(s));
        manager->disconnect([weak = weak_from_this()]() {
            onMainThread([weak]() {
                if (auto self = weak.lock()) {
                    self->log(QStringLiteral("teardown callback"));
                }
            });
        });
        const bool down = co_await coroutines::withTimeout(kTeardownLimitMs, pollUntilDown(manager));
        log(QStringLiteral("teardown ") + (down ? QStringLiteral("done") : QStringLiteral("timed out")) +
            QStringLiteral(": status=") + status());
        resyncState();
        co_return down;
    }

    Task<accel::IOSAccelManager::ConfigureOutcome> updateConfig(ServerModel server, RadiusCredentials user)
    {
        auto catalogue = servers;
        const QString common = co_await catalogue->openVPNConfig();
        log(QStringLiteral("configure: saving profile to NE preferences"));
        const QString login = user.login;
        const QString pass = user.password;
        logger->setSecrets({login, pass});
        using Outcome = accel::IOSAccelManager::ConfigureOutcome;
        auto slot = std::make_shared<WaitSlot<Outcome>>();
        manager->configure(servers::openVpnProfileText(server.config, common), login, pass,
                           [slot](Outcome saved) { onMainThread([slot, saved]() { slot->resume(saved); }); });
        try {
            co_await slot->signal.wait();
        } catch (const CancelledError&) {
            slot->active = false;
            log(QStringLiteral("configure cancelled"));
            manager->disconnect([]() {});
            throw;
        }
        slot->active = false;
        co_return *slot->value;
    }

    Task<VPNState> firstResolvedAfterStart()
    {
        const VPNState first = co_await state.waitUntil([](const VPNState& s) { return !s.isIdle(); });
        if (isResolved(first)) {
            co_return first;
        }
        co_return co_await state.waitUntil(isResolved);
    }

    Task<QString> lastDisconnectError()
    {
        auto slot = std::make_shared<WaitSlot<QString>>();
        if (!profiles) {
            slot->resume(QStringLiteral("unsupported by this OS"));
        } else {
            profiles->loadAllFromPreferences(
                [slot](std::vector<std::shared_ptr<platform::tunnel::TunnelProviderConnection>> list,
                       std::optional<TunnelError> error) {
                    onMainThread([slot, list = std::move(list), error]() {
                        if (error) {
                            slot->resume(QStringLiteral("profile load failed: ") + describeError(*error));
                        } else if (list.empty() || !list.front()) {
                            slot->resume(QStringLiteral("no tunnel profile"));
                        } else if (!list.front()->supportsLastDisconnectError()) {
                            slot->resume(QStringLiteral("unsupported by this OS"));
                        } else {
                            list.front()->fetchLastDisconnectError([slot](std::optional<TunnelError> last) {
                                onMainThread([slot, last]() {
                                    slot->resume(last ? describeError(*last) : QStringLiteral("none"));
                                });
                            });
                        }
                    });
                });
        }
        try {
            co_await slot->signal.wait();
        } catch (const CancelledError&) {
            slot->active = false;
            throw;
        }
        slot->active = false;
        co_return *slot->value;
    }

    Task<void> traceLastDisconnectError()
    {
        auto self = shared_from_this();
        const std::optional<QString> reason =
            co_await coroutines::withTimeout(kLastErrorLimitMs, self->lastDisconnectError());
        log(QStringLiteral("last disconnect error: ") + reason.value_or(QStringLiteral("timed out")));
    }

    Task<Result<void>> awaitTunnelResult()
    {
        auto self = shared_from_this();
        const std::optional<VPNState> started =
            co_await coroutines::withTimeout(kStartWindowMs,
                                             state.waitUntil([](const VPNState& s) { return !s.isIdle(); }));
        VPNState resolved;
        if (!started) {
            const qint64 s = manager->currentState();
            if (isTunnelDown(s)) {
                log(QStringLiteral("tunnel never left disconnected in 5s"));
                co_await self->traceLastDisconnectError();
                co_return failure(VPNErrorType::OpenVPNConnectionFailure);
            }
            log(QStringLiteral("start not observed, status=") + QString::number(s) + QStringLiteral(", still waiting"));
            const std::optional<VPNState> late =
                co_await coroutines::withTimeout(kStartWindowMs, self->firstResolvedAfterStart());
            if (!late) {
                log(QStringLiteral("tunnel resolved state=Idle"));
                co_return failure(VPNErrorType::OpenVPNConnectionFailure);
            }
            resolved = *late;
        } else {
            resolved = co_await state.waitUntil(isResolved);
        }
        log(QStringLiteral("tunnel resolved state=") + resolved.toString());
        if (resolved.isConnected()) {
            co_return Result<void>{};
        }
        co_await self->traceLastDisconnectError();
        co_return failure(VPNErrorType::OpenVPNConnectionFailure);
    }

    Task<Result<void>> connectToServer()
    {
        auto slot = std::make_shared<WaitSlot<Result<void>>>();
        auto self = shared_from_this();
        const coroutines::Job waiter = scope.launch([self, slot]() -> Task<void> {
            Result<void> r = co_await self->awaitTunnelResult();
            slot->resume(std::move(r));
        });
        log(QStringLiteral("startTunnel requested: status=") + status());
        manager->connect([weak = weak_from_this(), slot, waiter](std::optional<QString> text) {
            onMainThread([weak, slot, waiter, text]() {
                if (auto core = weak.lock()) {
                    core->log(QStringLiteral("startTunnel failed: ") + text.value_or(QStringLiteral("null")));
                }
                if (slot->active && !slot->value) {
                    waiter.cancel();
                    slot->resume(failure(VPNErrorType::OpenVPNConnectionFailure));
                }
            });
        });
        try {
            co_await slot->signal.wait();
        } catch (const CancelledError&) {
            slot->active = false;
            log(QStringLiteral("connect cancelled"));
            waiter.cancel();
            manager->disconnect([]() {});
            throw;
        }
        slot->active = false;
        co_return std::move(*slot->value);
    }

    // Configures the tunnel for `target` with `user` and connects.
    Task<Result<void>> configureAndConnect(ServerModel target, RadiusCredentials user)
    {
        auto self = shared_from_this();
        if (!co_await self->awaitTeardown()) {
            co_return failure(VPNErrorType::OpenVPNConnectionFailure);
        }
        self->server = target;
        self->used = user;
        self->signInRefused = false;
        const accel::IOSAccelManager::ConfigureOutcome saved = co_await self->updateConfig(std::move(target), user);
        log(QStringLiteral("configure result=") + (saved.stored() ? QStringLiteral("true") : QStringLiteral("false")));
        if (saved.status == accel::IOSAccelManager::ConfigureOutcome::Status::Unreachable) {
            // No server can be connected while the helper cannot be reached.
            co_return failure(notStoredType(saved.status), LocalCause::HelperUnreachable);
        }
        if (!saved.stored()) {
            co_return failure(notStoredType(saved.status));
        }
        co_return co_await self->connectToServer();
    }

    // After a refused sign-in: fetches the account (once until a tunnel comes up) and, when its VPN
    // credentials changed, connects with them once more.
    Task<Result<void>> connectWithFetchedCredentials()
    {
        auto self = shared_from_this();
        if (self->fetchedForRefusal || !self->server || !self->used) {
            log(QStringLiteral("the server refused the VPN sign-in"));
            co_return failure(VPNErrorType::RadiusError);
        }
        self->fetchedForRefusal = true;
        log(QStringLiteral("the server refused the VPN sign-in: fetching the account"));
        auto fetch = refreshed;
        const std::optional<RadiusCredentials> fresh = fetch ? co_await fetch() : std::nullopt;
        if (!fresh || *fresh == *self->used) {
            log(QStringLiteral("the account's VPN credentials are the same: the sign-in stays refused"));
            co_return failure(VPNErrorType::RadiusError);
        }
        log(QStringLiteral("the account has new VPN credentials: connecting with them"));
        Result<void> again = co_await self->configureAndConnect(*self->server, *fresh);
        if (!again && self->signInRefused) {
            log(QStringLiteral("the server refused the new VPN credentials too"));
            co_return failure(VPNErrorType::RadiusError);
        }
        co_return again;
    }

    Task<Result<void>> connect(ServerModel target)
    {
        auto self = shared_from_this();
        log(QStringLiteral("connect requested: ip=") + target.ip + QStringLiteral(" status=") + status());
        self->endRecovery();
        self->connecting = true;
        auto done = co_await coroutines::atExit([self]() { self->connecting = false; });
        auto source = credentials;
        const std::optional<RadiusCredentials> user = co_await source();
        if (!user) {
            co_return failure(VPNErrorType::NotLoggedIn);
        }
        Result<void> result = co_await self->configureAndConnect(std::move(target), *user);
        if (!result && self->signInRefused) {
            result = co_await self->connectWithFetchedCredentials();
        }
        co_return result;
    }
};

AppleAccelProtocolHandler::AppleAccelProtocolHandler(
    std::shared_ptr<accel::IOSAccelManager> manager, std::shared_ptr<AccountRepository> account,
    std::shared_ptr<ConfigStore> configs, std::shared_ptr<VPNLogger> logger,
    std::shared_ptr<VPNConnectionTracker::Lazy> metrics, std::shared_ptr<ServersRepository> servers,
    std::shared_ptr<platform::tunnel::TunnelProviderPreferences> profiles, coroutines::CoroutineScope scope,
    CredentialsSource credentials, CredentialsSource refreshed)
    : m_core(std::make_shared<Core>()), m_configs(std::move(configs)), m_scope(scope)
{
    m_core->manager = std::move(manager);
    m_core->refreshed = refreshed ? std::move(refreshed) : refreshedAccountCredentials(account);
    m_core->credentials = credentials ? std::move(credentials) : accountCredentials(std::move(account));
    m_core->logger = std::move(logger);
    m_core->metrics = std::move(metrics);
    m_core->servers = std::move(servers);
    m_core->profiles = std::move(profiles);
    m_core->scope = m_scope.scope();
    m_core->state.setValue(asState(m_core->manager->currentState()));
    m_core->publish();
    std::weak_ptr<Core> weak = m_core;
    m_core->manager->setStatusCallback([weak](qint64 n) {
        onMainThread([weak, n]() {
            if (auto core = weak.lock()) {
                core->onStatus(n);
            }
        });
    });
    m_core->manager->addLogger([weak](QString line) {
        onMainThread([weak, line]() {
            if (auto core = weak.lock()) {
                core->onLog(line);
            }
        });
    });
    m_core->manager->setNoticeCallback([weak](platform::tunnel::TunnelNotice notice) {
        onMainThread([weak, notice]() {
            if (auto core = weak.lock()) {
                core->onNotice(notice);
            }
        });
    });
    m_core->manager->addErrorLogger([weak](QString message) {
        onMainThread([weak, message]() {
            if (auto core = weak.lock()) {
                core->onError(message);
            }
        });
    });
}

AppleAccelProtocolHandler::~AppleAccelProtocolHandler() = default;

coroutines::StateFlow<VPNState> AppleAccelProtocolHandler::state() const
{
    return m_core->shown;
}

coroutines::Flow<TunnelNotice> AppleAccelProtocolHandler::notices() const
{
    return m_core->notices.asFlow();
}

Task<Result<void>> AppleAccelProtocolHandler::connect(ServerModel server)
{
    auto core = m_core;
    co_return co_await core->connect(std::move(server));
}

void AppleAccelProtocolHandler::disconnect()
{
    m_core->log(QStringLiteral("disconnect requested: status=") + m_core->status());
    m_core->endRecovery();
    m_core->manager->disconnect([weak = std::weak_ptr<Core>(m_core)]() {
        onMainThread([weak]() {
            if (auto core = weak.lock()) {
                core->log(QStringLiteral("disconnect finished"));
            }
        });
    });
}

Task<void> AppleAccelProtocolHandler::reset()
{
    m_core->log(QStringLiteral("reset requested: status=") + m_core->status());
    m_core->resyncState();
    co_return;
}

} // namespace tanvex::common::vpn
