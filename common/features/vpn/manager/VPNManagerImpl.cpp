/*
 * Runs connects and disconnects as coroutine jobs in m_scope and shows their progress through
 * m_state. A connect joins a disconnect still under way, gathers network and server list side by
 * side, then walks the list until one server connects. A disconnect cancels and joins the connect
 * before it takes the tunnel down. m_connectJob and m_disconnectJob let the two find each other.
 * m_followPlatformState decides who writes the state: the connect and disconnect work while it is
 * false, the mirror of the connection manager's state while it is true.
 */
#include "common/features/vpn/manager/VPNManagerImpl.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/Platform.h"

#include <algorithm>

namespace tanvex::common::vpn {

using coroutines::CancelledError;
using coroutines::CoroutineScope;
using coroutines::Job;
using coroutines::Task;

namespace {

// An empty Job counts as not running, so resetting a field to Job() is enough to mark the work as
// over.
bool running(const Job& job)
{
    return job && !job.isCompleted();
}

Task<void> waitForNetwork(std::shared_ptr<VPNNetworkGate> gate)
{
    // Before the wait, so that it does not end on a verdict from before this connect.
    gate->invalidate();
    co_await gate->waitAvailableNetwork();
}

Task<void> fetchIfEmpty(std::shared_ptr<ServersRepository> servers)
{
    co_await servers->fetchServersIfEmpty();
}

qint64 errorHoldMs()
{
    return utils::identity().vpnErrorHold().count();
}

// Whether an attempt that failed for `cause` would fail for `server` too: a helper that cannot be
// reached serves no server; a charon that is not available serves no IKEv2 server.
bool rulesOut(LocalCause cause, const ServerModel& server)
{
    switch (cause) {
    case LocalCause::HelperUnreachable: return true;
    case LocalCause::CharonUnavailable: return groupOf(server.type) == ServerTypeGroup::Default;
    }
    // No server is ruled out by default: a cause without a case here lets the cascade go on.
    return false;
}

} // namespace

VPNManagerImpl::VPNManagerImpl(std::shared_ptr<network::IpDataLoader> ip, std::shared_ptr<VPNNetworkGate> connectivity,
                               std::shared_ptr<AccountRepository> account,
                               std::shared_ptr<ServersRepository> serversRepository,
                               std::shared_ptr<VPNConnectionManager> vpnConnection,
                               std::shared_ptr<VPNConnectionTracker::Lazy> cMetrics,
                               std::shared_ptr<settings::SettingsStore> settings, std::shared_ptr<VPNLogger> logger,
                               settings::ReadSettingsPropertyPtr<bool> switchCountriesAllowed,
                               std::shared_ptr<utils::PlatformPermissionManager> permission, CoroutineScope scope)
    : m_ip(std::move(ip)),
      m_connectivity(std::move(connectivity)),
      m_account(std::move(account)),
      m_serversRepository(std::move(serversRepository)),
      m_vpnConnection(std::move(vpnConnection)),
      m_cMetrics(std::move(cMetrics)),
      m_settings(std::move(settings)),
      m_logger(std::move(logger)),
      m_switchCountriesAllowed(std::move(switchCountriesAllowed)),
      m_permission(std::move(permission)),
      m_scope(scope)
{
    m_scope.launch([this]() -> Task<void> { co_await observePlatformState(); });
    // The lambda captures the flow and not `this`, so forwarding a notice touches nothing else of
    // the manager.
    m_scope.launch(m_vpnConnection->notices().collect(
        [notices = m_notices](const TunnelNotice& notice) { notices.tryEmit(notice); }));
}

void VPNManagerImpl::connect()
{
    m_scope.launch([this]() -> Task<void> { co_await requestConnect(); });
}

Task<void> VPNManagerImpl::requestConnect()
{
    if (running(m_disconnectJob)) {
        // A copy, because the disconnect's clean-up empties m_disconnectJob while this coroutine
        // is waiting on it.
        const Job pending = m_disconnectJob;
        co_await pending.join();
    }
    // Checked after the join: of two connects that waited for the same disconnect, the first
    // starts the work and the second finds it running and leaves.
    if (running(m_connectJob)) {
        co_return;
    }
    // The mirror stops before the work starts, or the handler's state could overwrite the
    // Connecting set there.
    m_followPlatformState.setValue(false);
    // Read now because the cascade disconnects the old tunnel before its first attempt;
    // awaitNetwork needs to know what was up before that.
    m_vpnTransportActiveAtStart = m_connectivity->isVpnTransportActive();
    Job work = m_scope.launch([this]() -> Task<void> { co_await connectWork(); });
    // Work that already ended inside launch has run its clean-up, so storing its job would only
    // undo the reset.
    if (running(work)) {
        m_connectJob = std::move(work);
    }
}

Task<void> VPNManagerImpl::connectWork()
{
    auto cleanUp = co_await coroutines::atExit([this]() {
        m_connectJob = Job();
        m_vpnTransportActiveAtStart = false;
    });
    m_state.setValue(VPNState::Connecting);
    m_logger->startSession();
    bool unexpected = false;
    try {
        co_await coroutines::coroutineScope([this](CoroutineScope work) -> Task<void> {
            // Started before the list is built, so the two waits overlap: with neither network nor
            // servers the error comes after about 15 s, not 10 + 15.
            auto network = work.async([this]() -> Task<bool> { co_return co_await awaitNetwork(); });
            if (utils::isAndroid(utils::platform())) {
                (void)co_await m_permission->requestNotificationPermission();
            }
            QList<ServerModel> servers = co_await sessionServers();
            if (servers.isEmpty()) {
                servers = co_await awaitServerList();
            }
            // Set before the network is known, so the first candidate shows during the wait; an
            // empty list clears what an earlier session left.
            m_currentServer.setValue(servers.isEmpty() ? std::nullopt : std::optional<ServerModel>(servers.first()));
            const bool online = co_await network.await();
            if (online) {
                co_await runCascadeSession(std::move(servers));
            } else {
                co_await showError();
            }
        });
    } catch (const CancelledError&) {
        // A cancellation comes from a disconnect or from the manager's end and must not show as an
        // error.
        throw;
    } catch (...) {
        // A collaborator failed instead of returning a failure: report it and leave Connecting.
        app::reportNonFatal(std::current_exception());
        // C++ allows no co_await inside a catch handler, so the flag carries the failure out to
        // where showError can be awaited.
        unexpected = true;
    }
    if (unexpected) {
        co_await showError();
    }
}

Task<bool> VPNManagerImpl::awaitNetwork()
{
    // With a tunnel up at the start the wait is skipped, and the cascade runs even if the gate
    // reports no network.
    if (m_vpnTransportActiveAtStart) {
        co_return true;
    }
    const bool available = co_await coroutines::withTimeout(kNetworkWaitMs, waitForNetwork(m_connectivity));
    if (!available) {
        // Records the error only; connectWork shows it once the server list is settled too.
        co_await tracker().error(VPNErrorType::NoInternetConnection);
        co_return false;
    }
    co_return true;
}

// Builds the list in order of preference: the stored server, others of its country, then other
// countries, kSessionServers at most. With 3 more servers in the country and switching allowed
// that is 1 + 3 + 6 = 10; with switching off it stays at 4.
Task<QList<ServerModel>> VPNManagerImpl::sessionServers()
{
    auto servers = m_serversRepository;
    auto currentProperty = servers->currentServer();
    const std::optional<ServerModel> current = co_await currentProperty->get();
    auto tierProperty = m_account->accessTier();
    const AccessTier tier = co_await tierProperty->get();
    QList<ServerModel> list;
    list.reserve(kSessionServers);
    if (!current) {
        list += co_await servers->sharedRandomServers(tier, kSessionServers, {});
        co_return list.mid(0, kSessionServers);
    }
    list.append(*current);
    auto switchProperty = m_switchCountriesAllowed;
    // A personal server is tried alone unless switching is allowed; for other servers the setting
    // only governs the step to other countries.
    if (current->isPersonal) {
        const bool switchAllowed = co_await switchProperty->get();
        if (!switchAllowed) {
            co_return list;
        }
    }
    // The stored server's id is excluded so that it is not tried twice, and its place is taken off
    // the limit: 10 - 1 = 9.
    list += co_await servers->sharedServersByCountry(current->countryCode, tier, {current->id}, kSessionServers - 1);
    if (list.size() < kSessionServers) {
        const bool switchAllowed = co_await switchProperty->get();
        if (switchAllowed) {
            list += co_await servers->sharedServersExclCountry(current->countryCode, {current->id}, tier,
                                                               kSessionServers - static_cast<qint32>(list.size()));
        }
    }
    co_return list.mid(0, kSessionServers);
}

Task<QList<ServerModel>> VPNManagerImpl::awaitServerList()
{
    const bool fetched = co_await coroutines::withTimeout(kServerListWaitMs, fetchIfEmpty(m_serversRepository));
    // Built again whether or not the fetch ended in time; a list still empty goes on to the
    // cascade, which then fails without an attempt.
    QList<ServerModel> list = co_await sessionServers();
    m_logger->addLog(QStringLiteral("[xpl] no servers cached, waited for the list: timedOut=") +
                         (fetched ? QStringLiteral("false") : QStringLiteral("true")) + QStringLiteral(" servers=") +
                         QString::number(list.size()),
                     VPNLogLevel::Info);
    co_return list;
}

Task<void> VPNManagerImpl::runCascadeSession(QList<ServerModel> servers)
{
    // What this computer lacks, as the attempts found: the servers it rules out are not tried.
    QList<LocalCause> lacking;
    for (qsizetype index = 0; index < servers.size(); ++index) {
        const ServerModel& server = servers[index];
        if (std::ranges::any_of(lacking, [&server](LocalCause cause) { return rulesOut(cause, server); })) {
            continue;
        }
        // Each attempt starts from a closed tunnel, whether an earlier session or the attempt
        // before left it.
        co_await m_vpnConnection->disconnect();
        // The index is the place in the list, so skipped servers leave gaps: if the first of i1,
        // a, i2, b finds charon missing, the attempts are numbered 0, 1 and 3.
        co_await tracker().newCascade(static_cast<qint32>(index));
        m_currentServer.setValue(server);
        const Attempted attempted = co_await connectToServer(server);
        const CascadeResult result = attempted.result;
        // connectToServer has already recorded the denied permission; the break leads to the
        // common failure report below.
        if (result == CascadeResult::HelperSilent) {
            break;
        }
        if (attempted.local && !lacking.contains(*attempted.local)) {
            lacking.append(*attempted.local);
            m_logger->addLog(QStringLiteral("[xpl] cascade: the attempt failed on this computer (") +
                                 localCauseName(*attempted.local) +
                                 QStringLiteral("): no server it rules out is tried"),
                             VPNLogLevel::Info);
        }
        if (result == CascadeResult::Connected) {
            co_await m_serversRepository->selectServer(server.id);
            m_state.setValue(VPNState::Connected);
            co_await tracker().event(VPNEvent::Connected, VPNState::Connected);
            // Last, after Connected is shown and tracked: from here on a dropped tunnel shows
            // through the mirror.
            m_followPlatformState.setValue(true);
            co_await m_logger->endSession();
            co_return;
        }
    }
    // Reached by an exhausted list, an empty one and a silent helper. This general error is added
    // last, yet a more specific one recorded earlier can still be the one shown: three timed-out
    // attempts show ConnectionTimeout.
    co_await tracker().error(VPNErrorType::FailedConnection);
    const QString meta = co_await tracker().failureMeta(static_cast<qint32>(servers.size()));
    m_logger->reportConnectFailure(meta);
    co_await showError();
    co_await m_logger->endSession();
}

namespace {

// Asks the helper every `pauseMs` whether it answers; one that does not ends `attempt`.
Task<void> watchHelper(std::shared_ptr<utils::PlatformPermissionManager> permission, std::shared_ptr<bool> silent,
                       coroutines::Job attempt, qint64 pauseMs)
{
    for (;;) {
        // The pause comes first and counts from the end of the previous check, so two checks never
        // overlap.
        co_await coroutines::delay(pauseMs);
        if (!co_await permission->requestSystemExtensionPermission()) {
            *silent = true;
            // The flag is set before the cancel, since watchedAttempt reads it to tell this
            // cancellation from one that came from outside.
            attempt.cancel();
            co_return;
        }
    }
}

} // namespace

Task<VPNManagerImpl::Attempted> VPNManagerImpl::watchedAttempt(ServerModel server, std::shared_ptr<bool> silent)
{
    if (!m_permission) {
        co_return co_await attempt(std::move(server));
    }
    // The attempt and its watch in a scope of their own, ended with this step however it ends (a
    // cancellation of the cascade or its time limit included).
    struct Ending {
        coroutines::CoroutineScope scope;
        // The watch loops for as long as the helper answers, so without this cancel it would go on
        // asking after the attempt is over.
        ~Ending() { scope.cancel(); }
    } local{coroutines::CoroutineScope::childOf(*m_scope, false)};
    const coroutines::Deferred<Attempted> attempted = local.scope.async(attempt(std::move(server)));
    local.scope.launch(watchHelper(m_permission, silent, attempted.job(), kHelperWatchMs));
    std::optional<Attempted> result;
    try {
        result = co_await attempted.await();
    } catch (const CancelledError&) {
        // Cancelled from outside, by a disconnect or the time limit: passed on. Cancelled by the
        // watch: swallowed, and the empty result becomes HelperSilent below.
        if (!*silent) {
            throw;
        }
    }
    co_return result.value_or(Attempted{CascadeResult::HelperSilent});
}

Task<VPNManagerImpl::Attempted> VPNManagerImpl::connectToServer(ServerModel server)
{
    // Shared and created outside the timed step, so it can still be read when the time limit has
    // discarded that step's result.
    auto silent = std::make_shared<bool>(false);
    const std::optional<Attempted> result =
        co_await coroutines::withTimeout(kAttemptMs, watchedAttempt(std::move(server), silent));
    // Looked at before the empty result, so that a silent helper is not recorded as a time-out as
    // well.
    if (*silent) {
        // Told within a check's time, not when the attempt's own time is out.
        co_await tracker().error(VPNErrorType::PermissionDenied);
        co_return Attempted{CascadeResult::HelperSilent};
    }
    // Empty means kAttemptMs ran out. The watch has ended with the attempt, so the helper is asked
    // once more here before the next server is tried.
    if (!result) {
        co_await tracker().error(VPNErrorType::ConnectionTimeout);
        if (m_permission) {
            auto permission = m_permission;
            if (!co_await permission->requestSystemExtensionPermission()) {
                co_await tracker().error(VPNErrorType::PermissionDenied);
                co_return Attempted{CascadeResult::HelperSilent};
            }
        }
        co_return Attempted{CascadeResult::Failed};
    }
    co_return *result;
}

Task<VPNManagerImpl::Attempted> VPNManagerImpl::attempt(ServerModel server)
{
    co_await tracker().event(VPNEvent::Connecting, VPNState::Connecting);
    auto connection = m_vpnConnection;
    Result<void> result;
    try {
        result = co_await connection->connect(std::move(server));
    } catch (const CancelledError&) {
        throw;
    } catch (...) {
        // A handler that throws instead of returning a failure fails this attempt only.
        app::reportNonFatal(std::current_exception());
        result = common::failure(errorFromException(std::current_exception()));
    }
    co_await handleConnectionError(result ? std::nullopt : std::optional<Error>(result.error()));
    if (!result) {
        // The local cause is empty when the failure was the server's own; the cascade then rules
        // nothing out.
        co_return Attempted{CascadeResult::Failed, localCauseOf(result.error())};
    }
    // A successful connect call does not yet mean a tunnel: the handler's state decides. This wait
    // has no limit of its own and relies on kAttemptMs in connectToServer.
    const VPNState outcome =
        co_await connection->state().waitUntil([](const VPNState& s) { return s.isConnected() || s.isError(); });
    co_return Attempted{outcome.isConnected() ? CascadeResult::Connected : CascadeResult::Failed};
}

Task<void> VPNManagerImpl::handleConnectionError(std::optional<Error> failure)
{
    if (!failure) {
        co_return;
    }
    // A failure that maps to no VPN error type is not recorded here; the cascade's closing
    // FailedConnection covers it.
    if (const auto type = vpnErrorType(*failure)) {
        co_await tracker().error(*type);
    }
}

Task<void> VPNManagerImpl::showError()
{
    const VPNErrorType cause =
        tracker().sessionEvents().value().failureCause().value_or(VPNErrorType::FailedConnection);
    m_state.setValue(VPNState::Error(cause));
    try {
        co_await coroutines::delay(errorHoldMs());
    } catch (const CancelledError&) {
        // A disconnect during the hold ends it at once. The Idle is set here because a silent
        // disconnect sets none itself.
        m_state.setValue(VPNState::Idle);
        throw;
    }
    m_state.setValue(VPNState::Idle);
}

void VPNManagerImpl::disconnect(bool silently)
{
    startDisconnect(silently, false);
}

void VPNManagerImpl::startDisconnect(bool silently, bool reconnecting)
{
    // A request made while a disconnect runs is dropped together with its flags.
    if (running(m_disconnectJob)) {
        return;
    }
    Job work = m_scope.launch(
        [this, silently, reconnecting]() -> Task<void> { co_await disconnectWork(silently, reconnecting); });
    if (running(work)) {
        m_disconnectJob = std::move(work);
    }
}

Task<void> VPNManagerImpl::disconnectWork(bool silently, bool reconnecting)
{
    auto cleanUp = co_await coroutines::atExit([this]() { m_disconnectJob = Job(); });
    if (running(m_connectJob)) {
        const Job work = m_connectJob;
        work.cancel();
        // Joined, not just cancelled, so that the connect's last state writes and its clean-up
        // come before anything this work sets.
        co_await work.join();
    }
    m_connectJob = Job();
    // Off while the tunnel goes down, so the handler's intermediate states do not show.
    m_followPlatformState.setValue(false);
    if (reconnecting) {
        // The old tunnel goes now: nothing is protected until the new one is up.
        m_state.setValue(VPNState::Connecting);
    }
    // The tunnel is down only when its handler says so (an IKEv2 tunnel stays up while charon does
    // not let go of it); the state says what it said until then.
    auto connection = m_vpnConnection;
    const bool down = co_await coroutines::withTimeout(kDisconnectWaitMs, connection->disconnectWhenDown());
    // A silent disconnect leaves the state alone, which keeps a reconnect at Connecting until the
    // new tunnel is up.
    if (!silently) {
        if (down) {
            m_state.setValue(VPNState::Idle);
        } else {
            // Still up: not told as down. The state is the handler's again, Idle once it goes down.
            m_followPlatformState.setValue(true);
            m_notices.tryEmit(TunnelNotice::DisconnectPending);
        }
    }
    // Also closes the log session of a connect cancelled above before it reached its own
    // endSession.
    co_await m_logger->endSession();
    // The job still counts as running during the pause, so a waiting connect starts after it: with
    // the tunnel down at 3000 ms, Connecting shows at 3200.
    co_await coroutines::delay(kDisconnectPauseMs);
}

void VPNManagerImpl::reconnect()
{
    tracker().markAppDisconnect();
    // The disconnect must be started first: the connect then finds its job running and joins it.
    startDisconnect(true, true);
    connect();
}

Task<void> VPNManagerImpl::execute()
{
    // Launched and not awaited, so start-up does not wait for the stored server to be read.
    m_scope.launch([this]() -> Task<void> { co_await restore(); });
    co_return;
}

Task<void> VPNManagerImpl::restore()
{
    auto property = m_serversRepository->currentServer();
    const std::optional<ServerModel> server = co_await property->get();
    // The jobs are checked after the suspension, since a connect or disconnect may have started
    // meanwhile and owns the state then.
    if (server && !running(m_connectJob) && !running(m_disconnectJob)) {
        m_vpnConnection->selectServer(server);
        m_followPlatformState.setValue(true);
    }
}

Task<void> VPNManagerImpl::observePlatformState()
{
    // Each change of the flag ends the block of the previous value, so setting it to false also
    // stops the inner mirror and an error hold in it.
    co_await coroutines::collectLatest(m_followPlatformState.asFlow(), [this](bool follow) -> Task<void> {
        if (!follow) {
            co_return;
        }
        co_await coroutines::collectLatest(m_vpnConnection->state().asFlow(), [this](VPNState s) -> Task<void> {
            m_state.setValue(s);
            if (s.isError()) {
                co_await coroutines::delay(errorHoldMs());
                // Goes to Idle only if this very error is still shown, so a state set by other
                // work during the hold is not overwritten.
                m_state.compareAndSet(s, VPNState::Idle);
            }
        });
    });
}

} // namespace tanvex::common::vpn
